#include "LineEndConverter.h"

#include <algorithm>
#include <cstring>

#include "BlankScan.h"

namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

LineEndConverter::LineEndConverter(std::size_t block_size, std::size_t carry_memory)
    : block_size_(std::clamp<std::size_t>(block_size, 1, kMaxBlockSize)),
      block_(MakeAlignedBuffer(block_size_ + kSlack)),
      carry_(carry_memory) {
  // The loop looks up to 64 bytes past the bytes read (ConvertBlock fills
  // those); zeroed, so that nothing it could ever see is undefined.
  std::memset(block_.get(), 0, block_size_ + kSlack);
}

void LineEndConverter::RereadFrom(int fd, std::uint64_t offset) {
  carry_.RereadFrom(fd);
  block_offset_ = offset;
}

ConversionStatus LineEndConverter::ConvertBlock(std::size_t size, ByteSink& out) {
  const char* begin = block_.get();
  const char* const end = begin + size;
  // The loop reads whole 64-byte pieces and the byte after each (for the LF
  // of a CR LF pair), so up to 64 bytes past the block's end (65 are set, one
  // to spare). Spaces there are neither content nor a line end: they change
  // nothing, so the last piece needs no mask of its valid bytes and the byte
  // after it is never an LF.
  std::memset(block_.get() + size, ' ', kMaskBytes + 1);
  ConversionStatus status = SettleCarry(begin, end, out);
  if (status == ConversionStatus::Converted && begin < end && !ConvertLinesChosen(begin, end, out)) {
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

// The one loop over the bytes. Each 64-byte piece is sorted into CR, LF and
// content masks and copied to the output whole, before its line ends are
// known; at each line end the output place steps back to the line's trimmed
// end, CR LF goes there, and the 64 bytes after the line end are copied again
// to their new place. So no copy depends on a line's length, and the only
// branch on the data is how many lines a piece holds: the trimmed end is a
// bit scan of the content mask below the line end (or, with none there, the
// last content of an earlier piece), and a CR LF pair is told from a lone CR
// or LF by masks, not by looking at bytes.
//
// Measured in memory (64 MiB, cpu time, best of 15, AVX2, two-core AMD VM),
// against the loop before it, which stepped back over blanks byte by byte and
// branched on CR or LF: 28-byte lines 2.6 -> 3.0 GB/s, mixed CR/LF/CR LF
// 1.8 -> 3.1 GB/s, a log of empty lines 1.6 -> 1.8 GB/s, 41-byte lines 3.3 ->
// 3.5 GB/s. Tried and dropped, all slower on that machine: listing a stretch's
// line ends first and copying the lines in a second loop (2.4 GB/s: twice the
// instructions, and its predictor missed less than the branches suggested),
// a fixed number of line ends per piece with stores to a scratch area for the
// missing ones (2.3-2.7 GB/s), and trimmed ends picked by arithmetic instead
// of a well-predicted branch (2.8 GB/s). What is left per line is about 20
// instructions and three stores.
//
// Later, with spaces after the block instead of a mask of the valid bytes in
// every piece, and the sorting of a piece written out instead of a loop the
// compiler kept: 16 MiB of 28-byte lines 50.8 -> 42.9 million instructions
// (callgrind), 128 MiB converted in memory 51 -> 47 ms cpu (median of 9,
// with the read; SSE2 70 -> 64 ms). Marking the LF of a CR LF pair as the
// line end instead of its CR saved 8% more instructions but no time.
template <typename Bytes>
[[gnu::always_inline]] inline bool LineEndConverter::ConvertLines(const char* begin, const char* end,
                                                                  ByteSink& out) {
  char* const out_begin = out.Reserve(MaxOutputPerBlock());
  const auto size = static_cast<std::uint32_t>(end - begin);
  std::uint32_t line = 0;        // start of the line not yet settled
  char* line_out = out_begin;    // where the byte at `line` goes
  std::uint64_t cr_before = 0;   // bit 0: the byte before the piece is a CR
  std::uint32_t content_end = 0; // just past the last content byte seen so far
  std::int64_t lines = 0;        // a local: the compiler keeps it in a register
  for (std::uint32_t at = 0; at < size; at += kMaskBytes) {
    const ByteClasses classes = Bytes::Classify(begin + at);
    const std::uint64_t cr = classes.cr;
    const std::uint64_t lf = classes.lf;
    const std::uint64_t content = classes.content;
    // The byte after the piece (past the block's end, never an LF: see ConvertBlock).
    const auto lf_after = static_cast<std::uint64_t>(begin[at + kMaskBytes] == '\n');
    const std::uint64_t cr_before_lf = cr & ((lf >> 1) | (lf_after << 63));
    std::uint64_t ends = (cr | lf) & ~(lf & ((cr << 1) | cr_before));
    cr_before = cr >> 63;

    const std::uint32_t from = std::max(at, line);
    Bytes::Copy64(line_out + (from - line), begin + from);
    while (ends != 0) {
      const std::uint32_t bit = LowestBit(ends);
      const std::uint64_t before = content & ((std::uint64_t{1} << bit) - 1);
      const std::uint32_t in_piece = at + BitWidthOfNonZero(before);
      const std::uint32_t trimmed = std::max(before != 0 ? in_piece : content_end, line);
      char* const cut = line_out + (trimmed - line);
      std::memcpy(cut, "\r\n", 2);
      ++lines;
      line = at + bit + 1 + static_cast<std::uint32_t>((cr_before_lf >> bit) & 1);
      line_out = cut + 2;
      Bytes::Copy64(line_out, begin + line);
      ends &= ends - 1;
    }
    const std::uint32_t last_content = at + BitWidthOfNonZero(content);
    content_end = content != 0 ? last_content : content_end;
  }
  line_count_ += lines;
  pending_cr_ = end[-1] == '\r';
  // The line that goes on in the next block: its bytes are in place already,
  // but its trailing blanks wait to see what follows.
  line_open_ = line < size;
  const std::uint32_t kept = std::max(line, content_end);
  out.Commit(static_cast<std::size_t>(line_out - out_begin) + (kept - line));
  const std::uint64_t kept_offset = block_offset_ + static_cast<std::uint64_t>(begin + kept - block_.get());
  return carry_.Append(begin + kept, size - kept, kept_offset) && !out.Failed();
}

#if defined(__x86_64__)
bool LineEndConverter::ConvertLinesAvx2(const char* begin, const char* end, ByteSink& out) {
  return ConvertLines<Avx2Bytes>(begin, end, out);
}
#endif

bool LineEndConverter::ConvertLinesChosen(const char* begin, const char* end, ByteSink& out) {
#if defined(__x86_64__)
  if (loop_ == Loop::kWidest && ProcessorHasAvx2()) return ConvertLinesAvx2(begin, end, out);
  if (loop_ != Loop::kPlain) return ConvertLines<Sse2Bytes>(begin, end, out);
#endif
  return ConvertLines<PortableBytes>(begin, end, out);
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
