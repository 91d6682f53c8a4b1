#include "LineEndConverter.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "BlankScan.h"
#include "LineEndMask.h"

namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

LineEndConverter::LineEndConverter(std::size_t block_size, std::size_t carry_memory)
    : block_size_(std::max<std::size_t>(block_size, 1)),
      block_(MakeAlignedBuffer(block_size_ + kSlack)),
      carry_(carry_memory) {
  // The scan may look past the bytes read, never acting on what it sees there;
  // zeroed, so that what it sees is defined.
  std::memset(block_.get(), 0, block_size_ + kSlack);
}

bool LineEndConverter::ConvertBlock(std::size_t size, ByteSink& out) {
  const char* begin = block_.get();
  const char* const end = begin + size;
  if (pending_cr_) {
    pending_cr_ = false;
    if (*begin == '\n') ++begin;
  }
  if (!carry_.Empty()) {
    // Blanks carried from the last block: what follows them decides.
    const char* const next = SkipBlanks(begin, end);
    if (next == end) return carry_.Append(begin, end - begin);
    if (IsLineEnd(*next)) {
      carry_.Clear();  // trailing: the line end comes next
    } else if (!carry_.EmitTo(out)) {
      return false;  // inside the line: it keeps them
    }
  }
  return ScanLinesWidest(begin, end, out);
}

// The one loop over the bytes. Each 64-byte piece is copied to the output
// whole, before its line ends are known; at each line end the output place
// steps back over trailing blanks, CR LF goes there, and the 64 bytes after
// the line end are copied again to their new place. So every line costs a
// fixed amount of work and no copy depends on the line's length: on source
// text (mean line 41 bytes) this converted about 4.3 GB/s where a memcpy of
// each line, with its branches on the length, managed about 3.0 GB/s.
template <LineEndConverter::MaskFunction kMask>
[[gnu::always_inline]] inline bool LineEndConverter::ScanLines(const char* begin, const char* const end,
                                                               ByteSink& out) {
  char* const out_begin = out.Reserve(MaxOutputPerBlock());
  const char* line = begin;  // first byte of the current line not yet settled
  char* line_out = out_begin;  // where the byte at `line` goes
  std::int64_t lines = 0;  // a local: the compiler keeps it in a register
  for (const char* piece = begin; piece < end; piece += kMaskBytes) {
    std::uint64_t ends = kMask(piece) & LowBits(end - piece) & ~LowBits(line - piece);
    const char* from = std::max(piece, line);
    std::memcpy(line_out + (from - line), from, kMaskBytes);
    while (ends != 0) {
      const char* const at = piece + std::countr_zero(ends);
      char* const cut = line_out + (TrimmedEnd(line, at) - line);
      std::memcpy(cut, "\r\n", 2);
      ++lines;
      const char* next = at + 1;
      if (*at == '\r') {
        if (next == end) {
          pending_cr_ = true;
        } else if (*next == '\n') {
          ++next;
        }
      }
      ends &= ~LowBits(next - piece);
      line = next;
      line_out = cut + 2;
      std::memcpy(line_out, line, kMaskBytes);
    }
  }
  line_count_ += lines;
  // The line that goes on in the next block: its bytes are in place already,
  // but its trailing blanks wait to see what follows.
  line_open_ = line < end;
  const char* const kept = TrimmedEnd(line, end);
  out.Commit(static_cast<std::size_t>(line_out - out_begin) + (kept - line));
  return carry_.Append(kept, end - kept) && !out.Failed();
}

#if defined(__x86_64__)
bool LineEndConverter::ScanLinesAvx2(const char* begin, const char* end, ByteSink& out) {
  return ScanLines<LineEndMaskAvx2>(begin, end, out);
}

bool LineEndConverter::ScanLinesWidest(const char* begin, const char* end, ByteSink& out) {
  if (ProcessorHasAvx2()) return ScanLinesAvx2(begin, end, out);
  return ScanLines<LineEndMaskSse2>(begin, end, out);
}
#else
bool LineEndConverter::ScanLinesWidest(const char* begin, const char* end, ByteSink& out) {
  return ScanLines<LineEndMaskPortable>(begin, end, out);
}
#endif

bool LineEndConverter::Finish(ByteSink& out) {
  carry_.Clear();  // the last line's trailing blanks
  if (line_open_) {
    std::memcpy(out.Reserve(2), "\r\n", 2);
    out.Commit(2);
    ++line_count_;
    line_open_ = false;
  }
  return !out.Failed();
}
