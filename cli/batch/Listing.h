#pragma once
// What vesprel-convert -i and --check print on standard output: the names of
// the files, one a line or each ended by NUL (-z), and with -i the line count
// of each. On a terminal a name with control characters is shown escaped
// (ShownName); into a pipe or file it goes as it is, so that a script reads
// it back whole. A failed write is kept, with its reason, for the end.

#include <cstdint>
#include <string>
#include <string_view>

#include "LineChanges.h"
#include "system/Failure.h"

class Listing {
 public:
  explicit Listing(bool zero);

  // --check, and -i -z: the name alone.
  void Name(std::string_view name);
  // -i: "NAME: Total Lines Processed = N" (or the name alone with -z).
  void Converted(std::string_view name, std::int64_t line_count);
  // -v: a line for each line that changes, as editors and CI read places:
  // "NAME:LINE: trailing blanks, LF line end", then "NAME: … and N more lines".
  void Changes(std::string_view name, const LineChanges& changes);

  // Writes out what is buffered: before a message on standard error, and at
  // the end. On a terminal each line goes out at once.
  void Flush();
  // The first write that failed, with its reason, or success.
  const Status& written() const { return written_; }

 private:
  void Line(std::string text);

  const bool zero_;
  const bool terminal_;
  std::string buffered_;
  Status written_;
};
