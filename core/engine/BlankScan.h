#pragma once
// Runs of blanks (Blanks.h: the white space a line loses at its end), found
// 16 bytes at a time where a run is long, so that inputs with runs of
// megabytes of blanks convert near the speed of others.

#include <algorithm>
#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/Blanks.h"

// Bit i set when byte i of the 16 at `bytes` is a blank.
inline std::uint32_t BlankMask16(const char* bytes) {
#if defined(__SSE2__)
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i hit = WithBlanks([v](auto... blank) {
    __m128i any = _mm_setzero_si128();
    ((any = _mm_or_si128(any, _mm_cmpeq_epi8(v, _mm_set1_epi8(blank)))), ...);
    return any;
  });
  return static_cast<std::uint32_t>(_mm_movemask_epi8(hit));
#else
  std::uint32_t mask = 0;
  for (int i = 0; i < 16; ++i) mask |= std::uint32_t{IsBlank(bytes[i])} << i;
  return mask;
#endif
}

// The first byte of [begin, end) that is not a blank, or `end`. May read up to
// 15 bytes past `end`.
inline const char* SkipBlanks(const char* begin, const char* end) {
  for (const char* piece = begin; piece < end; piece += 16) {
    const std::uint32_t others = ~BlankMask16(piece) & 0xFFFF;
    if (others != 0) return std::min(end, piece + std::countr_zero(others));
  }
  return end;
}

// Just past the last byte of [begin, end) that is not a blank, or `begin`.
// Reads nothing outside [begin, end).
inline const char* SkipBlanksBackward(const char* begin, const char* end) {
  for (; end - begin >= 16; end -= 16) {
    const std::uint32_t others = ~BlankMask16(end - 16) & 0xFFFF;
    if (others != 0) return end - 16 + std::bit_width(others);
  }
  while (end > begin && IsBlank(end[-1])) --end;
  return end;
}

// True when every byte of [begin, end) is a blank. Reads nothing past `end`.
inline bool AllBlanks(const char* begin, const char* end) {
  for (; end - begin >= 16; begin += 16) {
    if (BlankMask16(begin) != 0xFFFF) return false;
  }
  for (; begin < end; ++begin) {
    if (!IsBlank(*begin)) return false;
  }
  return true;
}
