/*
 * Checks text in 64-byte chunks with bit masks, then the bytes left over one at a time. Both paths
 * hand on the same flags about the last byte, so a text may be cut into Feed calls anywhere. Once
 * Feed has returned false the flags are out of date, and Finish tells nothing.
 */
#include "engine/ByteFormScan.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/BlankScan.h"
#include "engine/ByteOrderMark.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::size_t kChunk = 64;

struct Masks {
  std::uint64_t cr = 0, lf = 0, blank = 0;  // bit i: byte i is one
};

#if defined(__SSE2__)
std::uint64_t BytesEqual(const char* bytes, char c) {
  std::uint64_t mask = 0;
  for (std::size_t part = 0; part < kChunk; part += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + part));
    const auto bits = static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(c))));
    mask |= std::uint64_t{bits} << part;
  }
  return mask;
}
#else
std::uint64_t BytesEqual(const char* bytes, char c) {
  std::uint64_t mask = 0;
  for (std::size_t i = 0; i < kChunk; ++i) mask |= std::uint64_t{bytes[i] == c} << i;
  return mask;
}
#endif

// The blanks as the converters see them (BlankMask16), and the two line-end bytes.
Masks Classify(const char* bytes) {
  Masks masks;
  masks.cr = BytesEqual(bytes, '\r');
  masks.lf = BytesEqual(bytes, '\n');
  for (std::size_t part = 0; part < kChunk; part += 16) {
    masks.blank |= std::uint64_t{BlankMask16(bytes + part)} << part;
  }
  return masks;
}

}  // namespace

bool ByteFormScan::FeedByte(char c) {
  const bool cr = c == '\r';
  const bool lf = c == '\n';
  // The inequality catches both faults: an LF with no CR before it, and a CR followed by anything
  // but LF, a second CR included.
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
    if ((((m.blank << 1) | std::uint64_t{blank_before_}) & m.cr) != 0) return false;
    // The shift by one drops bit 63, so a CR at byte 63 is carried into bit 0 of the next chunk,
    // where the LF must stand.
    cr_before_ = (m.cr >> 63) != 0;
    blank_before_ = (m.blank >> 63) != 0;
    last_was_lf_ = (m.lf >> 63) != 0;
  }
  for (; i < size; ++i) {
    if (!FeedByte(data[i])) return false;
  }
  return true;
}

bool StartsWithUnitMark(const char* bytes, std::size_t size) {
  // With `ended` true there is always an answer: a text of FF alone counts as bytes.
  const std::optional<UnitForm> form = UnitFormFromMark(std::string_view(bytes, size), true);
  return form.has_value() && !form->InBytes();
}
