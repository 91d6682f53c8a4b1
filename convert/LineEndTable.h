#pragma once
// The first half of the line loop: finds, 64 bytes at a time, where every line
// of a stretch of the block ends once its trailing blanks are cut, and where
// the next line begins, and lists them in a table. Nothing here branches on
// the data: a piece's line ends are listed four at a time whether it holds
// none or three (the slots past the last are written and then overwritten),
// and a line's trimmed end is a bit scan of the content mask below its end.
// The second half (LineEndConverter) then walks the table, one line after
// another, in a loop whose length the processor predicts.
//
// Offsets count from the start of the block. A CR LF pair ends one line: its
// LF is never listed, and the next line begins after it.

#include <bit>
#include <cstddef>
#include <cstdint>

#include "LineEndMask.h"

struct LineEnd {
  std::uint32_t trimmed_end;  // content ends here (before the blanks), or earlier than the line's start
  std::uint32_t next_start;   // the next line begins here
};

// What one piece leaves to the next within a block.
struct LineEndScanState {
  std::uint64_t cr_before = 0;     // bit 0: the byte before the piece is a CR
  std::uint32_t content_end = 0;   // just past the last content byte seen so far
};

// Slots written past the last line end of a stretch.
inline constexpr std::size_t kLineEndTableSlack = 4;

using ClassifyFunction = ByteClasses (*)(const char*);

// Lists the line ends in [from, to) of the `size` bytes at `block` into
// `table`, returns how many. `from` is a multiple of 64; the pieces may read
// up to 64 bytes past `size` and never act on what they see there.
template <ClassifyFunction kClassify>
[[gnu::always_inline]] inline std::size_t FindLineEnds(const char* block, std::uint32_t from, std::uint32_t to,
                                                       std::uint32_t size, LineEndScanState& state,
                                                       LineEnd* table) {
  std::size_t count = 0;
  for (std::uint32_t at = from; at < to; at += kMaskBytes) {
    const char* const piece = block + at;
    const ByteClasses classes = kClassify(piece);
    const std::uint64_t valid = LowBits(std::int64_t{size} - at);
    const std::uint64_t cr = classes.cr & valid;
    const std::uint64_t lf = classes.lf & valid;
    const std::uint64_t content = classes.content & valid;
    // The byte after the piece, when it is an LF of this block.
    const std::uint64_t lf_after = static_cast<std::uint64_t>((at + kMaskBytes < size) & (piece[kMaskBytes] == '\n'));
    const std::uint64_t cr_before_lf = cr & ((lf >> 1) | (lf_after << 63));
    const std::uint64_t lf_after_cr = lf & ((cr << 1) | state.cr_before);
    state.cr_before = cr >> 63;
    std::uint64_t ends = (cr | lf) & ~lf_after_cr;

    const std::size_t found = static_cast<std::size_t>(std::popcount(ends));
    std::size_t slot = count;
    do {
      for (int i = 0; i < 4; ++i, ++slot) {
        const int bit = std::countr_zero(ends) & (kMaskBytes - 1);
        const std::uint64_t before = content & ((std::uint64_t{1} << bit) - 1);
        table[slot].trimmed_end = before != 0 ? at + static_cast<std::uint32_t>(std::bit_width(before))
                                              : state.content_end;
        table[slot].next_start = at + static_cast<std::uint32_t>(bit) + 1 +
                                 static_cast<std::uint32_t>((cr_before_lf >> bit) & 1);
        ends &= ends - 1;
      }
    } while (slot < count + found);
    count += found;
    if (content != 0) state.content_end = at + static_cast<std::uint32_t>(std::bit_width(content));
  }
  return count;
}
