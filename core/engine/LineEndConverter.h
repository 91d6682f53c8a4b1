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
#include "engine/LoopKernel.h"
#include "engine/PieceRewrite.h"

class LineEndConverter {
 public:
  // 1 MiB blocks: smaller ones mean more hand-overs between the threads,
  // larger ones only add memory.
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

  // Which loops convert: the kernel chosen once for the process
  // (LoopKernel.h) and, per block, its line loop or its rewrite of whole
  // blocks, whichever suits the block. Tests and benchmarks may force a kernel
  // (narrowed to the widest this processor runs) and one of its algorithms
  // (a kernel without a rewrite always runs its line loop).
  enum class Algorithm { kChosen, kLineLoop, kRewrite };
  void UseKernel(LoopKernel kernel, Algorithm algorithm = Algorithm::kChosen);
  LoopKernel Kernel() const { return kernel_; }
  // Whether the last block converted went through the rewrite of whole blocks.
  bool LastBlockRewritten() const { return last_block_rewritten_; }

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
  // Why a carried blank run was lost, after CannotReadInput.
  Failure TakeFailure() { return carry_.TakeFailure(); }

  std::int64_t LineCount() const { return line_count_; }

 private:
  // The loops read whole 64-byte pieces and the one after, so they may read
  // up to 128 bytes past the block and write up to 64 past the output they keep.
  static constexpr std::size_t kSlack = 256;
  static constexpr std::size_t kReadPastBlock = 128;
  // With the rewrite by vector compress: blocks whose lines are longer than
  // this on average go to the line loop.
  static constexpr std::uint64_t kLongLine = 1024;

  // Resolves blanks carried from the last block against what follows them;
  // moves `begin` past a CR LF's LF that the last block's CR began.
  [[nodiscard]] ConversionStatus SettleCarry(const char*& begin, const char* end, ByteSink& out);
  // The line loop, built once for each way of sorting bytes.
  template <typename Bytes>
  bool ConvertLines(const char* begin, const char* end, ByteSink& out);
  bool ConvertLinesPortable(const char* begin, const char* end, ByteSink& out);
  using RewriteFunction = char* (*)(const char* in, std::size_t size, char* out, PieceRewriteCounts& counts);
#if defined(__x86_64__)
  bool ConvertLinesSse2(const char* begin, const char* end, ByteSink& out);
  [[gnu::target("avx2,bmi,bmi2,lzcnt,popcnt")]] bool ConvertLinesAvx2(const char* begin, const char* end,
                                                                       ByteSink& out);
#endif
  // Each kernel's loops: its line loop, and its rewrite of whole blocks (none
  // without AVX2).
  struct KernelLoops {
    bool (LineEndConverter::*line_loop)(const char* begin, const char* end, ByteSink& out);
    RewriteFunction rewrite;
  };
  static const KernelLoops& LoopsOf(LoopKernel kernel);
  bool ConvertBlockChosen(const char* begin, const char* end, ByteSink& out);
  bool RewriteBlock(const char* begin, const char* end, ByteSink& out, RewriteFunction rewrite);
  // The per-block choice: how this block suits the rewrite, from the last
  // block's line ends, or for the first block from a sample of its own.
  enum class BlockLoop : std::uint8_t { kUnknown, kLineLoop, kRewrite };
  BlockLoop LoopFor(const char* begin, const char* end);
  // Chooses the loop for the next block from what this one held.
  void ChooseNextLoop(std::size_t bytes, std::int64_t line_ends, std::int64_t lone_ends);

  std::size_t block_size_;
  std::uint32_t stretch_size_;  // a multiple of 64
  AlignedBuffer block_;
  BlankRunCarry carry_;
  std::unique_ptr<std::uint32_t[]> line_ends_;          // a stretch's line ends, with room to spare
  std::unique_ptr<std::uint64_t[]> piece_kept_;         // each piece's kept bytes
  std::unique_ptr<std::uint32_t[]> piece_kept_before_;  // for each piece: just past the last kept byte before it
  LoopKernel kernel_ = ResolvedLoopKernel().kernel;
  Algorithm algorithm_ = Algorithm::kChosen;
  BlockLoop next_loop_ = BlockLoop::kUnknown;
  bool last_block_rewritten_ = false;
  std::uint64_t block_offset_ = 0;  // where Block() starts in the input
  bool pending_cr_ = false;  // the last block ended in CR: an LF next belongs to it
  bool line_open_ = false;   // bytes of a line without its end have been read
  bool many_lines_ = false;  // the last stretch had more than one line end in 16 bytes
  std::int64_t line_count_ = 0;
};
