#include "BatchReport.h"

#include <cerrno>
#include <cstdio>

#include "FailureReport.h"
#include "QuotedName.h"

void BatchReport::Tell(const std::string& name, const FileVerdict& verdict) {
  const bool check = settings_.job.check;
  switch (verdict.kind) {
    case FileVerdict::Kind::kConverted:
      if (!settings_.quiet) listing_.Converted(name, verdict.line_count);
      changed_ = true;
      summary_.Count(BatchSummary::Way::kChanged);
      break;
    case FileVerdict::Kind::kInForm:
      summary_.Count(BatchSummary::Way::kInForm);
      break;
    case FileVerdict::Kind::kPending:  // told once committed
      break;
    case FileVerdict::Kind::kWouldChange:
      listing_.Name(name);
      changed_ = true;
      summary_.Count(BatchSummary::Way::kChanged);
      break;
    case FileVerdict::Kind::kSkippedBinary:
      Note("skipping " + QuotedName(name) + ": binary file (--force " + (check ? "checks" : "converts") + " it)");
      summary_.Count(BatchSummary::Way::kSkippedBinary);
      break;
    case FileVerdict::Kind::kSkippedSpecial:
      Note("skipping " + QuotedName(name) + ": not a regular file");
      summary_.Count(BatchSummary::Way::kSkippedSpecial);
      break;
    case FileVerdict::Kind::kSkippedSymbolicLink:
      Note("skipping " + QuotedName(name) + ": " +
           (verdict.link.empty() ? "symbolic link" : QuotedName(verdict.link) + " is a symbolic link"));
      summary_.Count(BatchSummary::Way::kSkippedSymbolicLink);
      break;
    case FileVerdict::Kind::kSameFile:
      Note("skipping " + QuotedName(name) + ": same file as " + QuotedName(verdict.same_as));
      summary_.Count(BatchSummary::Way::kSameFile);
      break;
    case FileVerdict::Kind::kFailed:
      Failure(name, verdict);
      summary_.Count(BatchSummary::Way::kFailed);
      break;
  }
}

bool BatchReport::Speaks(const FileVerdict& verdict) const {
  switch (verdict.kind) {
    case FileVerdict::Kind::kInForm:
    case FileVerdict::Kind::kPending:
      return false;
    case FileVerdict::Kind::kWouldChange:
    case FileVerdict::Kind::kFailed:
      return true;
    default:
      return !settings_.quiet;
  }
}

void BatchReport::Note(const std::string& text) {
  if (settings_.quiet) return;
  listing_.Flush();  // what was listed before comes first where both streams meet
  PrintNote(stderr, text);
}

// A directory named among the files is most often a tree meant to be
// walked: the hint shows how to give its files.
void BatchReport::Failure(const std::string& name, const FileVerdict& verdict) {
  failed_ = true;
  listing_.Flush();
  if (verdict.failure.step == Step::kOpen && (verdict.failure.reason == Reason::kIsDirectory ||
                                              verdict.failure.error == EISDIR)) {
    PrintNote(stderr, QuotedName(name) + " is a directory: give files, e.g. git ls-files -z | vesprel-convert " +
                          (settings_.job.check ? "--check" : "-i") + " --files0-from=-");
    return;
  }
  PrintFailureLine(stderr, verdict.failure);
  if (!verdict.kept_copy.empty()) PrintNote(stderr, "the converted text is kept in " + ShownName(verdict.kept_copy));
}

void BatchReport::Finish() {
  listing_.Flush();
  if (const Status& written = listing_.written(); !written) {
    failed_ = true;
    PrintNote(stderr, "cannot write standard output: " + DescribeReason(written.failure()));
  }
  if (!settings_.quiet) std::fprintf(stderr, "%s\n", summary_.Text(settings_.job.check).c_str());
}

int BatchReport::ExitStatus() const {
  if (failed_) return 2;
  return changed_ && (settings_.job.check || settings_.exit_code) ? 1 : 0;
}
