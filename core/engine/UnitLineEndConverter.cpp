#include "engine/UnitLineEndConverter.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/Blanks.h"
#include "engine/WideningSink.h"

namespace {

// Which of eight units are line ends (CR, LF) and which blanks: bit i for
// unit i.
struct EightUnits {
  unsigned ends = 0;
  unsigned blanks = 0;
};

#if defined(__SSE2__)
// The lanes set in any of `masks`.
template <typename... Masks>
__m128i AnyOf(__m128i first, Masks... rest) {
  ((first = _mm_or_si128(first, rest)), ...);
  return first;
}
#endif

// Reads and writes the units of one form. A unit's value is its bytes taken
// in the file's byte order; a unit that passes unchanged is copied as bytes.
template <typename Unit, bool kBigEndian>
struct UnitsOf {
  static constexpr std::size_t kWidth = sizeof(Unit);
  static constexpr bool kSwap = kBigEndian != (std::endian::native == std::endian::big);

  static Unit Swapped(Unit unit) {
    if constexpr (kWidth == 2) return __builtin_bswap16(unit);
    return __builtin_bswap32(unit);
  }
  static Unit Value(const char* at) {
    Unit raw;
    std::memcpy(&raw, at, kWidth);
    return kSwap ? Swapped(raw) : raw;
  }
  static void Put(char* at, Unit value) {
    const Unit raw = kSwap ? Swapped(value) : value;
    std::memcpy(at, &raw, kWidth);
  }
  static bool IsLineEnd(Unit value) { return value == '\n' || value == '\r'; }
  // A blank (Blanks.h), or LF, the one other unit from tab to form feed,
  // which is never asked about.
  static bool IsBlankNotLineEnd(Unit value) {
    return static_cast<Unit>(value - kFirstLowBlank) <= kLastLowBlank - kFirstLowBlank || value == kHighBlank;
  }
  static bool IsBlank(Unit value) { return !IsLineEnd(value) && IsBlankNotLineEnd(value); }

  static EightUnits Classify8(const char* units) {
#if defined(__SSE2__)
    // Equal units have equal bytes: compared as stored, no unit is swapped.
    if constexpr (kWidth == 2) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
      const auto is = [&](Unit value) { return _mm_cmpeq_epi16(v, _mm_set1_epi16(static_cast<short>(Raw(value)))); };
      const __m128i ends = _mm_or_si128(is('\n'), is('\r'));
      const __m128i blanks = WithBlanks([&](auto... blank) { return AnyOf(is(blank)...); });
      const auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(ends, blanks)));
      return {mask & 0xFF, mask >> 8};
    } else {
      const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
      const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + 16));
      const auto is = [](__m128i v, Unit value) { return _mm_cmpeq_epi32(v, _mm_set1_epi32(static_cast<int>(Raw(value)))); };
      const auto ends = [&](__m128i v) { return _mm_or_si128(is(v, '\n'), is(v, '\r')); };
      const auto blanks = [&](__m128i v) { return WithBlanks([&](auto... blank) { return AnyOf(is(v, blank)...); }); };
      const __m128i both = _mm_packs_epi16(_mm_packs_epi32(ends(low), ends(high)),
                                           _mm_packs_epi32(blanks(low), blanks(high)));
      const auto mask = static_cast<unsigned>(_mm_movemask_epi8(both));
      return {mask & 0xFF, mask >> 8};
    }
#else
    EightUnits classes;
    for (unsigned i = 0; i < 8; ++i) {
      const Unit value = Value(units + i * kWidth);
      classes.ends |= unsigned{IsLineEnd(value)} << i;
      classes.blanks |= unsigned{IsBlank(value)} << i;
    }
    return classes;
#endif
  }

 private:
  static Unit Raw(Unit value) { return kSwap ? Swapped(value) : value; }
};

// Just past the last unit of `kept_units` (bit i: unit i), counted in bytes
// from the unit `first` stands at; `otherwise` when there is none.
template <std::size_t kWidth>
char* PastLastKept(unsigned kept_units, unsigned first, char* first_at, char* otherwise) {
  return kept_units != 0 ? first_at + (std::bit_width(kept_units) - first) * kWidth : otherwise;
}

}  // namespace

UnitLineEndConverter::UnitLineEndConverter(UnitForm form, std::size_t block_size, std::size_t carry_memory)
    : form_(form),
      block_size_(std::clamp<std::size_t>(block_size, 1, LineEndConverter::kMaxBlockSize)),
      buffer_(MakeAlignedBuffer(kPartialRoom + block_size_ + kReadPastBlock)),
      carry_(carry_memory) {
  // The loop may copy up to a piece of units past the block's end (and drop
  // them): zeroed, so that nothing it could ever read is undefined.
  std::memset(buffer_.get(), 0, kPartialRoom + block_size_ + kReadPastBlock);
}

ConversionStatus UnitLineEndConverter::ConvertBlock(std::size_t size, ByteSink& out) {
  const char* const begin = Block() - partial_;
  const std::size_t bytes = partial_ + size;
  const char* const end = begin + bytes / form_.width * form_.width;
  ConversionStatus status = ConversionStatus::Converted;
  if (begin < end) {
    if (form_.width == 2) {
      status = form_.big_endian ? ConvertUnits<UnitsOf<std::uint16_t, true>>(begin, end, out)
                                : ConvertUnits<UnitsOf<std::uint16_t, false>>(begin, end, out);
    } else {
      status = form_.big_endian ? ConvertUnits<UnitsOf<std::uint32_t, true>>(begin, end, out)
                                : ConvertUnits<UnitsOf<std::uint32_t, false>>(begin, end, out);
    }
  }
  // The start of a unit that the next block finishes goes in front of it.
  partial_ = bytes % form_.width;
  std::memmove(Block() - partial_, end, partial_);
  return status;
}

