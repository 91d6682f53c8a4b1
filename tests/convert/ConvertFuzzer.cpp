// libFuzzer target: the block converter against the byte-at-a-time model.
// The first two bytes choose the block size, the carry's memory and whether
// a long blank run is read again from the input or spilled, so that block
// boundaries and overflowing runs fall everywhere; the rest is the input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "ByteAtATimeModel.h"
#include "ConvertInMemory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t block_size = 1 + data[0] % 160;
  const std::size_t carry_memory = 1 + data[1] % 24;
  const bool reread = data[1] & 0x80;
  const std::string_view input(reinterpret_cast<const char*>(data) + 2, size - 2);
  const ModelResult expected = ConvertByteAtATime(input);
  const InMemoryResult result = ConvertInBlocks(input, block_size, carry_memory, reread);
  if (result.status != ConversionStatus::Converted || result.output != expected.output ||
      result.line_count != expected.line_count) {
    std::fprintf(stderr, "mismatch: block size %zu, carry %zu, reread %d, %zu input bytes\n", block_size,
                 carry_memory, int{reread}, input.size());
    std::abort();
  }
  return 0;
}
