#pragma once
// What vesprel-convert -i and --check say about each file, on standard output
// and standard error, and the exit status that all of it adds up to.

#include <string>

#include "BatchRunner.h"
#include "FileJob.h"

class BatchReport {
 public:
  explicit BatchReport(const BatchSettings& settings) : settings_(settings) {}

  // Prints what became of the file `name`, if anything.
  void Tell(const std::string& name, const FileVerdict& verdict);
  // Whether Tell prints anything for this verdict.
  bool Speaks(const FileVerdict& verdict) const;
  // -i: the highest of 1 .. 4 met, else 0; --check: 2, 1 or 0.
  int ExitStatus() const;

 private:
  const BatchSettings& settings_;
  int worst_failure_ = 0;
  bool would_change_ = false;
};
