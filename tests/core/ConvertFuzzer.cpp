// libFuzzer target: the block converter against the byte-at-a-time model.
// The first three bytes choose the block size, the carry's memory, whether
// a long blank run is read again from the input or spilled, which of the
// loops converts and the stretch its passes cover, so that block and stretch
// boundaries and overflowing runs fall everywhere in each; the rest is the input.
// The rewrite by vector compress is also run on the whole input as one block,
// built from the plain C++ stand-in of its vector operations, so that its
// arithmetic is fuzzed on processors without AVX-512 too.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "ByteAtATimeModel.h"
#include "ConvertInMemory.h"
#include "EmulatedVector512.h"
#include "WholeBlockRewrite.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::size_t block_size = 1 + data[0] % 160;
  const std::size_t carry_memory = 1 + data[1] % 24;
  const bool reread = data[1] & 0x80;
  const auto loop = static_cast<LineEndConverter::Loop>(data[2] % 5);
  const std::size_t stretch_size = std::size_t{64} << (data[2] / 5 % 3);  // 64, 128 or 256
  const std::string_view input(reinterpret_cast<const char*>(data) + 3, size - 3);
  const ModelResult expected = ConvertByteAtATime(input);
  const InMemoryResult result = ConvertInBlocks(input, block_size, carry_memory, reread, loop, stretch_size);
  if (result.status != ConversionStatus::Converted || result.output != expected.output ||
      result.line_count != expected.line_count) {
    std::fprintf(stderr, "mismatch: block size %zu, carry %zu, reread %d, loop %d, stretch %zu, %zu input bytes\n",
                 block_size, carry_memory, int{reread}, data[2] % 5, stretch_size, input.size());
    std::abort();
  }
  if (!input.empty() && !(RunBlockRewrite(RewriteByCompressEmulated, input) == ExpectedBlockRewrite(input))) {
    std::fprintf(stderr, "mismatch: the emulated rewrite by vector compress, %zu input bytes\n", input.size());
    std::abort();
  }
  return 0;
}
