#pragma once
// Finds CR and LF together in 64 bytes at once: bit i of the mask is set when
// byte i is 0x0D or 0x0A. SSE2 on x86-64 (always there), a plain loop that the
// compiler vectorises elsewhere.

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

inline constexpr int kMaskBytes = 64;

inline std::uint64_t LineEndMask(const char* bytes) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  std::uint64_t mask = 0;
  for (int part = 0; part < kMaskBytes / 16; ++part) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
    const __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf));
    mask |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(hit))} << (16 * part);
  }
  return mask;
#else
  std::uint64_t mask = 0;
  for (int i = 0; i < kMaskBytes; ++i) {
    mask |= std::uint64_t{bytes[i] == '\r' || bytes[i] == '\n'} << i;
  }
  return mask;
#endif
}

// The mask of the lowest `count` bits: none for 0 or less, all from 64 on.
inline std::uint64_t LowBits(std::int64_t count) {
  if (count <= 0) return 0;
  return count >= kMaskBytes ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
}
