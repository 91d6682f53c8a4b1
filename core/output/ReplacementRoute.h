#pragma once
// An existing file replaced by a new one that is indistinguishable from it:
// one link, a folder that allows the rename and is not append-only, an owner
// this user may give the new file, and an identity (owner, group, mode,
// extended attributes, inode flags) that can be read, which the new file
// takes at the commit, read again then. The converted copy is beside it; at
// the commit it gets a fresh name and trades places with the target in one
// step (an exchange of names; a plain rename where the file system has no
// exchange), after the last look. What stops the rename at the commit sends
// the converted bytes, complete, in place instead (InPlaceCommit.h).

#include <memory>

#include "output/ConvertedCopy.h"
#include "output/ExistingTarget.h"
#include "output/OutputRoute.h"

class ReplacementRoute : public OutputRoute {
 public:
  // The route for `target` when what it is allows a replacement and the
  // copy could be made beside it; else nothing, and `target` is left as it
  // was for another route.
  static std::unique_ptr<OutputRoute> TryOpen(ExistingTarget& target);

  int fd() const override { return copy_.file.fd(); }
  Status Commit(const CommitSettings& settings) override;
  const std::string& kept_copy() const override { return copy_.kept; }

 private:
  ReplacementRoute(ExistingTarget target, ConvertedCopy copy) : target_(std::move(target)), copy_(std::move(copy)) {}

  Status ByRename(const CommitSettings& settings);
  Status TradeBack(const std::string& fresh, Status why);

  ExistingTarget target_;
  ConvertedCopy copy_;
};