template <typename Units>
ConversionStatus UnitLineEndConverter::ConvertUnits(const char* begin, const char* end, ByteSink& out) {
  line_open_ = !Units::IsLineEnd(Units::Value(end - Units::kWidth));
  ConversionStatus status = SettleCarry<Units>(begin, end, out);
  if (status == ConversionStatus::Converted && begin < end && !ConvertLines<Units>(begin, end, out)) {
    status = out.Failed() ? ConversionStatus::CannotWriteOutput : ConversionStatus::CannotReadInput;
  }
  return status;
}

// Resolves blanks carried from the last block against what follows them.
template <typename Units>
ConversionStatus UnitLineEndConverter::SettleCarry(const char*& begin, const char* end, ByteSink& out) {
  if (carry_.Empty()) return ConversionStatus::Converted;
  const char* next = begin;
  while (next < end && Units::IsBlank(Units::Value(next))) next += Units::kWidth;
  if (next == end) {
    // Still blanks to the end of this block: what follows decides.
    const bool kept = CarryBlanks<Units>(begin, end);
    begin = end;
    return kept ? ConversionStatus::Converted : ConversionStatus::CannotReadInput;
  }
  if (Units::IsLineEnd(Units::Value(next))) {
    carry_.Clear();  // trailing: the line end comes next
    return ConversionStatus::Converted;
  }
  WideningSink wide(out, form_);  // inside the line: it keeps them
  return carry_.EmitTo(wide);
}

// One pass over the units, eight at a time: each piece of eight is copied
// to the output whole, and a line end moves the output back to just past the
// line's last kept unit (dropping its trailing blanks), writes CR LF there
// and copies the rest of the piece after it. Where the last kept unit is
// comes from a bit scan of the piece's kept units; only line ends branch.
// The units after the last whole piece go one at a time. (What this was
// measured against: docs/performance.md, "Text in 16- and 32-bit units".)
template <typename Units>
bool UnitLineEndConverter::ConvertLines(const char* begin, const char* end, ByteSink& out) {
  constexpr std::size_t kWidth = Units::kWidth;
  constexpr std::size_t kPiece = 8 * kWidth;
  char* const out_begin = out.Reserve(MaxOutputPerBlock());
  char* at = out_begin;  // where the next unit goes
  char* kept = at;       // just past the last unit a line keeps
  bool after_cr = pending_cr_;
  std::int64_t lines = 0;
  const auto end_line = [&](const char* unit, bool follows_line_end) {
    const auto value = Units::Value(unit);
    // The LF of a CR LF pair has been written with its CR.
    if (value == '\r' || !after_cr || !follows_line_end) {
      Units::Put(kept, '\r');
      Units::Put(kept + kWidth, '\n');
      kept += 2 * kWidth;
      ++lines;
    }
    at = kept;
    after_cr = value == '\r';
  };
  const char* unit = begin;
  for (; static_cast<std::size_t>(end - unit) >= kPiece; unit += kPiece) {
    const EightUnits classes = Units::Classify8(unit);
    const unsigned kept_units = ~classes.blanks & ~classes.ends & 0xFF;
    std::memcpy(at, unit, kPiece);
    unsigned first = 0;  // the first unit of the piece not yet settled
    for (unsigned ends = classes.ends; ends != 0; ends &= ends - 1) {
      const auto line_end = static_cast<unsigned>(std::countr_zero(ends));
      kept = PastLastKept<kWidth>(kept_units & ((1u << line_end) - 1) & ~((1u << first) - 1), first, at, kept);
      end_line(unit + line_end * kWidth, line_end == first);
      first = line_end + 1;
      // The rest of the piece, to its new place (the block's slack covers reading past the piece).
      std::memcpy(at, unit + first * kWidth, kPiece);
    }
    kept = PastLastKept<kWidth>(kept_units & ~((1u << first) - 1), first, at, kept);
    at += (8 - first) * kWidth;
    after_cr = after_cr && first == 8;
  }
  for (; unit < end; unit += kWidth) {
    const auto value = Units::Value(unit);
    std::memcpy(at, unit, kWidth);
    if (Units::IsLineEnd(value)) {
      end_line(unit, true);
      continue;
    }
    after_cr = false;
    at += kWidth;
    kept = Units::IsBlankNotLineEnd(value) ? kept : at;
  }
  pending_cr_ = after_cr;
  line_count_ += lines;
  out.Commit(static_cast<std::size_t>(kept - out_begin));
  // The blanks after the last kept unit were left out: what follows decides.
  return CarryBlanks<Units>(kept, at) && !out.Failed();
}

template <typename Units>
bool UnitLineEndConverter::CarryBlanks(const char* begin, const char* end) {
  char narrow[4096];
  while (begin < end) {
    const std::size_t count = std::min(sizeof narrow, static_cast<std::size_t>(end - begin) / Units::kWidth);
    for (std::size_t i = 0; i < count; ++i, begin += Units::kWidth) {
      narrow[i] = static_cast<char>(Units::Value(begin));
    }
    // Never read again from the input (see the header): the offset is unused.
    if (!carry_.Append(narrow, count, 0)) return false;
  }
  return true;
}

ConversionStatus UnitLineEndConverter::Finish(ByteSink& out) {
  carry_.Clear();  // the last line's trailing blanks
  if (line_open_) {
    WideningSink wide(out, form_);
    static_cast<void>(wide.Append("\r\n", 2));  // a failure shows in out.Failed()
    ++line_count_;
    line_open_ = false;
  }
  if (partial_ > 0 && out.Append(Block() - partial_, partial_)) partial_ = 0;
  return out.Failed() ? ConversionStatus::CannotWriteOutput : ConversionStatus::Converted;
}
