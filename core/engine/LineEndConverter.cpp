#include "engine/LineEndConverter.h"

#include <algorithm>
#include <cstring>

#include "engine/BlankScan.h"
#include "engine/CompressRewrite.h"
#include "engine/PieceRewrite.h"

namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

struct ListedStretch {
  std::uint32_t line_ends = 0;     // how many line ends were listed
  std::uint32_t after_unkept = 0;  // of those, how many follow a byte that is not kept (if counted)
  std::uint32_t kept_end = 0;      // just past the last kept byte seen so far
};

// The first pass over the pieces from `at` to `end`: each piece's kept bytes,
// where the kept bytes before it end, and the list of its line ends. Built
// once for each way of listing, so that each loop holds only what it needs
// (with the choices as variables the compiler runs out of registers).
template <typename Bytes, int kAlwaysListed, bool kCountAfterUnkept>
[[gnu::always_inline]] inline ListedStretch ListLineEnds(const char* begin, std::uint32_t at, std::uint32_t end,
                                                         std::uint32_t kept_end, std::uint32_t* line_ends,
                                                         std::uint64_t* kept, std::uint32_t* kept_before) {
  ListedStretch listed;
  for (std::uint32_t piece = 0; at < end; at += kMaskBytes, ++piece) {
    const ByteClasses classes = Bytes::Classify(begin + at);
    kept[piece] = classes.kept;
    kept_before[piece] = kept_end;
    kept_end = classes.kept != 0 ? at + Bytes::BitWidthOfNonZero(classes.kept) : kept_end;
    if (classes.ends != 0) {
      listed.line_ends += ListBits<Bytes, kAlwaysListed>(classes.ends, at, line_ends + listed.line_ends);
      if constexpr (kCountAfterUnkept) {
        listed.after_unkept += static_cast<std::uint32_t>(__builtin_popcountll(classes.ends & ~(classes.kept << 1)));
      }
    }
  }
  listed.kept_end = kept_end;
  return listed;
}

}  // namespace

LineEndConverter::LineEndConverter(std::size_t block_size, std::size_t carry_memory, std::size_t stretch_size)
    : block_size_(std::clamp<std::size_t>(block_size, 1, kMaxBlockSize)),
      stretch_size_(static_cast<std::uint32_t>(
          std::clamp<std::size_t>(stretch_size, kMaskBytes, kDefaultBlockSize) / kMaskBytes * kMaskBytes)),
      block_(MakeAlignedBuffer(block_size_ + kSlack)),
      carry_(carry_memory),
      line_ends_(new std::uint32_t[stretch_size_ + kMaskBytes]),
      piece_kept_(new std::uint64_t[stretch_size_ / kMaskBytes]),
      piece_kept_before_(new std::uint32_t[stretch_size_ / kMaskBytes]) {
  // The loops look up to 128 bytes past the bytes read (ConvertBlock fills
  // those); zeroed, so that nothing they could ever see is undefined.
  std::memset(block_.get(), 0, block_size_ + kSlack);
}

void LineEndConverter::RereadFrom(int fd, std::uint64_t offset) {
  carry_.RereadFrom(fd);
  block_offset_ = offset;
}

ConversionStatus LineEndConverter::ConvertBlock(std::size_t size, ByteSink& out) {
  const char* begin = block_.get();
  const char* const end = begin + size;
  // The loops read whole 64-byte pieces and the piece after each (for the LF
  // of a CR LF pair, and whether blanks are trailing), so up to 128 bytes past
  // the block's end. Spaces there are neither content nor a line end: they
  // change nothing, so the last piece needs no mask of its valid bytes and
  // the byte after it is never an LF.
  std::memset(block_.get() + size, ' ', kReadPastBlock);
  ConversionStatus status = SettleCarry(begin, end, out);
  if (status == ConversionStatus::Converted && begin < end && !ConvertBlockChosen(begin, end, out)) {
    status = out.Failed() ? ConversionStatus::CannotWriteOutput : ConversionStatus::CannotReadInput;
  }
  block_offset_ += size;
  return status;
}

