#pragma once
// Runs a rewrite of a whole block (RewritePieces and the like) over a byte
// string, with the spaces it may read past the end, and says what it should
// give: the byte-at-a-time conversion, less the CR LF that an unfinished last
// line gets at the end of the input (the block's converter adds that, or the
// next block goes on with the line).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ByteAtATimeModel.h"
#include "engine/PieceRewrite.h"

struct BlockRewriteResult {
  std::string output;
  std::int64_t line_ends = 0;
  std::int64_t lone_ends = 0;  // line ends that were a lone CR or LF

  friend bool operator==(const BlockRewriteResult&, const BlockRewriteResult&) = default;
};

using BlockRewriteFunction = char* (*)(const char* in, std::size_t size, char* out, PieceRewriteCounts& counts);

// `input` must not be empty.
inline BlockRewriteResult RunBlockRewrite(BlockRewriteFunction rewrite, std::string_view input) {
  std::string in(input);
  in.append(128, ' ');
  std::vector<char> out(2 * input.size() + 256);
  PieceRewriteCounts counts;
  const char* const out_end = rewrite(in.data(), input.size(), out.data(), counts);
  return {std::string(out.data(), static_cast<std::size_t>(out_end - out.data())), counts.line_ends, counts.lone_ends};
}

inline BlockRewriteResult ExpectedBlockRewrite(std::string_view input) {
  const ModelResult model = ConvertByteAtATime(input);
  BlockRewriteResult expected{model.output, model.line_count, 0};
  if (!input.empty() && input.back() != '\r' && input.back() != '\n') {
    expected.output.resize(expected.output.size() - 2);
    --expected.line_ends;
  }
  for (std::size_t i = 0; i < input.size(); ++i) {
    const bool lone_cr = input[i] == '\r' && (i + 1 == input.size() || input[i + 1] != '\n');
    const bool lone_lf = input[i] == '\n' && (i == 0 || input[i - 1] != '\r');
    expected.lone_ends += lone_cr || lone_lf;
  }
  return expected;
}
