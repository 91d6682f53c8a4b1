#pragma once
// Whether blanks that reach the end of a 64-byte piece are trailing, for the
// rewrites of whole pieces (PieceRewrite, CompressRewriteLoop): the next
// piece's first byte that is no blank decides; where the next piece is all
// blanks, the first such byte further on, found once for the whole run
// (`known` remembers it, so a run of any length is scanned once).
//
// Built for any processor and always inlined, so that each loop gets it in
// its own instruction set and no file shares a wider build of it.

#include <cstdint>

#include "engine/BlankScan.h"

struct BlankRunEnd {
  const char* run_end = nullptr;  // the first byte past a long blank run, or the input's end
  bool ends_line = false;         // that byte is a line end, or the input ended
};

// `next_line_ends` and `next_blanks`: bit i set when byte i of the next
// piece, at `next_piece`, is a CR or LF, or a blank. Past the block's `end`
// there are only blanks, and the end counts as a line end.
[[gnu::always_inline]] inline bool LineEndFollows(std::uint64_t next_line_ends, std::uint64_t next_blanks,
                                                  const char* next_piece, const char* end, BlankRunEnd& known) {
  const std::uint64_t content = ~next_blanks;
  if (content != 0) [[likely]] {
    return (next_line_ends & content & (0 - content)) != 0;
  }
  if (known.run_end <= next_piece) {
    known.run_end = SkipBlanks(next_piece, end);
    known.ends_line = known.run_end >= end || *known.run_end == '\r' || *known.run_end == '\n';
  }
  return known.ends_line;
}