ConversionStatus LineEndConverter::SettleCarry(const char*& begin, const char* end, ByteSink& out) {
  if (pending_cr_) {
    pending_cr_ = false;
    if (*begin == '\n') ++begin;
  }
  if (carry_.Empty()) return ConversionStatus::Converted;
  const char* const next = SkipBlanks(begin, end);
  if (next == end) {
    // Still blanks to the end of this block: what follows decides.
    const bool kept = carry_.Append(begin, end - begin, block_offset_ + (begin - block_.get()));
    begin = end;
    return kept ? ConversionStatus::Converted : ConversionStatus::CannotReadInput;
  }
  if (IsLineEnd(*next)) {
    carry_.Clear();  // trailing: the line end comes next
    return ConversionStatus::Converted;
  }
  return carry_.EmitTo(out);  // inside the line: it keeps them
}

// The loop over the bytes, in two passes over each stretch of the block.
// Pass 1 sorts each 64-byte piece into a mask of line ends and a mask of
// kept bytes (see LineEndMask.h), and lists the places of the line ends.
// Pass 2 then goes down that list, one line at a time: the line's trimmed
// end is a bit scan of the kept mask below its line end (or, with none
// there, the last kept byte of an earlier piece), its bytes go out as one
// 64-byte over-copy (more only for longer lines), and CR LF goes after them.
// So the only branches on the data are rare ones (a line over 64 bytes, a
// piece with more line ends than the list always takes); how many lines a
// piece holds, which the one-pass loop before this branched on, costs no
// missed prediction. Against that loop it was faster on short and mixed
// lines and as fast elsewhere: docs/performance.md, "The line loop".
template <typename Bytes>
[[gnu::always_inline]] inline bool LineEndConverter::ConvertLines(const char* begin, const char* end,
                                                                  ByteSink& out) {
  char* const out_begin = out.Reserve(MaxOutputPerBlock());
  const auto size = static_cast<std::uint32_t>(end - begin);
  std::uint32_t line = 0;      // start of the line not yet written
  char* line_out = out_begin;  // where the byte at `line` goes
  std::uint32_t kept_end = 0;  // just past the last kept byte seen so far
  std::int64_t lines = 0;      // a local: the compiler keeps it in a register
  std::uint32_t* const line_ends = line_ends_.get();
  std::uint64_t* const kept = piece_kept_.get();
  std::uint32_t* const kept_before = piece_kept_before_.get();
  for (std::uint32_t stretch = 0; stretch < size; stretch += stretch_size_) {
    const std::uint32_t stretch_end = std::min(size, stretch + stretch_size_);
    // The first stretch of a block tells which loop suits the next block:
    // how many of its line ends follow a byte that is not kept (mostly the LF
    // of a CR LF). Only the first is counted: counting costs time in every stretch.
    const bool sample = Bytes::kCountsCrLf && stretch == 0;
    const ListedStretch listed =
        sample ? (many_lines_ ? ListLineEnds<Bytes, 8, true>(begin, stretch, stretch_end, kept_end, line_ends, kept, kept_before)
                              : ListLineEnds<Bytes, 4, true>(begin, stretch, stretch_end, kept_end, line_ends, kept, kept_before))
               : (many_lines_ ? ListLineEnds<Bytes, 8, false>(begin, stretch, stretch_end, kept_end, line_ends, kept, kept_before)
                              : ListLineEnds<Bytes, 4, false>(begin, stretch, stretch_end, kept_end, line_ends, kept, kept_before));
    const std::uint32_t count = listed.line_ends;
    kept_end = listed.kept_end;
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint32_t line_end = line_ends[i];
      const std::uint32_t piece = (line_end - stretch) / kMaskBytes;
      const std::uint64_t below = kept[piece] & ((std::uint64_t{1} << (line_end % kMaskBytes)) - 1);
      const std::uint32_t trimmed = below != 0
                                        ? (line_end & ~std::uint32_t{kMaskBytes - 1}) + Bytes::BitWidthOfNonZero(below)
                                        : kept_before[piece];
      const std::uint32_t length = trimmed - line;  // >= 0: the line end before is kept
      Bytes::Copy64(line_out, begin + line);
      for (std::uint32_t copied = kMaskBytes; copied < length; copied += kMaskBytes) {
        Bytes::Copy64(line_out + copied, begin + line + copied);
      }
      // Two bytes in the middle of the output, not a string: no NUL belongs after them.
      std::memcpy(line_out + length, "\r\n", 2);  // NOLINT(bugprone-not-null-terminated-result)
      line_out += length + 2;
      line = line_end + 1;
    }
    lines += count;
    if (sample) ChooseNextLoop(stretch_end - stretch, count, count - listed.after_unkept);
    many_lines_ = count > (stretch_end - stretch) / 16;
    // The line that goes on past the stretch: its bytes up to its last kept
    // byte go out now, while they are in the cache, and its trailing blanks
    // when what follows tells. (Copied only at the block's end, a long line
    // would be read twice from memory.)
    for (std::uint32_t copied = 0; copied < kept_end - line; copied += kMaskBytes) {
      Bytes::Copy64(line_out + copied, begin + line + copied);
    }
    line_out += kept_end - line;
    line = kept_end;
  }
  line_count_ += lines;
  pending_cr_ = end[-1] == '\r';
  line_open_ = !IsLineEnd(end[-1]);
  out.Commit(static_cast<std::size_t>(line_out - out_begin));
  const std::uint64_t kept_offset = block_offset_ + static_cast<std::uint64_t>(begin + kept_end - block_.get());
  return carry_.Append(begin + kept_end, size - kept_end, kept_offset) && !out.Failed();
}

