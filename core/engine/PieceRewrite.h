#pragma once
// The line-end conversion of a whole block without a step per line, for
// processors with AVX2: each 64-byte piece is copied whole, or rewritten by
// shuffles of 8- or 4-byte groups that drop trailing blanks and turn each
// lone CR or LF into CR LF. Where lines are short (a log of empty lines) or
// nothing changes but a line here and there (files already in CR LF), this
// beats going line by line; where a piece holds two or three lines that
// change, the line loop wins. LineEndConverter chooses between them.

#include <cstddef>
#include <cstdint>

struct PieceRewriteCounts {
  std::int64_t line_ends = 0;  // lines ended in the block
  std::int64_t lone_ends = 0;  // of those, the ones that became CR LF (a lone CR or LF)
};

#if defined(__x86_64__)
// Converts the `size` (> 0) bytes at `in` into `out` and returns the end of
// what it wrote. Blanks at the end of the bytes are dropped as if a line end
// followed: the caller keeps them until it knows. A CR at the end is a lone
// CR. Reads up to 128 bytes past the end, which must be spaces, and writes up
// to 64 bytes past what it returns.
[[nodiscard, gnu::target("avx2,bmi,bmi2,popcnt")]] char* RewritePieces(const char* in, std::size_t size, char* out,
                                                            PieceRewriteCounts& counts);
#endif
