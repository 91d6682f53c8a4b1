// The rewrite by vector compress against the byte-at-a-time model, at the
// level of one block: built from the plain C++ stand-in of its vector
// operations on any processor, and with AVX-512 where the processor has it.
// (The converter's tests run the AVX-512 build across blocks as well.)

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "EmulatedVector512.h"
#include "WholeBlockRewrite.h"
#include "engine/CompressRewrite.h"
#include "engine/LoopKernel.h"

namespace {

using namespace std::string_literals;

// The builds of the loop that this processor can run, by name.
std::vector<std::pair<const char*, BlockRewriteFunction>> Builds() {
  std::vector<std::pair<const char*, BlockRewriteFunction>> builds = {{"emulated", RewriteByCompressEmulated}};
#if defined(__x86_64__)
  if (ProcessorRuns(LoopKernel::kAvx512)) builds.emplace_back("AVX-512", RewriteByCompress);
#endif
  return builds;
}

void ExpectLikeTheModel(const std::string& input, const std::string& what) {
  const BlockRewriteResult expected = ExpectedBlockRewrite(input);
  for (const auto& [name, rewrite] : Builds()) {
    const BlockRewriteResult result = RunBlockRewrite(rewrite, input);
    ASSERT_EQ(result.output, expected.output) << name << ", " << what;
    ASSERT_EQ(result.line_ends, expected.line_ends) << name << ", " << what;
    ASSERT_EQ(result.lone_ends, expected.lone_ends) << name << ", " << what;
  }
}

TEST(CompressRewrite, RunsWithAvx512WhereTheProcessorHasIt) {
#if defined(__x86_64__)
  if (!ProcessorRuns(LoopKernel::kAvx512)) {
    GTEST_SKIP() << "this processor has no AVX-512 VBMI2: only the plain C++ build of the loop was checked";
  }
  EXPECT_TRUE(CompressRewritePassesSelfTest()) << "the loop disagreed with the rewrite of whole pieces on its sample";
  ExpectLikeTheModel("a \r\nb\rc\n\t\n", "a short block");
#else
  GTEST_SKIP() << "not x86-64";
#endif
}

// What crosses from one 64-byte chunk to the next: the CR of a pair whose LF
// opens the next chunk, and a blank run whose fate the next chunk's first
// non-blank decides (or a chunk of nothing but blanks, or the block's end).
TEST(CompressRewrite, PatternsAcrossChunkBoundaries) {
  const std::string patterns[] = {"\r\n", "\r\r\n", "\n\r", "\r", "\n", " \t\n", " \r\n", "x \f\r\n\n", "\r\n\r\n",
                                  " \v x", std::string(70, ' ') + "\n", std::string(70, ' ') + "z\r",
                                  std::string(140, '\t') + "\r\n", std::string(130, ' ') + "q", "\n\n\n\n"};
  for (const std::string& pattern : patterns) {
    for (std::size_t offset = 0; offset < 140; ++offset) {
      for (const std::string& tail : {""s, "tail"s, "  "s, "\r"s, "\n"s}) {
        const std::string input = std::string(offset, 'w') + pattern + tail;
        ExpectLikeTheModel(input, "pattern " + testing::PrintToString(pattern) + " at " + std::to_string(offset) +
                                      ", tail " + testing::PrintToString(tail));
      }
    }
  }
}

// Each 64-byte chunk takes one of three paths by what it holds (a copy, one
// compress, two); random text mixes them from chunk to chunk.
TEST(CompressRewrite, MatchesTheModelOnRandomInput) {
  const std::string alphabets[] = {"ab \t\v\f\r\n\0\x1a\xff\x85\x09\x8b\x4c\x60"s, "abcdefgh\r\n"s, "xy  \r\n"s,
                                   "a \n"s, "    \t\t\r\n"s};
  std::mt19937 random(20261217);
  for (int round = 0; round < 4000; ++round) {
    const std::string& alphabet = alphabets[round % std::size(alphabets)];
    std::string input(1 + random() % 400, '\0');
    for (char& c : input) c = alphabet[random() % alphabet.size()];
    ExpectLikeTheModel(input, "round " + std::to_string(round));
  }
}

// Every byte value, in every place of a chunk: only tab, vertical tab, form
// feed and space are blanks, only CR and LF end lines.
TEST(CompressRewrite, SortsEveryByteValue) {
  for (int value = 0; value < 256; ++value) {
    std::string input;
    for (int i = 0; i < 64; ++i) input += std::string(1, static_cast<char>(value)) + (i % 3 ? "a" : "\n");
    ExpectLikeTheModel(input, "byte " + std::to_string(value));
  }
}

}  // namespace
