// libFuzzer target: the block converters against their one-at-a-time models.
// The first three bytes choose the block size, the carry's memory, whether
// a long blank run is read again from the input or spilled, which of the
// loops converts and the stretch its passes cover, so that block and stretch
// boundaries and overflowing runs fall everywhere in each; the rest is the input.
// The rewrite by vector compress is also run on the whole input as one block,
// built from the plain C++ stand-in of its vector operations, so that its
// arithmetic is fuzzed on processors without AVX-512 too.
// The third byte also chooses whether a byte-order mark goes in front of the
// input: then the mark's unit converts it, as the stream would choose.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "ByteAtATimeModel.h"
#include "ConvertInMemory.h"
#include "ConvertUnitsInMemory.h"
#include "EmulatedVector512.h"
#include "UnitAtATimeModel.h"
#include "WholeBlockRewrite.h"

namespace {

using namespace std::string_view_literals;

void Mismatch(const char* what, std::size_t block_size, std::size_t carry_memory, std::size_t input_size) {
  std::fprintf(stderr, "mismatch: %s, block size %zu, carry %zu, %zu input bytes\n", what, block_size, carry_memory,
               input_size);
  std::abort();
}

// The bytes of each mark, in the order the third byte chooses them (after "none").
constexpr std::string_view kMarks[] = {"\xFF\xFE\0\0"sv, "\0\0\xFE\xFF"sv, "\xFF\xFE"sv, "\xFE\xFF"sv};

void ConvertInUnits(std::string_view mark, std::string_view rest, std::size_t block_size, std::size_t carry_memory) {
  const std::string input = std::string(mark) + std::string(rest);
  const std::optional<UnitForm> form =
      UnitFormFromMark(std::string_view(input).substr(0, kLongestMark), input.size() < kLongestMark);
  if (!form || form->InBytes()) Mismatch("a mark chose no unit", block_size, carry_memory, input.size());
  const ModelResult expected = ConvertUnitAtATime(input, *form);
  const InMemoryResult result = ConvertUnitsInBlocks(input, *form, block_size, carry_memory);
  if (result.status != ConversionStatus::Converted || result.output != expected.output ||
      result.line_count != expected.line_count) {
    Mismatch(form->width == 2 ? "16-bit units" : "32-bit units", block_size, carry_memory, input.size());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::size_t block_size = 1 + data[0] % 160;
  const std::size_t carry_memory = 1 + data[1] % 24;
  const bool reread = data[1] & 0x80;
  const LoopUnderTest loop = kLoopsUnderTest[data[2] % std::size(kLoopsUnderTest)];
  const std::size_t stretch_size = std::size_t{64} << (data[2] / 6 % 3);  // 64, 128 or 256
  const std::size_t mark = data[2] / 18 % 5;                             // 0: none
  const std::string_view input(reinterpret_cast<const char*>(data) + 3, size - 3);
  if (mark > 0) {
    ConvertInUnits(kMarks[mark - 1], input, block_size, carry_memory);
    return 0;
  }
  const ModelResult expected = ConvertByteAtATime(input);
  const InMemoryResult result = ConvertInBlocks(input, block_size, carry_memory, reread, loop, stretch_size);
  if (result.status != ConversionStatus::Converted || result.output != expected.output ||
      result.line_count != expected.line_count) {
    std::fprintf(stderr, "mismatch: block size %zu, carry %zu, reread %d, loop %s, stretch %zu, %zu input bytes\n",
                 block_size, carry_memory, int{reread}, NameOf(loop).c_str(), stretch_size, input.size());
    std::abort();
  }
  if (!input.empty() && !(RunBlockRewrite(RewriteByCompressEmulated, input) == ExpectedBlockRewrite(input))) {
    std::fprintf(stderr, "mismatch: the emulated rewrite by vector compress, %zu input bytes\n", input.size());
    std::abort();
  }
  return 0;
}
