#pragma once
// What vesprel-convert -i and --check say about each file, on standard output
// (the listing) and standard error (one line for each failure, notes, the
// summary), and the exit status that all of it adds up to.

#include <cstdint>
#include <string>
#include <vector>

#include "BatchSettings.h"
#include "FileJob.h"
#include "BatchSummary.h"
#include "Listing.h"

class BatchReport {
 public:
  BatchReport(const BatchSettings& settings, const std::vector<std::string>& names)
      : settings_(settings), names_(names), listing_(settings.zero) {}

  // Prints what became of the file named `names[index]`, if anything.
  void Tell(std::size_t index, const FileVerdict& verdict);
  // Whether Tell prints anything for this verdict.
  bool Speaks(const FileVerdict& verdict) const;
  // Writes out the names listed so far: those of files converted are never
  // left unsaid, whatever ends the run after.
  void FlushListing() { listing_.Flush(); }
  // After the last file: the listing written out (a failure to write it is
  // reported), then the summary unless -q.
  void Finish();
  // 0 all done or in form; 1 some file would change (--check) or was
  // changed (-i --exit-code); 2 trouble with any file or the listing.
  int ExitStatus() const;

 private:
  void Note(const std::string& text);
  void Failure(const std::string& name, const ::Failure& failure);
  void SameFile(std::size_t index, const FileVerdict::SameFile& same);
  void Changed(const std::string& name, const std::int64_t* line_count, const LineChanges& changes);
  void Skipped(const std::string& name, const std::string& why, BatchSummary::Way way);

  const BatchSettings& settings_;
  const std::vector<std::string>& names_;
  Listing listing_;
  BatchSummary summary_;
  bool failed_ = false;
  bool changed_ = false;
};
