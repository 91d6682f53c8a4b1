#pragma once
// Sorts 64 bytes at once into the two things the line loop needs: bit i of
// `ends` is set when byte i is the last byte of a line end (an LF, or a CR
// not followed by an LF), bit i of `kept` when byte i can end a line's kept
// bytes: anything but a blank (tab, vertical tab, form feed, space) or the
// CR of a CR LF pair. Line ends are kept bytes too, so the highest kept byte
// below a line end is either the line's last content or the end of the line
// before. The byte after the 64 is read, for the LF of a CR LF pair.
// SSE2 on x86-64 (always there), AVX2 where the processor has it (chosen at
// run time, LoopKernel.h; several times faster than SSE2), and a plain loop
// that the tests trust.

#include <cstdint>
#include <cstring>

#include "engine/BlankScan.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

inline constexpr int kMaskBytes = 64;

struct ByteClasses {
  std::uint64_t ends = 0;
  std::uint64_t kept = 0;

  friend bool operator==(const ByteClasses&, const ByteClasses&) = default;
};

inline ByteClasses ClassifyPortable(const char* bytes) {
  ByteClasses classes;
  for (int i = 0; i < kMaskBytes; ++i) {
    const char c = bytes[i];
    const bool end = c == '\n' || (c == '\r' && bytes[i + 1] != '\n');
    classes.ends |= std::uint64_t{end} << i;
    classes.kept |= std::uint64_t{end || (!IsBlank(c) && c != '\r' && c != '\n')} << i;
  }
  return classes;
}

#if defined(__x86_64__)

// Tab, LF, vertical tab, form feed and CR are the five bytes 0x09..0x0D
// (Blanks.h), so "blank or line end" is one range test and one compare with
// space; the LF after a CR comes from a second load one byte on. The 16- or
// 32-byte parts are written out one by one: as a loop over the parts the
// compiler kept the loop and shifted each mask into place.
struct Sse2Masks {
  std::uint16_t ends, dropped;
};
inline Sse2Masks ClassifySse2Quarter(const char* bytes) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 1));
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(v, lf),
                                    _mm_andnot_si128(_mm_cmpeq_epi8(next, lf), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))));
  const __m128i from_tab = _mm_sub_epi8(v, _mm_set1_epi8(kFirstLowBlank));
  const __m128i in_range = _mm_cmpeq_epi8(_mm_min_epu8(from_tab, _mm_set1_epi8('\r' - kFirstLowBlank)), from_tab);
  const __m128i white = _mm_or_si128(in_range, _mm_cmpeq_epi8(v, _mm_set1_epi8(kHighBlank)));
  return {static_cast<std::uint16_t>(_mm_movemask_epi8(ends)),
          static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_andnot_si128(ends, white)))};
}
inline ByteClasses ClassifySse2(const char* bytes) {
  const Sse2Masks q0 = ClassifySse2Quarter(bytes);
  const Sse2Masks q1 = ClassifySse2Quarter(bytes + 16);
  const Sse2Masks q2 = ClassifySse2Quarter(bytes + 32);
  const Sse2Masks q3 = ClassifySse2Quarter(bytes + 48);
  const auto join = [](std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
    return std::uint64_t{a} | std::uint64_t{b} << 16 | std::uint64_t{c} << 32 | std::uint64_t{d} << 48;
  };
  return {join(q0.ends, q1.ends, q2.ends, q3.ends), ~join(q0.dropped, q1.dropped, q2.dropped, q3.dropped)};
}

// With AVX2, blanks are looked up by their low four bits (one shuffle and one
// compare, against the range test's four operations; the table is
// kBlankShuffle, Blanks.h), and the CR of a CR LF pair is dropped directly:
// 11 operations a half instead of 13.
struct Avx2Masks {
  std::uint32_t ends, dropped;
};
[[gnu::target("avx2")]] inline Avx2Masks ClassifyAvx2Half(const char* bytes) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
  const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 1));
  const __m256i lf = _mm256_set1_epi8('\n');
  const __m256i cr = _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\r'));
  const __m256i lf_next = _mm256_cmpeq_epi8(next, lf);
  const __m256i ends = _mm256_or_si256(_mm256_cmpeq_epi8(v, lf), _mm256_andnot_si256(lf_next, cr));
  const __m256i blank = _mm256_cmpeq_epi8(_mm256_shuffle_epi8(BlankShuffleAvx2(), v), v);
  const __m256i dropped = _mm256_or_si256(blank, _mm256_and_si256(cr, lf_next));
  return {static_cast<std::uint32_t>(_mm256_movemask_epi8(ends)),
          static_cast<std::uint32_t>(_mm256_movemask_epi8(dropped))};
}
[[gnu::target("avx2")]] inline ByteClasses ClassifyAvx2(const char* bytes) {
  const Avx2Masks low = ClassifyAvx2Half(bytes);
  const Avx2Masks high = ClassifyAvx2Half(bytes + 32);
  const auto join = [](std::uint32_t l, std::uint32_t h) { return std::uint64_t{l} | std::uint64_t{h} << 32; };
  return {join(low.ends, high.ends), ~join(low.dropped, high.dropped)};
}

