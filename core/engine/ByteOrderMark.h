#pragma once
// Text stored in 16- or 32-bit units (as many editors and shells on other
// systems write it) starts with a byte-order mark, U+FEFF in the file's own
// byte order. Its first bytes tell which unit the conversion works in:
//   FF FE 00 00  32-bit, little-endian      00 00 FE FF  32-bit, big-endian
//   FF FE        16-bit, little-endian      FE FF        16-bit, big-endian
// (the 32-bit marks are looked for first: FF FE 00 00 would also be a 16-bit
// mark followed by U+0000). Anything else, UTF-8 with or without its mark
// included, is converted byte by byte.

#include <cstddef>
#include <optional>
#include <string_view>

struct UnitForm {
  std::size_t width = 1;    // bytes a unit: 1 (bytes), 2 or 4
  bool big_endian = false;  // for 2 and 4: the most significant byte first

  bool InBytes() const { return width == 1; }
  friend bool operator==(const UnitForm&, const UnitForm&) = default;
};

inline constexpr UnitForm kBytes{1, false};
inline constexpr UnitForm kUtf16Le{2, false};
inline constexpr UnitForm kUtf16Be{2, true};
inline constexpr UnitForm kUtf32Le{4, false};
inline constexpr UnitForm kUtf32Be{4, true};

// The longest mark: how many first bytes may have to be read before the
// form is known.
inline constexpr std::size_t kLongestMark = 4;

// The form the input's first bytes announce. `ended` tells that no byte
// follows them. Empty while more bytes could still change the answer: then
// read on (to kLongestMark bytes at most).
[[nodiscard]] std::optional<UnitForm> UnitFormFromMark(std::string_view first_bytes, bool ended);
