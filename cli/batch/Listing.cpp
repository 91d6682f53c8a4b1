/*
 * Gathers finished lines in one string and writes them to standard output. The printing methods
 * all end in Line, which flushes at once on a terminal and otherwise when 64 KiB have gathered, so
 * a last Flush is needed before written() tells the whole outcome.
 */
#include "Listing.h"

#include <unistd.h>

#include <cstdio>

#include "QuotedName.h"
#include "engine/ConversionReports.h"
#include "system/FdIo.h"

namespace {

constexpr std::size_t kFlushAt = 64 << 10;

}  // namespace

Listing::Listing(bool zero) : zero_(zero), terminal_(::isatty(STDOUT_FILENO) == 1) {}

void Listing::Name(std::string_view name) {
  // With -z the name stays raw even on a terminal: escaped, it would no longer be the file's name.
  Line(zero_ || !terminal_ ? std::string(name) : ShownName(name));
}

void Listing::Converted(std::string_view name, std::int64_t line_count) {
  if (zero_) return Name(name);
  char count[64];
  // A count and its words always fit: nothing to check.
  static_cast<void>(std::snprintf(count, sizeof count, kReportLinesProcessedFormat, static_cast<long>(line_count)));
  Line((terminal_ ? ShownName(name) : std::string(name)) + ": " + count);
}

namespace {

// `kinds` is a set of bits, told in table order: kTrailingBlanks with kLfEnd gives "trailing
// blanks, LF line end".
std::string ChangeWords(unsigned kinds) {
  static constexpr struct {
    unsigned kind;
    const char* words;
  } kWords[] = {{LineChange::kTrailingBlanks, "trailing blanks"},
                {LineChange::kLfEnd, "LF line end"},
                {LineChange::kCrEnd, "CR line end"},
                {LineChange::kNoLineEnd, "no line end"}};
  std::string text;
  for (const auto& word : kWords) {
    if ((kinds & word.kind) == 0) continue;
    if (!text.empty()) text += ", ";
    text += word.words;
  }
  return text;
}

}  // namespace

void Listing::Changes(std::string_view name, const LineChanges& changes) {
  const std::string shown = terminal_ ? ShownName(name) : std::string(name);
  for (const LineChange& change : changes.told) {
    Line(shown + ":" + std::to_string(change.line) + ": " + ChangeWords(change.kinds));
  }
  if (changes.more != 0) {
    // The bytes are an ellipsis in UTF-8. With 10 lines told and 2 more counted this ends in "and
    // 2 more lines".
    Line(shown + ": \xE2\x80\xA6 and " + std::to_string(changes.more) + (changes.more == 1 ? " more line" : " more lines"));
  }
}

void Listing::Line(std::string text) {
  buffered_ += text;
  buffered_ += zero_ ? '\0' : '\n';
  if (terminal_ || buffered_.size() >= kFlushAt) Flush();
}

void Listing::Flush() {
  if (buffered_.empty()) return;
  // After a failure nothing more is written: a listing with a hole in it
  // would be read as a whole one.
  if (written_) written_ = WriteAll(STDOUT_FILENO, buffered_.data(), buffered_.size());
  // Emptied after a failure too, or the unwritten text would pile up.
  buffered_.clear();
}
