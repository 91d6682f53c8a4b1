#pragma once
// The line-end conversion for text stored in 16- or 32-bit units (see
// ByteOrderMark.h), one block of input at a time, by the rules of
// LineEndConverter applied to units instead of bytes: the units U+000D
// U+000A, U+000A and U+000D each end a line; each line loses its trailing
// units U+0009, U+000B, U+000C and U+0020 and is written followed by U+000D
// U+000A in the file's byte order; every other unit (the mark, surrogates,
// U+0000 and units whose bytes look like line ends or blanks, such as U+0D0A
// or U+2020, included) passes unchanged. Bytes at the end of the input that
// make no whole unit are written last as they are.
//
// Blocks may end inside a unit: its first bytes wait for the rest in front of
// the next block. Lines, CR LF pairs and blank runs cross blocks as in
// LineEndConverter, with memory bounded by the block size: a blank run whose
// line goes on into the next block is carried one byte a unit, and one longer
// than its memory goes to a spill file (it is never read again from the
// input, whose bytes are twice or four times as many).

#include <cstddef>
#include <cstdint>

#include "engine/BlankRunCarry.h"
#include "engine/ByteOrderMark.h"
#include "engine/ByteSink.h"
#include "engine/ConversionResult.h"
#include "engine/LineEndConverter.h"
#include "system/AlignedBuffer.h"

class UnitLineEndConverter {
 public:
  // `form` is a form of 2- or 4-byte units.
  explicit UnitLineEndConverter(UnitForm form, std::size_t block_size = LineEndConverter::kDefaultBlockSize,
                                std::size_t carry_memory = LineEndConverter::kDefaultCarryMemory);

  // Where to put the next block of input: room for BlockSize() bytes.
  char* Block() { return buffer_.get() + kPartialRoom; }
  std::size_t BlockSize() const { return block_size_; }
  // The most output one block can give: every unit a line end, each one
  // written as two.
  std::size_t MaxOutputPerBlock() const { return 2 * (block_size_ + kPartialRoom); }

  // Converts the first `size` (> 0) bytes of Block(), after the start of a
  // unit that the last block ended in. Converted, or CannotWriteOutput, or
  // CannotReadInput when a carried blank run was lost.
  [[nodiscard]] ConversionStatus ConvertBlock(std::size_t size, ByteSink& out);
  // The input has ended: closes an unfinished last line, then writes the
  // bytes of an unfinished last unit.
  [[nodiscard]] ConversionStatus Finish(ByteSink& out);
  // Why a carried blank run was lost, after CannotReadInput.
  Failure TakeFailure() { return carry_.TakeFailure(); }

  std::int64_t LineCount() const { return line_count_; }

 private:
  // Room in front of Block() for the start of a unit from the last block;
  // a whole cache line, so that Block() stays aligned for read(2).
  static constexpr std::size_t kPartialRoom = 64;
  // The loop copies whole pieces of eight units, also the rest of a piece
  // after a line end in it: up to 32 bytes past the block.
  static constexpr std::size_t kReadPastBlock = 32;

  template <typename Units>
  ConversionStatus ConvertUnits(const char* begin, const char* end, ByteSink& out);
  template <typename Units>
  ConversionStatus SettleCarry(const char*& begin, const char* end, ByteSink& out);
  template <typename Units>
  bool ConvertLines(const char* begin, const char* end, ByteSink& out);
  // Adds the blank units in [begin, end) to the carry, one byte each.
  template <typename Units>
  bool CarryBlanks(const char* begin, const char* end);

  UnitForm form_;
  std::size_t block_size_;
  AlignedBuffer buffer_;
  BlankRunCarry carry_;
  std::size_t partial_ = 0;  // bytes of an unfinished unit, just before Block()
  bool pending_cr_ = false;  // the last unit read was CR: an LF next belongs to it
  bool line_open_ = false;   // units of a line without its end have been read
  std::int64_t line_count_ = 0;
};
