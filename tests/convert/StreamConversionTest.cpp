// The whole stream path, with tiny blocks: reads, the writing thread's
// hand-overs, and long blank runs that spill and come back in pieces.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <random>
#include <string>

#include "ByteAtATimeModel.h"
#include "ScratchFiles.h"
#include "StreamConversion.h"

namespace {

// Text with blank runs of up to a few thousand bytes, some kept, some trailing.
std::string RandomTextWithLongBlankRuns(std::size_t size) {
  std::mt19937 random(99);
  std::string text;
  while (text.size() < size) {
    text += "word";
    text.append(random() % 3000, " \t"[random() % 2]);
    text += random() % 2 ? "\r\n" : "x\n";
  }
  return text;
}

TEST(StreamConversion, MatchesTheModelWithTinyBlocks) {
  ScratchDir dir;
  const std::string input = RandomTextWithLongBlankRuns(1 << 20);
  WriteFile(dir / "in", input);
  const int in = ::open((dir / "in").c_str(), O_RDONLY);
  const int out = ::open((dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(in, 0);
  ASSERT_GE(out, 0);
  const ConversionOutcome outcome = ConvertStream(in, out, {.block_size = 7, .carry_memory = 3});
  ::close(in);
  ::close(out);
  const ModelResult expected = ConvertByteAtATime(input);
  EXPECT_EQ(outcome.status, ConversionStatus::Converted);
  EXPECT_EQ(outcome.line_count, expected.line_count);
  EXPECT_TRUE(ReadFile(dir / "out") == expected.output);
}

TEST(StreamConversion, ReportsAFailedWriteAndStops) {
  ScratchDir dir;
  WriteFile(dir / "in", RandomTextWithLongBlankRuns(1 << 16));
  const int in = ::open((dir / "in").c_str(), O_RDONLY);
  const int out = ::open("/dev/full", O_WRONLY);
  const ConversionOutcome outcome = ConvertStream(in, out, {.block_size = 100, .carry_memory = 3});
  ::close(in);
  ::close(out);
  EXPECT_EQ(outcome.status, ConversionStatus::CannotWriteOutput);
  EXPECT_EQ(outcome.Result(), -4);
}

}  // namespace
