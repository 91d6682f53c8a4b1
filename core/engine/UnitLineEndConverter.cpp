#include "engine/UnitLineEndConverter.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/WideningSink.h"

namespace {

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
  // Tab, vertical tab, form feed and space; LF, the one other unit from tab
  // to form feed, is never asked about.
  static bool IsBlankNotLineEnd(Unit value) { return static_cast<Unit>(value - '\t') < 4 || value == ' '; }
  static bool IsBlank(Unit value) { return !IsLineEnd(value) && IsBlankNotLineEnd(value); }
};

}  // namespace

UnitLineEndConverter::UnitLineEndConverter(UnitForm form, std::size_t block_size, std::size_t carry_memory)
    : form_(form),
      block_size_(std::clamp<std::size_t>(block_size, 1, LineEndConverter::kMaxBlockSize)),
      buffer_(MakeAlignedBuffer(kPartialRoom + block_size_)),
      carry_(carry_memory) {}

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

// One pass over the units: each is copied to the output as it comes, and a
// line end moves the output back to just past the line's last kept unit
// (dropping its trailing blanks) before it writes CR LF there. Only line
// ends branch; whether a unit is kept is a conditional move.
template <typename Units>
bool UnitLineEndConverter::ConvertLines(const char* begin, const char* end, ByteSink& out) {
  constexpr std::size_t kWidth = Units::kWidth;
  char* const out_begin = out.Reserve(MaxOutputPerBlock());
  char* at = out_begin;  // where the next unit goes
  char* kept = at;       // just past the last unit a line keeps
  bool after_cr = pending_cr_;
  std::int64_t lines = 0;
  for (const char* unit = begin; unit < end; unit += kWidth) {
    const auto value = Units::Value(unit);
    std::memcpy(at, unit, kWidth);
    if (Units::IsLineEnd(value)) [[unlikely]] {
      if (value == '\r' || !after_cr) {
        Units::Put(kept, '\r');
        Units::Put(kept + kWidth, '\n');
        kept += 2 * kWidth;
        ++lines;
      }
      at = kept;
      after_cr = value == '\r';
      continue;
    }
    after_cr = false;
    at += kWidth;
    // As a mask rather than a choice: the compiler branched on it, and
    // blanks among words are too irregular to predict.
    const std::uintptr_t keep = std::uintptr_t{0} - !Units::IsBlankNotLineEnd(value);
    kept = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(at) & keep) |
                                   (reinterpret_cast<std::uintptr_t>(kept) & ~keep));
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
    const std::size_t width = form_.width;
    char* const room = out.Reserve(2 * width);
    std::memset(room, 0, 2 * width);
    const std::size_t low_byte = form_.big_endian ? width - 1 : 0;
    room[low_byte] = '\r';
    room[width + low_byte] = '\n';
    out.Commit(2 * width);
    ++line_count_;
    line_open_ = false;
  }
  if (partial_ > 0 && out.Append(Block() - partial_, partial_)) partial_ = 0;
  return out.Failed() ? ConversionStatus::CannotWriteOutput : ConversionStatus::Converted;
}
