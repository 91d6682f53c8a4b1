#pragma once
// An existing file that must keep its inode (hard links, a symbolic link's
// target, a folder that allows no rename, an identity a new file could not
// carry): written over in place at the commit (see InPlaceCommit.h), under
// its lock, from a converted copy beside it where its folder may be written
// and its names removed again, else in $TMPDIR or /tmp.

#include <memory>

#include "output/ConvertedCopy.h"
#include "output/ExistingTarget.h"
#include "output/OutputRoute.h"

class InPlaceRoute : public OutputRoute {
 public:
  // The copy made beside `target`, else in $TMPDIR, else in /tmp; or why none
  // could be made (Reason::kCopyNotHeld, naming the folders tried).
  static Result<std::unique_ptr<OutputRoute>> Open(ExistingTarget target);

  int fd() const override { return copy_.file.fd(); }
  Status Commit(const CommitSettings& settings) override;
  const std::string& kept_copy() const override { return copy_.kept; }
  bool MoveCopyToLastPlace() override;
  Failure AboutCopyPlace(Failure why) const override;

 private:
  InPlaceRoute(ExistingTarget target, ConvertedCopy copy) : target_(std::move(target)), copy_(std::move(copy)) {}

  ExistingTarget target_;
  ConvertedCopy copy_;
};
