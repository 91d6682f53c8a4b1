#pragma once
// An output that does not exist yet: the converted copy, made in the output's
// folder with the mode any new file gets there, gets the output's name at the
// commit. A name that someone made meanwhile is not replaced.

#include <sys/types.h>

#include <memory>

#include "output/ConvertedCopy.h"
#include "output/OutputName.h"
#include "output/OutputRoute.h"

class NewFileRoute : public OutputRoute {
 public:
  // The copy made in `name`'s folder, or why it could not be.
  static Result<std::unique_ptr<OutputRoute>> Open(OutputName name);

  int fd() const override { return copy_.file.fd(); }
  Status Commit(const CommitSettings& settings) override;
  const std::string& kept_copy() const override { return copy_.kept; }

 private:
  NewFileRoute(OutputName name, ConvertedCopy copy, mode_t mode)
      : name_(std::move(name)), copy_(std::move(copy)), new_file_mode_(mode) {}

  OutputName name_;
  ConvertedCopy copy_;
  mode_t new_file_mode_;  // the mode it gets just before its name
};
