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
      carry_(carry_memory),
      line_ends_(new std::uint32_t[kStretchBytes + kMaskBytes]),
      piece_kept_(new std::uint64_t[kPiecesPerStretch]),
      piece_kept_before_(new std::uint32_t[kPiecesPerStretch]) {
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

template <typename Bytes>
[[gnu::always_inline]] inline bool LineEndConverter::ConvertLines(const char* begin, const char* end,
                                                                  ByteSink& out) {
  char* const out_begin = out.Reserve(MaxOutputPerBlock());
  const auto size = static_cast<std::uint32_t>(end - begin);
  std::uint32_t line = 0;      // start of the line not yet written
  char* line_out = out_begin;  // where the byte at `line` goes
  std::uint32_t kept_end = 0;  // just past the last byte that is not a trailing-blank candidate
  std::int64_t lines = 0;
  std::uint32_t* const ends_at = line_ends_.get();
  std::uint64_t* const kept_bits = piece_kept_.get();
  std::uint32_t* const kept_before = piece_kept_before_.get();
  for (std::uint32_t stretch = 0; stretch < size; stretch += kStretchBytes) {
    const std::uint32_t stretch_end = std::min(size, stretch + kStretchBytes);
    // Pass 1: sort the stretch's bytes, list where its lines end.
    std::uint32_t count = 0;
    std::uint32_t piece = 0;
    const bool many_lines = many_lines_;
    for (std::uint32_t at = stretch; at < stretch_end; at += kMaskBytes, ++piece) {
      const auto [ends, kept] = Bytes::Classify(begin + at);
#ifndef NO_KEPT
      kept_bits[piece] = kept;
      kept_before[piece] = kept_end;
#endif
      kept_end = kept != 0 ? at + BitWidthOfNonZero(kept) : kept_end;
#ifndef NO_LIST
      if (ends != 0) count += many_lines ? ListBits<8>(ends, at, ends_at + count) : ListBits<4>(ends, at, ends_at + count);
#endif
    }
    // Pass 2: each line's bytes up to its trimmed end, then CR LF.
#ifdef SKIP_PASS2
    count = 0;
#endif
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint32_t line_end = ends_at[i];
      const std::uint32_t index = (line_end - stretch) / kMaskBytes;
      const std::uint64_t below = kept_bits[index] & ((std::uint64_t{1} << (line_end % kMaskBytes)) - 1);
      const std::uint32_t trimmed =
          below != 0 ? (line_end & ~std::uint32_t{kMaskBytes - 1}) + BitWidthOfNonZero(below) : kept_before[index];
      const std::uint32_t length = trimmed - line;
      Bytes::Copy64(line_out, begin + line);
      for (std::uint32_t copied = kMaskBytes; copied < length; copied += kMaskBytes) {
        Bytes::Copy64(line_out + copied, begin + line + copied);
      }
      std::memcpy(line_out + length, "\r\n", 2);
      line_out += length + 2;
      line = line_end + 1;
    }
    lines += count;
    many_lines_ = count > (stretch_end - stretch) / 16;
  }
  line_count_ += lines;
  pending_cr_ = end[-1] == '\r';
  // The line that goes on in the next block: its bytes up to its last
  // content now, its trailing blanks when what follows tells.
  line_open_ = line < size;
#ifdef SKIP_PASS2
  line = kept_end;
#endif
  for (std::uint32_t copied = 0; copied < kept_end - line; copied += kMaskBytes) {
    Bytes::Copy64(line_out + copied, begin + line + copied);
  }
  out.Commit(static_cast<std::size_t>(line_out - out_begin) + (kept_end - line));
  const std::uint64_t kept_offset = block_offset_ + static_cast<std::uint64_t>(begin + kept_end - block_.get());
  return carry_.Append(begin + kept_end, size - kept_end, kept_offset) && !out.Failed();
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