bool LineEndConverter::ConvertLinesPortable(const char* begin, const char* end, ByteSink& out) {
  return ConvertLines<PortableBytes>(begin, end, out);
}

#if defined(__x86_64__)
bool LineEndConverter::ConvertLinesSse2(const char* begin, const char* end, ByteSink& out) {
  return ConvertLines<Sse2Bytes>(begin, end, out);
}

bool LineEndConverter::ConvertLinesAvx2(const char* begin, const char* end, ByteSink& out) {
  return ConvertLines<Avx2Bytes>(begin, end, out);
}
#endif

const LineEndConverter::KernelLoops& LineEndConverter::LoopsOf(LoopKernel kernel) {
#if defined(__x86_64__)
  static const KernelLoops kLoops[] = {
      {&LineEndConverter::ConvertLinesPortable, nullptr},
      {&LineEndConverter::ConvertLinesSse2, nullptr},
      {&LineEndConverter::ConvertLinesAvx2, RewritePieces},
      {&LineEndConverter::ConvertLinesAvx2, RewriteByCompress},
  };
  return kLoops[static_cast<int>(kernel)];
#else
  static const KernelLoops kPortable = {&LineEndConverter::ConvertLinesPortable, nullptr};
  (void)kernel;
  return kPortable;
#endif
}

void LineEndConverter::UseKernel(LoopKernel kernel, Algorithm algorithm) {
  kernel_ = WidestRunnable(kernel);
  algorithm_ = algorithm;
  next_loop_ = BlockLoop::kUnknown;
}

bool LineEndConverter::ConvertBlockChosen(const char* begin, const char* end, ByteSink& out) {
  const KernelLoops& loops = LoopsOf(kernel_);
  last_block_rewritten_ = loops.rewrite != nullptr && LoopFor(begin, end) == BlockLoop::kRewrite;
  if (last_block_rewritten_) return RewriteBlock(begin, end, out, loops.rewrite);
  return (this->*loops.line_loop)(begin, end, out);
}

