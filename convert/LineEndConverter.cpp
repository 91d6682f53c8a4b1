#include "LineEndConverter.h"

#include <algorithm>
#include <cstring>

#include "BlankScan.h"

namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Writes the lines listed in `table` from the input at `block` to `out`, the
// first beginning at `line`; returns where the output goes on and leaves
// `line` at the start of the line after the last. A line's first 64 bytes are
// always copied as one piece and only a longer line takes a second copy: so
// short lines of any length cost the same, with no branch to mispredict.
char* WriteLines(const char* block, const LineEnd* table, std::size_t count, std::uint32_t& line, char* out) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t start = line;
    const std::size_t length = std::max(table[i].trimmed_end, start) - start;
    std::memcpy(out, block + start, kMaskBytes);
    if (length > kMaskBytes) [[unlikely]] std::memcpy(out, block + start, length);
    std::memcpy(out + length, "\r\n", 2);
    out += length + 2;
    line = table[i].next_start;
  }
  return out;
}

}  // namespace

LineEndConverter::LineEndConverter(std::size_t block_size, std::size_t carry_memory)
    : block_size_(std::clamp<std::size_t>(block_size, 1, kMaxBlockSize)),
      block_(MakeAlignedBuffer(block_size_ + kSlack)),
      table_(new LineEnd[kStretch + kLineEndTableSlack]),
      carry_(carry_memory) {
  // The loop may look past the bytes read, never acting on what it sees there;
  // zeroed, so that what it sees is defined.
  std::memset(block_.get(), 0, block_size_ + kSlack);
}

void LineEndConverter::RereadFrom(int fd, std::uint64_t offset) {
  carry_.RereadFrom(fd);
  block_offset_ = offset;
}

ConversionStatus LineEndConverter::ConvertBlock(std::size_t size, ByteSink& out) {
  const char* begin = block_.get();
  const char* const end = begin + size;
  ConversionStatus status = SettleCarry(begin, end, out);
  if (status == ConversionStatus::Converted && begin < end && !ConvertLinesWidest(begin, end, out)) {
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

// The loop over the bytes, in two halves for each 4 KiB: FindLineEnds lists
// the line ends, WriteLines copies the lines. Before, one loop did both and
// branched on how many lines each 64-byte piece held, whether a line ended in
// blanks and whether in CR, LF or CR LF; on 28-byte lines it took 2.1 times
// as long as `cat`, mostly in mispredicted branches (see bench/run-bench for
// what this one takes).
template <ClassifyFunction kClassify>
[[gnu::always_inline]] inline bool LineEndConverter::ConvertLines(const char* begin, const char* end,
                                                                  ByteSink& out) {
  char* const out_begin = out.Reserve(MaxOutputPerBlock());
  char* out_at = out_begin;
  const auto size = static_cast<std::uint32_t>(end - begin);
  LineEndScanState state;
  std::uint32_t line = 0;  // start of the line not yet written
  std::int64_t lines = 0;  // a local: the compiler keeps it in a register
  for (std::uint32_t from = 0; from < size; from += kStretch) {
    const std::uint32_t to = std::min(size, from + kStretch);
    const std::size_t count = FindLineEnds<kClassify>(begin, from, to, size, state, table_.get());
    out_at = WriteLines(begin, table_.get(), count, line, out_at);
    lines += static_cast<std::int64_t>(count);
  }
  line_count_ += lines;
  pending_cr_ = end[-1] == '\r';
  // The line that goes on in the next block: its content is written now, its
  // trailing blanks wait to see what follows.
  line_open_ = line < size;
  const std::uint32_t kept = std::max(line, state.content_end);
  std::memcpy(out_at, begin + line, kept - line);
  out.Commit(static_cast<std::size_t>(out_at - out_begin) + (kept - line));
  const std::uint64_t kept_offset = block_offset_ + static_cast<std::uint64_t>(begin + kept - block_.get());
  return carry_.Append(begin + kept, size - kept, kept_offset) && !out.Failed();
}

#if defined(__x86_64__)
bool LineEndConverter::ConvertLinesAvx2(const char* begin, const char* end, ByteSink& out) {
  return ConvertLines<ClassifyAvx2>(begin, end, out);
}

bool LineEndConverter::ConvertLinesWidest(const char* begin, const char* end, ByteSink& out) {
  if (ProcessorHasAvx2()) return ConvertLinesAvx2(begin, end, out);
  return ConvertLines<ClassifySse2>(begin, end, out);
}
#else
bool LineEndConverter::ConvertLinesWidest(const char* begin, const char* end, ByteSink& out) {
  return ConvertLines<ClassifyPortable>(begin, end, out);
}
#endif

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
