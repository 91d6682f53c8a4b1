#pragma once
// The line-end conversion, one block of input at a time: CR, LF and CR LF each
// end a line; each line loses its trailing blanks (tab, vertical tab, form feed,
// space) and is written followed by CR LF; every other byte, NUL included, is
// content and passes unchanged. Lines of any length cross block boundaries with
// memory bounded by the block size.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "system/AlignedBuffer.h"
#include "engine/BlankRunCarry.h"
#include "engine/ByteSink.h"
#include "engine/ConversionResult.h"
#include "engine/LineEndMask.h"
#include "engine/PieceRewrite.h"

class LineEndConverter {
 public:
  // 1 MiB blocks: on 1 GiB of source text 128 KiB blocks took about 10%
  // longer (more hand-overs between the threads), and larger ones only add memory.
  static constexpr std::size_t kDefaultBlockSize = std::size_t{1} << 20;
  static constexpr std::size_t kMaxBlockSize = std::size_t{1} << 30;  // the loop counts offsets in 32 bits
  static constexpr std::size_t kDefaultCarryMemory = std::size_t{64} << 10;
  // The loop makes two passes over each stretch of a block, small enough to
  // stay in the processor's first cache between them. Tests choose small
  // ones, so that stretch boundaries fall everywhere in short inputs.
  static constexpr std::size_t kDefaultStretchSize = std::size_t{16} << 10;

  explicit LineEndConverter(std::size_t block_size = kDefaultBlockSize,
                            std::size_t carry_memory = kDefaultCarryMemory,
                            std::size_t stretch_size = kDefaultStretchSize);

  // The input is a file that can be read again: `offset` is where the first
  // block starts in it. Long blank runs are then read again instead of kept.
  void RereadFrom(int fd, std::uint64_t offset);

  // Which loop converts: the widest this processor has (with AVX2, the line
  // loop or the rewrite of whole pieces, whichever suits the last block; the
  // rewrite by vector compress in place of the latter with AVX-512 VBMI2), or,
  // for tests, one of them always: the rewrite of whole pieces (AVX2 only;
  // the widest line loop without it), the rewrite by vector compress (AVX-512
  // VBMI2 only; the rewrite of whole pieces without it), or the line loops kept
  // for processors without AVX2 (SSE2) or not x86-64 (plain C++).
  enum class Loop { kWidest, kPieceRewrite, kSse2, kPlain, kCompressRewrite };
  void UseLoop(Loop loop) { loop_ = loop; }

  // Where to put the next block of input: room for BlockSize() bytes.
  char* Block() { return block_.get(); }
  std::size_t BlockSize() const { return block_size_; }
  // The most output one block can give: Reserve asks a sink for this much.
  std::size_t MaxOutputPerBlock() const { return 2 * block_size_ + kSlack; }

  // Converts the first `size` (> 0) bytes of Block(). Converted, or
  // CannotWriteOutput, or CannotReadInput when a carried blank run was lost.
  [[nodiscard]] ConversionStatus ConvertBlock(std::size_t size, ByteSink& out);
  // The input has ended: closes an unfinished last line.
  [[nodiscard]] ConversionStatus Finish(ByteSink& out);

  std::int64_t LineCount() const { return line_count_; }

 private:
  // The loops read whole 64-byte pieces and the one after, so they may read
  // up to 128 bytes past the block and write up to 64 past the output they keep.
  static constexpr std::size_t kSlack = 256;
  static constexpr std::size_t kReadPastBlock = 128;
  // With the rewrite by vector compress: lines longer than this on average
  // go to the line loop.
  static constexpr std::uint64_t kLongLine = 1024;

  // Resolves blanks carried from the last block against what follows them;
  // moves `begin` past a CR LF's LF that the last block's CR began.
  [[nodiscard]] ConversionStatus SettleCarry(const char*& begin, const char* end, ByteSink& out);
  // The loop, built once for each way of sorting bytes.
  template <typename Bytes>
  bool ConvertLines(const char* begin, const char* end, ByteSink& out);
  bool ConvertLinesChosen(const char* begin, const char* end, ByteSink& out);
#if defined(__x86_64__)
  [[gnu::target("avx2,bmi,bmi2,lzcnt,popcnt")]] bool ConvertLinesAvx2(const char* begin, const char* end, ByteSink& out);
  using RewriteFunction = char* (*)(const char* in, std::size_t size, char* out, PieceRewriteCounts& counts);
  bool RewriteBlock(const char* begin, const char* end, ByteSink& out, RewriteFunction rewrite);
#endif
  // Chooses the loop for the next block from what this one held.
  void ChooseNextLoop(std::size_t bytes, std::int64_t line_ends, std::int64_t lone_ends);

  std::size_t block_size_;
  std::uint32_t stretch_size_;  // a multiple of 64
  AlignedBuffer block_;
  BlankRunCarry carry_;
  std::unique_ptr<std::uint32_t[]> line_ends_;          // a stretch's line ends, with room to spare
  std::unique_ptr<std::uint64_t[]> piece_kept_;         // each piece's kept bytes
  std::unique_ptr<std::uint32_t[]> piece_kept_before_;  // for each piece: just past the last kept byte before it
  Loop loop_ = Loop::kWidest;
  std::uint64_t block_offset_ = 0;  // where Block() starts in the input
  bool pending_cr_ = false;  // the last block ended in CR: an LF next belongs to it
  bool line_open_ = false;   // bytes of a line without its end have been read
  bool many_lines_ = false;  // the last stretch had more than one line end in 16 bytes
  bool rewrite_pieces_ = false;  // the next block suits the rewrite of whole pieces better
  std::int64_t line_count_ = 0;
};
