#pragma once
// What vesprel-convert -i and --check say about each file, on standard output
// (the listing) and standard error (one line for each failure, notes, the
// summary), and the exit status that all of it adds up to.

#include <string>

#include "BatchSettings.h"
#include "FileJob.h"
#include "BatchSummary.h"
#include "Listing.h"

class BatchReport {
 public:
  explicit BatchReport(const BatchSettings& settings) : settings_(settings), listing_(settings.zero) {}

  // Prints what became of the file `name`, if anything.
  void Tell(const std::string& name, const FileVerdict& verdict);
  // Whether Tell prints anything for this verdict.
  bool Speaks(const FileVerdict& verdict) const;
  // After the last file: the listing written out (a failure to write it is
  // reported), then the summary unless -q.
  void Finish();
  // 0 all done or in form; 1 some file would change (--check) or was
  // changed (-i --exit-code); 2 trouble with any file or the listing.
  int ExitStatus() const;

 private:
  void Note(const std::string& text);
  void Failure(const std::string& name, const FileVerdict& verdict);

  const BatchSettings& settings_;
  Listing listing_;
  BatchSummary summary_;
  bool failed_ = false;
  bool changed_ = false;
};
