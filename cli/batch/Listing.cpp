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
  Line(zero_ || !terminal_ ? std::string(name) : ShownName(name));
}

void Listing::Converted(std::string_view name, std::int64_t line_count) {
  if (zero_) return Name(name);
  char count[64];
  std::snprintf(count, sizeof count, kReportLinesProcessedFormat, static_cast<long>(line_count));
  Line((terminal_ ? ShownName(name) : std::string(name)) + ": " + count);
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
  buffered_.clear();
}
