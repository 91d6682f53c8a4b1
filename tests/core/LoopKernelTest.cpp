// The choice of the loop kernel: once per process from the processor or
// VESPREL_LOOP, then per block between a kernel's line loop and its rewrite,
// the first block by a sample of its own.

#include <gtest/gtest.h>

#include <string>

#include "ByteAtATimeModel.h"
#include "ConvertInMemory.h"
#include "engine/LoopKernel.h"

namespace {

bool Passes() { return true; }
bool Fails() { return false; }

struct KernelCase {
  const char* forced;  // VESPREL_LOOP, or null
  LoopKernel widest;
  bool (*self_test)();
  LoopKernel kernel;
  bool refused;
  bool said;  // a problem goes to standard error
};

TEST(LoopKernel, ChoosesTheWidestOrTheOneForcedAndRefusesWhatCannotRun) {
  const KernelCase cases[] = {
      {nullptr, LoopKernel::kAvx512, Passes, LoopKernel::kAvx512, false, false},
      {"", LoopKernel::kAvx2, Passes, LoopKernel::kAvx2, false, false},
      {nullptr, LoopKernel::kAvx512, Fails, LoopKernel::kAvx2, false, true},
      {"avx2", LoopKernel::kAvx512, Passes, LoopKernel::kAvx2, false, false},
      {"sse2", LoopKernel::kAvx512, Fails, LoopKernel::kSse2, false, false},
      {"portable", LoopKernel::kSse2, Passes, LoopKernel::kPortable, false, false},
      {"avx512", LoopKernel::kAvx512, Passes, LoopKernel::kAvx512, false, false},
      {"avx512", LoopKernel::kAvx512, Fails, LoopKernel::kAvx2, true, true},
      {"avx512", LoopKernel::kAvx2, Passes, LoopKernel::kAvx2, true, true},
      {"AVX2", LoopKernel::kAvx512, Passes, LoopKernel::kAvx512, true, true},
      {"widest", LoopKernel::kSse2, Passes, LoopKernel::kSse2, true, true},
  };
  for (const KernelCase& c : cases) {
    const std::string what = std::string("VESPREL_LOOP=") + (c.forced ? c.forced : "(unset)") + ", widest " +
                             LoopKernelName(c.widest) + (c.self_test == Fails ? ", failing self-test" : "");
    const LoopKernelChoice choice = ChooseLoopKernel(c.forced, c.widest, c.self_test);
    EXPECT_EQ(choice.kernel, c.kernel) << what;
    EXPECT_EQ(choice.refused, c.refused) << what;
    EXPECT_EQ(!choice.problem.empty(), c.said) << what;
  }
}

// A file of one small block: the kernel of the process converts it, with the
// algorithm its own sample chooses (not a default that only the statistics
// of an earlier block would change).
TEST(LoopKernel, TheFirstSmallBlockChoosesByItsOwnSample) {
  std::string short_lines, long_line;
  while (short_lines.size() < 4096) short_lines += "  int x = 1; \n\tif (y) {\n\n";
  short_lines.resize(4096);
  long_line = std::string(4095, 'x') + "\n";
  struct Expected {
    LoopKernel kernel;
    const std::string& input;
    bool rewritten;
  };
  const Expected cases[] = {
      {LoopKernel::kAvx512, short_lines, true},  {LoopKernel::kAvx512, long_line, false},
      {LoopKernel::kAvx2, short_lines, true},    {LoopKernel::kAvx2, long_line, false},
      {LoopKernel::kSse2, short_lines, false},
  };
  for (const Expected& c : cases) {
    if (!ProcessorRuns(c.kernel)) continue;  // the emulated loop is checked in CompressRewriteTest
    LineEndConverter converter;
    converter.UseKernel(c.kernel);
    StringSink sink;
    ASSERT_EQ(FeedBlocks(converter, c.input, c.input.size(), sink), ConversionStatus::Converted);
    ASSERT_EQ(converter.Finish(sink), ConversionStatus::Converted);
    EXPECT_EQ(converter.LastBlockRewritten(), c.rewritten) << LoopKernelName(c.kernel) << ", " << c.input.size();
    EXPECT_TRUE(sink.Bytes() == ConvertByteAtATime(c.input).output) << LoopKernelName(c.kernel);
  }
  EXPECT_EQ(LineEndConverter().Kernel(), ResolvedLoopKernel().kernel);
}

}  // namespace
