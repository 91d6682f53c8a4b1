/*
 * Walks a name character by character, with PrintableLength deciding at each position whether a
 * whole character can be copied or one byte must be escaped. NeedsEscape and SingleQuoted both
 * step by that answer, so they agree on what is escaped. QuotedName uses double quotes for a name
 * with an apostrophe where nothing else in it stands in the way, else SingleQuoted.
 */
#include "report/QuotedName.h"

#include <cstddef>

namespace {

// The length of the character that starts at `at` when it is printable UTF-8
// (no control character, no overlong form, no surrogate), else 0: its bytes
// are then escaped one by one.
std::size_t PrintableLength(std::string_view name, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(name[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return lead >= 0x20 && lead != 0x7F ? 1 : 0;
  std::size_t length = 0;
  char32_t code = 0;
  // 0xC0 and 0xC1 could only start overlong forms, and a lead above 0xF4 would pass 0x10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07;
  } else {
    return 0;
  }
  // Tested before the loop, so a character cut off by the name's end is not read past it.
  if (at + length > name.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    // Each further byte adds six bits: 0xC3 0xA9 gives 0x03, then 0x03 << 6 | 0x29 = 0xE9.
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  const bool c1_control = code >= 0x80 && code <= 0x9F;
  if (overlong || surrogate || c1_control || code > 0x10FFFF) return 0;
  return length;
}

bool NeedsEscape(std::string_view name) {
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t length = PrintableLength(name, at);
    if (length == 0) return true;
    at += length;
  }
  return false;
}

void AppendEscape(std::string& out, unsigned char c) {
  switch (c) {
    case '\a': out += "\\a"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    case '\v': out += "\\v"; return;
    default:
      out += '\\';
      out += static_cast<char>('0' + (c >> 6));
      out += static_cast<char>('0' + ((c >> 3) & 7));
      out += static_cast<char>('0' + (c & 7));
  }
}

// 'plain'  with each ' as '\'' and each run of escaped bytes as '$'\ooo''.
std::string SingleQuoted(std::string_view name) {
  std::string out = "'";
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t length = PrintableLength(name, at);
    if (length == 0) {
      out += "'$'";
      // Neighbouring bad bytes share one $'...'; going on by a single byte lets a good character
      // right after a bad one be copied as it is.
      for (; at < name.size() && PrintableLength(name, at) == 0; ++at) {
        AppendEscape(out, static_cast<unsigned char>(name[at]));
      }
      out += "''";
    } else if (name[at] == '\'') {
      out += "'\\''";
      ++at;
    } else {
      out.append(name.substr(at, length));
      at += length;
    }
  }
  out += '\'';
  // An empty '' at either end says nothing.
  if (out.size() > 2 && out.starts_with("''")) out.erase(0, 2);
  // The size tests leave an empty name as ''. A lone newline goes from ''$'\n''' to $'\n'.
  if (out.size() > 2 && out.ends_with("''")) out.erase(out.size() - 2);
  return out;
}

}  // namespace

std::string QuotedName(std::string_view name) {
  const bool has_quote = name.find('\'') != std::string_view::npos;
  // Inside double quotes a shell can still act on these characters, so a name with one of them
  // gets single quotes.
  if (has_quote && name.find_first_of("\"$`\\!") == std::string_view::npos && !NeedsEscape(name)) {
    return "\"" + std::string(name) + "\"";
  }
  return SingleQuoted(name);
}

std::string ShownName(std::string_view name) { return NeedsEscape(name) ? QuotedName(name) : std::string(name); }
