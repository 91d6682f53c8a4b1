#include "BatchReport.h"

#include <cstdio>

#include "FailureReport.h"
#include "QuotedName.h"

void BatchReport::Tell(std::size_t index, const FileVerdict& verdict) {
  const bool check = settings_.job.check;
  const std::string& name = names_[index];
  switch (verdict.kind) {
    case FileVerdict::Kind::kConverted:
      Changed(name, verdict);
      changed_ = true;
      summary_.Count(BatchSummary::Way::kChanged);
      break;
    case FileVerdict::Kind::kInForm:
      summary_.Count(BatchSummary::Way::kInForm);
      break;
    case FileVerdict::Kind::kPending:  // told once committed
      break;
    case FileVerdict::Kind::kWouldChange:
      Changed(name, verdict);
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
      SameFile(index, verdict);
      summary_.Count(BatchSummary::Way::kSameFile);
      break;
    case FileVerdict::Kind::kFailed:
      Failure(name, verdict);
      summary_.Count(BatchSummary::Way::kFailed);
      break;
  }
}

// The listing asked for (-z, -v, --check's names) is printed whatever -q
// says; -q silences the line counts, the notes and the summary.
void BatchReport::Changed(const std::string& name, const FileVerdict& verdict) {
  const bool check = settings_.job.check;
  if (check && !settings_.job.locate) listing_.Name(name);
  if (!check && (settings_.zero || !settings_.quiet)) listing_.Converted(name, verdict.line_count);
  if (settings_.job.locate) listing_.Changes(name, verdict.changes);
}

void BatchReport::SameFile(std::size_t index, const FileVerdict& verdict) {
  const std::string& name = names_[index];
  const std::string& first = names_[verdict.same_as];
  Note("skipping " + QuotedName(name) + (first == name ? ": named twice" : ": same file as " + QuotedName(first)));
}

bool BatchReport::Speaks(const FileVerdict& verdict) const {
  switch (verdict.kind) {
    case FileVerdict::Kind::kInForm:
    case FileVerdict::Kind::kPending:
      return false;
    case FileVerdict::Kind::kWouldChange:
    case FileVerdict::Kind::kFailed:
      return true;
    case FileVerdict::Kind::kConverted:
      return settings_.zero || settings_.job.locate || !settings_.quiet;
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
// walked: the hint shows how to give its files. The batch opens a name for
// reading, which Linux allows a directory, and looks at what it opened: a
// directory is always found so, never as open(2)'s EISDIR.
void BatchReport::Failure(const std::string& name, const FileVerdict& verdict) {
  failed_ = true;
  listing_.Flush();
  if (verdict.failure.step == Step::kOpen && verdict.failure.reason == Reason::kIsDirectory) {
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
  // The summary goes to standard error; the exit status says the same.
  if (!settings_.quiet) static_cast<void>(std::fprintf(stderr, "%s\n", summary_.Text(settings_.job.check).c_str()));
}

int BatchReport::ExitStatus() const {
  if (failed_) return 2;
  return changed_ && (settings_.job.check || settings_.exit_code) ? 1 : 0;
}
