/*
 * Checks text for finished CR LF form without converting it, in whatever pieces it arrives. Feed
 * takes 64 bytes at a time through bit masks and the rest singly through FeedByte; both apply the
 * same rules and carry the same state, so a line end may be split between chunks or calls. A false
 * from Feed is final: the state is not brought up to date then, and Finish has no meaning after
 * it.
 */
#include "ByteFormScan.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::size_t kChunk = 64;

struct Masks {
  std::uint64_t cr = 0, lf = 0, blank = 0;  // bit i: byte i is one
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

#if defined(__SSE2__)
Masks Classify(const char* bytes) {
  Masks masks;
  for (std::size_t part = 0; part < kChunk; part += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + part));
    const auto bits = [&](__m128i hit) {
      return static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(hit))) << part;
    };
    // Tab, vertical tab and form feed are 09, 0B and 0C; LF (0A) between
    // them is told apart by its own mask.
    const __m128i lf = _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'));
    const __m128i from_tab = _mm_sub_epi8(v, _mm_set1_epi8('\t'));
    // The subtraction wraps, so only bytes 9 to 12 land on 0 to 3 and survive the minimum
    // unchanged: form feed gives 3, a space 23, NUL 247.
    const __m128i tab_to_ff = _mm_cmpeq_epi8(_mm_min_epu8(from_tab, _mm_set1_epi8(3)), from_tab);
    const __m128i blank = _mm_or_si128(_mm_andnot_si128(lf, tab_to_ff), _mm_cmpeq_epi8(v, _mm_set1_epi8(' ')));
    masks.cr |= bits(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')));
    masks.lf |= bits(lf);
    masks.blank |= bits(blank);
  }
  return masks;
}
#else
Masks Classify(const char* bytes) {
  Masks masks;
  for (std::size_t i = 0; i < kChunk; ++i) {
    masks.cr |= std::uint64_t{bytes[i] == '\r'} << i;
    masks.lf |= std::uint64_t{bytes[i] == '\n'} << i;
    masks.blank |= std::uint64_t{IsBlank(bytes[i])} << i;
  }
  return masks;
}
#endif

}  // namespace

bool ByteFormScan::FeedByte(char c) {
  const bool cr = c == '\r';
  const bool lf = c == '\n';
  // One comparison catches both a CR without its LF and an LF without its CR.
  if (cr_before_ != lf || (blank_before_ && cr)) return false;
  cr_before_ = cr;
  blank_before_ = IsBlank(c);
  last_was_lf_ = lf;
  return true;
}

bool ByteFormScan::Feed(const char* data, std::size_t size) {
  if (size == 0) return true;
  empty_ = false;
  std::size_t i = 0;
  for (; i + kChunk <= size; i += kChunk) {
    const Masks m = Classify(data + i);
    // Shifted up by one, the CRs (and the one carried in) must be exactly the LFs.
    if (((m.cr << 1) | std::uint64_t{cr_before_}) != m.lf) return false;
    // In "a \r\n" the blank is bit 1; shifted to bit 2 it meets the CR there.
    if ((((m.blank << 1) | std::uint64_t{blank_before_}) & m.cr) != 0) return false;
    // Bit 63 falls out of the shift above, so it is carried into the next chunk.
    cr_before_ = (m.cr >> 63) != 0;
    blank_before_ = (m.blank >> 63) != 0;
    last_was_lf_ = (m.lf >> 63) != 0;
  }
  for (; i < size; ++i) {
    if (!FeedByte(data[i])) return false;
  }
  return true;
}
