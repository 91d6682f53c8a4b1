#pragma once
// A device or pipe named as the output (/dev/null, a FIFO): written directly,
// without a copy or a flush; the commit is its close.

#include "output/OutputRoute.h"
#include "system/FdIo.h"

class DirectRoute : public OutputRoute {
 public:
  explicit DirectRoute(UniqueFd target) : target_(std::move(target)) {}

  int fd() const override { return target_.get(); }
  Status Commit(const CommitSettings&) override { return target_.CloseChecked(); }

 private:
  UniqueFd target_;
};