#endif

// Bit scans that never test for zero: std::countr_zero and std::bit_width
// do, and without the processor's own instructions for them (tzcnt, lzcnt)
// that test was a mispredicted branch on about every third line. Where the
// processor has them (with AVX2) they are defined for zero as they are, which
// saves the `|` that makes the plain builtins safe: a few instructions in
// every piece and every line.
struct PlainBitScans {
  // The lowest set bit; 63 for none.
  static std::uint32_t LowestBit(std::uint64_t bits) {
    return static_cast<std::uint32_t>(__builtin_ctzll(bits | (std::uint64_t{1} << 63)));
  }
  // One past the highest set bit; `bits` must not be 0.
  static std::uint32_t BitWidthOfNonZero(std::uint64_t bits) {
    return static_cast<std::uint32_t>(64 - __builtin_clzll(bits | 1));
  }
};

#if defined(__x86_64__)
// The instructions themselves, for code built for them (the AVX2 loops). As
// asm: written as a test for zero and a builtin, the compiler turned the
// test into a branch again where it knew more of the bits. Only for loops
// that run where the processor has them (the AVX2 kernel is chosen only with
// BMI and LZCNT): elsewhere the same bytes run as bsf and bsr, which answer
// otherwise.
struct ProcessorBitScans {
  // The lowest set bit; 64 for none.
  static std::uint32_t LowestBit(std::uint64_t bits) {
    std::uint64_t place;
    asm("tzcntq %1, %0" : "=r"(place) : "r"(bits) : "cc");
    return static_cast<std::uint32_t>(place);
  }
  // One past the highest set bit; 0 for none.
  static std::uint32_t BitWidthOfNonZero(std::uint64_t bits) {
    std::uint64_t zeros;
    asm("lzcntq %1, %0" : "=r"(zeros) : "r"(bits) : "cc");
    return static_cast<std::uint32_t>(64 - zeros);
  }
};
#endif

// What the line loop needs from the processor, in one type per kind:
// sorting 64 bytes, copying 64 bytes (two 32-byte moves with AVX2, where
// the compiler's memcpy made four 16-byte ones; stores are what a short line
// costs most), and the bit scans.
// Only the widest loop counts CR LF ends, to choose between itself and the
// rewrite of whole pieces.
struct PortableBytes : PlainBitScans {
  static constexpr bool kCountsCrLf = false;
  static ByteClasses Classify(const char* bytes) { return ClassifyPortable(bytes); }
  static void Copy64(char* to, const char* from) { std::memcpy(to, from, kMaskBytes); }
};

#if defined(__x86_64__)
struct Sse2Bytes : PlainBitScans {
  static constexpr bool kCountsCrLf = false;
  static ByteClasses Classify(const char* bytes) { return ClassifySse2(bytes); }
  static void Copy64(char* to, const char* from) { std::memcpy(to, from, kMaskBytes); }
};

struct Avx2Bytes : ProcessorBitScans {
  static constexpr bool kCountsCrLf = true;
  [[gnu::target("avx2")]] static ByteClasses Classify(const char* bytes) { return ClassifyAvx2(bytes); }
  [[gnu::target("avx2")]] static void Copy64(char* to, const char* from) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 32));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), low);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + 32), high);
  }
};
#endif

// Writes `base` plus the place of each set bit of `bits`, lowest first, to
// `to`, and returns how many there are. kAlways places are always written, so
// that the usual piece takes no branch on its count; `to` needs room for 64.
// The first loop is unrolled: left to itself the compiler kept it a loop.
template <typename Scans, int kAlways>
inline std::uint32_t ListBits(std::uint64_t bits, std::uint32_t base, std::uint32_t* to) {
  const auto count = static_cast<std::uint32_t>(__builtin_popcountll(bits));
#pragma GCC unroll 8
  for (int i = 0; i < kAlways; ++i) {
    to[i] = base + Scans::LowestBit(bits);
    bits &= bits - 1;
  }
  if (count > kAlways) [[unlikely]] {
    for (std::uint32_t* next = to + kAlways; bits != 0; ++next) {
      *next = base + Scans::LowestBit(bits);
      bits &= bits - 1;
    }
  }
  return count;
}
