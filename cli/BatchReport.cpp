/*
 * Turns the verdict on each file into output lines and keeps two facts for the exit status: the
 * worst failure so far and whether some file would change. ExitStatus only reads what Tell has
 * gathered, so it is asked after the last verdict was told. Speaks judges by the verdict's kind
 * and the quiet setting and changes nothing.
 */
#include "BatchReport.h"

#include <algorithm>
#include <cstdio>

#include "FailureReport.h"
#include "output/ConversionReports.h"

void BatchReport::Tell(const std::string& name, const FileVerdict& verdict) {
  const bool check = settings_.job.check;
  switch (verdict.kind) {
    case FileVerdict::Kind::kConverted:
      if (!settings_.quiet) {
        std::printf("%s: ", name.c_str());
        std::printf(kReportLinesProcessedFormat, static_cast<long>(verdict.line_count));
        std::putchar('\n');
      }
      break;
    case FileVerdict::Kind::kInForm:
    case FileVerdict::Kind::kPending:  // told once committed
      break;
    case FileVerdict::Kind::kWouldChange:
      std::printf("%s\n", name.c_str());
      would_change_ = true;
      break;
    case FileVerdict::Kind::kSkippedBinary:
      if (!settings_.quiet) {
        // Standard output may be buffered; flushing it first keeps this note behind the lines of
        // earlier files when both streams end in the same place.
        std::fflush(stdout);
        PrintNote(stderr, "skipping '" + name + "': binary file (--force " +
                              (check ? "checks" : "converts") + " it)");
      }
      break;
    case FileVerdict::Kind::kSkippedSpecial:
      if (!settings_.quiet) {
        std::fflush(stdout);
        PrintNote(stderr, "skipping '" + name + "': not a regular file");
      }
      break;
    case FileVerdict::Kind::kFailed:
      std::fflush(stdout);
      PrintFailure(stderr, verdict.failure, name, verdict.error);
      if (!verdict.kept_copy.empty()) PrintNote(stderr, "the converted text is kept in " + verdict.kept_copy);
      // Failures are negative results: -2, then -4, then -1 leave 4 here.
      worst_failure_ = std::max(worst_failure_, -verdict.failure);
      break;
  }
}

bool BatchReport::Speaks(const FileVerdict& verdict) const {
  switch (verdict.kind) {
    case FileVerdict::Kind::kInForm:
      return false;
    case FileVerdict::Kind::kWouldChange:
    case FileVerdict::Kind::kFailed:
      return true;
    default:
      return !settings_.quiet;
  }
}

int BatchReport::ExitStatus() const {
  if (!settings_.job.check) return worst_failure_;
  // Under --check a failure outranks a change: one unreadable file and one that would change give
  // 2.
  if (worst_failure_ != 0) return 2;
  return would_change_ ? 1 : 0;
}
