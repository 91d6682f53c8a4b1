#pragma once
// Sorts 64 bytes at once into the three classes the line loop needs: bit i of
// `cr`, `lf` and `content` is set when byte i is CR, LF, or neither a line end
// nor a blank (tab, vertical tab, form feed, space). SSE2 on x86-64 (always
// there), AVX2 where the processor has it (chosen at run time: the search
// alone over 1 GiB took 0.12 s with SSE2 and 0.02 s with AVX2), and a plain
// loop that the compiler vectorises elsewhere and that the tests trust.

#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

inline constexpr int kMaskBytes = 64;

struct ByteClasses {
  std::uint64_t cr = 0;
  std::uint64_t lf = 0;
  std::uint64_t content = 0;

  friend bool operator==(const ByteClasses&, const ByteClasses&) = default;
};

inline ByteClasses ClassifyPortable(const char* bytes) {
  ByteClasses classes;
  for (int i = 0; i < kMaskBytes; ++i) {
    const char c = bytes[i];
    const bool blank = c == ' ' || c == '\t' || c == '\v' || c == '\f';
    classes.cr |= std::uint64_t{c == '\r'} << i;
    classes.lf |= std::uint64_t{c == '\n'} << i;
    classes.content |= std::uint64_t{!blank && c != '\r' && c != '\n'} << i;
  }
  return classes;
}

#if defined(__x86_64__)

// Tab, LF, vertical tab, form feed and CR are the five bytes 0x09..0x0D, so
// "blank or line end" is one range test and one compare with space.
inline ByteClasses ClassifySse2(const char* bytes) {
  ByteClasses classes;
  for (int part = 0; part < kMaskBytes / 16; ++part) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
    const __m128i from_tab = _mm_sub_epi8(v, _mm_set1_epi8('\t'));
    const __m128i in_range = _mm_cmpeq_epi8(_mm_min_epu8(from_tab, _mm_set1_epi8(4)), from_tab);
    const __m128i white = _mm_or_si128(in_range, _mm_cmpeq_epi8(v, _mm_set1_epi8(' ')));
    const int shift = 16 * part;
    classes.cr |= std::uint64_t{static_cast<std::uint16_t>(
                      _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))))} << shift;
    classes.lf |= std::uint64_t{static_cast<std::uint16_t>(
                      _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))))} << shift;
    classes.content |= std::uint64_t{static_cast<std::uint16_t>(~_mm_movemask_epi8(white))} << shift;
  }
  return classes;
}

[[gnu::target("avx2")]] inline ByteClasses ClassifyAvx2(const char* bytes) {
  ByteClasses classes;
  for (int part = 0; part < kMaskBytes / 32; ++part) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32 * part));
    const __m256i from_tab = _mm256_sub_epi8(v, _mm256_set1_epi8('\t'));
    const __m256i in_range = _mm256_cmpeq_epi8(_mm256_min_epu8(from_tab, _mm256_set1_epi8(4)), from_tab);
    const __m256i white = _mm256_or_si256(in_range, _mm256_cmpeq_epi8(v, _mm256_set1_epi8(' ')));
    const int shift = 32 * part;
    classes.cr |= std::uint64_t{static_cast<std::uint32_t>(
                      _mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\r'))))} << shift;
    classes.lf |= std::uint64_t{static_cast<std::uint32_t>(
                      _mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n'))))} << shift;
    classes.content |= std::uint64_t{static_cast<std::uint32_t>(~_mm256_movemask_epi8(white))} << shift;
  }
  return classes;
}

inline bool HasLzcnt() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  return __get_cpuid(0x80000001, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_LZCNT) != 0;
}

// With AVX2 the loop also uses the bit instructions that came with it.
inline bool ProcessorHasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                          __builtin_cpu_supports("bmi2") && HasLzcnt();
  return has;
}

#endif

// What the line loop needs from the processor, in one type per kind:
// sorting 64 bytes, and copying 64 bytes (two 32-byte moves with AVX2, where
// the compiler's memcpy made four 16-byte ones; stores are what a short line
// costs most).
struct PortableBytes {
  static ByteClasses Classify(const char* bytes) { return ClassifyPortable(bytes); }
  static void Copy64(char* to, const char* from) { std::memcpy(to, from, kMaskBytes); }
};

#if defined(__x86_64__)
struct Sse2Bytes {
  static ByteClasses Classify(const char* bytes) { return ClassifySse2(bytes); }
  static void Copy64(char* to, const char* from) { std::memcpy(to, from, kMaskBytes); }
};

struct Avx2Bytes {
  [[gnu::target("avx2")]] static ByteClasses Classify(const char* bytes) { return ClassifyAvx2(bytes); }
  [[gnu::target("avx2")]] static void Copy64(char* to, const char* from) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 32));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), low);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + 32), high);
  }
};
#endif

// Bit scans that never test for zero: std::countr_zero and std::bit_width
// do, and without the processor's own instructions for them (tzcnt, lzcnt)
// that test was a mispredicted branch on about every third line.
// The lowest set bit; 63 for none.
inline std::uint32_t LowestBit(std::uint64_t bits) {
  return static_cast<std::uint32_t>(__builtin_ctzll(bits | (std::uint64_t{1} << 63)));
}
// One past the highest set bit; `bits` must not be 0.
inline std::uint32_t BitWidthOfNonZero(std::uint64_t bits) {
  return static_cast<std::uint32_t>(64 - __builtin_clzll(bits | 1));
}

// The mask of the lowest `count` bits: none for 0 or less, all from 64 on.
inline std::uint64_t LowBits(std::int64_t count) {
  if (count <= 0) return 0;
  return count >= kMaskBytes ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
}
