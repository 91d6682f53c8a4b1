#pragma once
// The conversion rules for text in 16- or 32-bit units, written as plainly as
// possible: the input cut into units, the byte-at-a-time rules applied to the
// units' values, the result put back into units of the same form, and the
// bytes that make no whole unit appended as they are. The reference that the
// unit converter is checked against; also how the tests write unit text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ByteAtATimeModel.h"
#include "engine/ByteOrderMark.h"

using UnitValues = std::vector<std::uint32_t>;

// The bytes of `values` in units of `form`.
inline std::string EncodeUnits(const UnitValues& values, UnitForm form) {
  std::string bytes;
  for (const std::uint32_t value : values) {
    for (std::size_t i = 0; i < form.width; ++i) {
      const std::size_t shift = 8 * (form.big_endian ? form.width - 1 - i : i);
      bytes += static_cast<char>(value >> shift & 0xFF);
    }
  }
  return bytes;
}

// The values of the whole units in `bytes`.
inline UnitValues DecodeUnits(std::string_view bytes, UnitForm form) {
  UnitValues values;
  for (std::size_t at = 0; at + form.width <= bytes.size(); at += form.width) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < form.width; ++i) {
      const std::size_t shift = 8 * (form.big_endian ? form.width - 1 - i : i);
      value |= std::uint32_t{static_cast<unsigned char>(bytes[at + i])} << shift;
    }
    values.push_back(value);
  }
  return values;
}

inline bool ModelIsBlankUnit(std::uint32_t unit) { return unit == ' ' || unit == '\t' || unit == '\v' || unit == '\f'; }

struct UnitModelResult {
  UnitValues output;
  std::int64_t line_count = 0;
};

inline UnitModelResult ConvertUnitValuesOneAtATime(const UnitValues& input) {
  UnitModelResult result;
  std::size_t i = 0;
  while (i < input.size()) {
    UnitValues line;
    while (i < input.size() && input[i] != '\r' && input[i] != '\n') line.push_back(input[i++]);
    if (i < input.size() && input[i] == '\r') ++i;
    if (i < input.size() && input[i] == '\n') ++i;
    while (!line.empty() && ModelIsBlankUnit(line.back())) line.pop_back();
    result.output.insert(result.output.end(), line.begin(), line.end());
    result.output.push_back('\r');
    result.output.push_back('\n');
    ++result.line_count;
  }
  return result;
}

// The conversion of `input`, stored in units of `form` (bytes as well).
inline ModelResult ConvertUnitAtATime(std::string_view input, UnitForm form) {
  if (form.InBytes()) return ConvertByteAtATime(input);
  const UnitModelResult units = ConvertUnitValuesOneAtATime(DecodeUnits(input, form));
  const std::size_t whole = input.size() / form.width * form.width;
  return {EncodeUnits(units.output, form) + std::string(input.substr(whole)), units.line_count};
}
