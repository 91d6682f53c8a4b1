#include "BatchReport.h"

#include <cstdio>
#include <variant>

#include "FailureReport.h"
#include "report/FailureWords.h"
#include "report/QuotedName.h"

namespace {

// One lambda for each kind of verdict.
template <typename... Kinds>
struct EachKind : Kinds... {
  using Kinds::operator()...;
};
// Spelled out for compilers (and analysers) without the deduction C++20 gives aggregates.
template <class... Kinds>
EachKind(Kinds...) -> EachKind<Kinds...>;

}  // namespace

void BatchReport::Tell(std::size_t index, const FileVerdict& verdict) {
  const bool check = settings_.job.check;
  const std::string& name = names_[index];
  std::visit(
      EachKind{
          [&](const FileVerdict::Converted& converted) { Changed(name, &converted.line_count, converted.changes); },
          [&](const FileVerdict::WouldChange& changes) { Changed(name, nullptr, changes.changes); },
          [&](const FileVerdict::InForm&) { summary_.Count(BatchSummary::Way::kInForm); },
          [&](const FileVerdict::Pending&) {},  // told once committed
          [&](const FileVerdict::SkippedBinary&) {
            Skipped(name, std::string("binary file (--force ") + (check ? "checks" : "converts") + " it)",
                    BatchSummary::Way::kSkippedBinary);
          },
          [&](const FileVerdict::SkippedSpecial&) {
            Skipped(name, "not a regular file", BatchSummary::Way::kSkippedSpecial);
          },
          [&](const FileVerdict::SkippedSymbolicLink& link) {
            Skipped(name, link.link.empty() ? "symbolic link" : QuotedName(link.link) + " is a symbolic link",
                    BatchSummary::Way::kSkippedSymbolicLink);
          },
          [&](const FileVerdict::SameFile& same) {
            SameFile(index, same);
            summary_.Count(BatchSummary::Way::kSameFile);
          },
          [&](const FileVerdict::Failed& failed) {
            Failure(name, failed.failure);
            summary_.Count(BatchSummary::Way::kFailed);
          },
      },
      verdict.kind);
}

void BatchReport::Skipped(const std::string& name, const std::string& why, BatchSummary::Way way) {
  Note("skipping " + QuotedName(name) + ": " + why);
  summary_.Count(way);
}

// The listing asked for (-z, -v, --check's names) is printed whatever -q
// says; -q silences the line counts, the notes and the summary. A file
// converted has its line count, one that would change none.
void BatchReport::Changed(const std::string& name, const std::int64_t* line_count, const LineChanges& changes) {
  changed_ = true;
  summary_.Count(BatchSummary::Way::kChanged);
  const bool check = settings_.job.check;
  if (check && !settings_.job.locate) listing_.Name(name);
  if (line_count != nullptr && !check && (settings_.zero || !settings_.quiet)) listing_.Converted(name, *line_count);
  if (settings_.job.locate) listing_.Changes(name, changes);
}

void BatchReport::SameFile(std::size_t index, const FileVerdict::SameFile& same) {
  const std::string& name = names_[index];
  const std::string& first = names_[same.same_as];
  Note("skipping " + QuotedName(name) + (first == name ? ": named twice" : ": same file as " + QuotedName(first)));
}

bool BatchReport::Speaks(const FileVerdict& verdict) const {
  if (verdict.Is<FileVerdict::InForm>() || verdict.Is<FileVerdict::Pending>()) return false;
  if (verdict.Is<FileVerdict::WouldChange>() || verdict.Is<FileVerdict::Failed>()) return true;
  if (verdict.Is<FileVerdict::Converted>()) return settings_.zero || settings_.job.locate || !settings_.quiet;
  return !settings_.quiet;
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
void BatchReport::Failure(const std::string& name, const ::Failure& failure) {
  failed_ = true;
  listing_.Flush();
  if (failure.step == Step::kOpen && failure.reason == Reason::kIsDirectory) {
    PrintNote(stderr, QuotedName(name) + " is a directory: give files, e.g. git ls-files -z | vesprel-convert " +
                          (settings_.job.check ? "--check" : "-i") + " --files0-from=-");
    return;
  }
  PrintFailureLine(stderr, failure);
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

// Failure outranks change: three files converted and one failed give 2. Three converted without
// failure give 0 under plain -i, but 1 with --exit-code.
int BatchReport::ExitStatus() const {
  if (failed_) return 2;
  return changed_ && (settings_.job.check || settings_.exit_code) ? 1 : 0;
}