namespace {

// The line ends in the first 16 KiB of a block, and how many of them follow
// a byte that is not kept (mostly the LF of a CR LF): what ChooseNextLoop
// needs, counted as the AVX2 line loop counts them. Only kernels with AVX2
// have a rewrite to choose.
struct LineEndSample {
  std::size_t bytes = 0;
  std::int64_t line_ends = 0;
  std::int64_t lone_ends = 0;
};
#if defined(__x86_64__)
[[gnu::target("avx2,bmi,bmi2,lzcnt,popcnt")]] LineEndSample SampleLineEnds(const char* begin, const char* end) {
  constexpr std::size_t kSampleBytes = std::size_t{16} << 10;
  LineEndSample sample;
  sample.bytes = std::min<std::size_t>(kSampleBytes, static_cast<std::size_t>(end - begin));
  for (std::size_t at = 0; at < sample.bytes; at += kMaskBytes) {
    // Past the block's end there are spaces: neither kept nor line ends.
    const ByteClasses classes = ClassifyAvx2(begin + at);
    sample.line_ends += __builtin_popcountll(classes.ends);
    sample.lone_ends += __builtin_popcountll(classes.ends & (classes.kept << 1));
  }
  return sample;
}
#endif

}  // namespace

LineEndConverter::BlockLoop LineEndConverter::LoopFor(const char* begin, const char* end) {
  if (algorithm_ == Algorithm::kLineLoop) return BlockLoop::kLineLoop;
  if (algorithm_ == Algorithm::kRewrite) return BlockLoop::kRewrite;
#if defined(__x86_64__)
  if (next_loop_ == BlockLoop::kUnknown) {
    // The first block: a small file is converted by its own choice too.
    const LineEndSample sample = SampleLineEnds(begin, end);
    next_loop_ = BlockLoop::kLineLoop;
    ChooseNextLoop(sample.bytes, sample.line_ends, sample.lone_ends);
  }
#else
  (void)begin, (void)end;
#endif
  return next_loop_;
}

bool LineEndConverter::RewriteBlock(const char* begin, const char* end, ByteSink& out, RewriteFunction rewrite) {
  char* const out_begin = out.Reserve(MaxOutputPerBlock());
  const auto size = static_cast<std::size_t>(end - begin);
  PieceRewriteCounts counts;
  out.Commit(static_cast<std::size_t>(rewrite(begin, size, out_begin, counts) - out_begin));
  line_count_ += counts.line_ends;
  pending_cr_ = end[-1] == '\r';
  line_open_ = !IsLineEnd(end[-1]);
  ChooseNextLoop(size, counts.line_ends, counts.lone_ends);
  // The blanks at the block's end were left out: what follows decides.
  const char* const kept_end = SkipBlanksBackward(begin, end);
  const std::uint64_t kept_offset = block_offset_ + static_cast<std::uint64_t>(kept_end - block_.get());
  return carry_.Append(kept_end, static_cast<std::size_t>(end - kept_end), kept_offset) && !out.Failed();
}

// The line loop wins where a 64-byte piece holds two or three lines that
// change; the rewrite of whole pieces where lines are shorter or mostly end
// in CR LF already (docs/performance.md, "Choosing between the line loop and
// the rewrite of whole pieces"). Blocks without line ends go either way alike.
// The rewrite by vector compress takes every block but those of long lines,
// where the line loop is a plain copy (docs/performance.md, "The rewrite by
// vector compress").
void LineEndConverter::ChooseNextLoop(std::size_t bytes, std::int64_t line_ends, std::int64_t lone_ends) {
  if (line_ends == 0) return;
  bool rewrite = false;
  if (kernel_ == LoopKernel::kAvx512) {
    rewrite = static_cast<std::uint64_t>(line_ends) * kLongLine > bytes;
  } else {
    rewrite = static_cast<std::uint64_t>(line_ends) * kMaskBytes > 3 * bytes || lone_ends * 2 < line_ends;
  }
  next_loop_ = rewrite ? BlockLoop::kRewrite : BlockLoop::kLineLoop;
}

ConversionStatus LineEndConverter::Finish(ByteSink& out) {
  carry_.Clear();  // the last line's trailing blanks
  if (line_open_) {
    std::memcpy(out.Reserve(2), "\r\n", 2);
    out.Commit(2);
    ++line_count_;
    line_open_ = false;
  }
  return out.Failed() ? ConversionStatus::CannotWriteOutput : ConversionStatus::Converted;
}
