// libFuzzer target: the block converter against the byte-at-a-time model.
// The first three bytes choose the block size, the carry's memory, whether
// a long blank run is read again from the input or spilled, which of the
// loops converts and the stretch its passes cover, so that block and stretch
// boundaries and overflowing runs fall everywhere in each; the rest is the input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "ByteAtATimeModel.h"
#include "ConvertInMemory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::size_t block_size = 1 + data[0] % 160;
  const std::size_t carry_memory = 1 + data[1] % 24;
  const bool reread = data[1] & 0x80;
  const auto loop = static_cast<LineEndConverter::Loop>(data[2] % 4);
  const std::size_t stretch_size = std::size_t{64} << (data[2] / 4 % 3);  // 64, 128 or 256
  const std::string_view input(reinterpret_cast<const char*>(data) + 3, size - 3);
  const ModelResult expected = ConvertByteAtATime(input);
  const InMemoryResult result = ConvertInBlocks(input, block_size, carry_memory, reread, loop, stretch_size);
  if (result.status != ConversionStatus::Converted || result.output != expected.output ||
      result.line_count != expected.line_count) {
    std::fprintf(stderr, "mismatch: block size %zu, carry %zu, reread %d, loop %d, stretch %zu, %zu input bytes\n",
                 block_size, carry_memory, int{reread}, data[2] % 4, stretch_size, input.size());
    std::abort();
  }
  return 0;
}
