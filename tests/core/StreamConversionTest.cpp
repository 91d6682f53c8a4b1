// The whole stream path, with tiny blocks: reads, the writing thread's
// hand-overs, and long blank runs that are read again or spill and come back
// in pieces; where a long blank run may and may not be kept.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "ByteAtATimeModel.h"
#include "system/FdIo.h"
#include "RunShell.h"
#include "ScratchFiles.h"
#include "StreamFiles.h"
#include "stream/StreamConversion.h"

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
  const StreamFiles files = OpenStreamFiles(dir);
  ASSERT_TRUE(files.Open());
  const ConversionOutcome outcome =
      ConvertStream(files.in.get(), files.out.get(), {.block_size = 7, .carry_memory = 3});
  const ModelResult expected = ConvertByteAtATime(input);
  EXPECT_EQ(outcome.status(), ConversionStatus::Converted);
  EXPECT_EQ(outcome.line_count, expected.line_count);
  EXPECT_TRUE(ReadFile(dir / "out") == expected.output);
}

// Output that starts part-way into a file (as `>>` or a script's earlier
// writes leave it): the converted bytes follow what is there, whatever block
// the writer placed at which offset in its buffers.
TEST(StreamConversion, AppendsAfterWhatTheOutputAlreadyHolds) {
  ScratchDir dir;
  const std::string input = RandomTextWithLongBlankRuns(1 << 18);
  WriteFile(dir / "in", input);
  for (const std::size_t block_size : {std::size_t{13}, std::size_t{5000}}) {
    const StreamFiles files = OpenStreamFiles(dir);
    ASSERT_TRUE(files.Open());
    ASSERT_TRUE(WriteAll(files.out.get(), "head", 4));
    const ConversionOutcome outcome =
        ConvertStream(files.in.get(), files.out.get(), {.block_size = block_size, .carry_memory = 3});
    EXPECT_EQ(outcome.status(), ConversionStatus::Converted);
    EXPECT_TRUE(ReadFile(dir / "out") == "head" + ConvertByteAtATime(input).output) << "block size " << block_size;
  }
}

// Blocks reserved ahead of each write are the blocks written: none is left
// past the end of the file, where it would take room that nothing shows.
TEST(StreamConversion, ReservesNoBlockPastTheEndOfTheOutput) {
  ScratchDir dir;
  const std::string input = RandomTextWithLongBlankRuns(3 << 20);
  WriteFile(dir / "in", input);
  const StreamFiles files = OpenStreamFiles(dir);
  ASSERT_TRUE(files.Open());
  ASSERT_TRUE(WriteAll(files.out.get(), "head", 4));  // the buffers' places then fall across the file's blocks
  const ConversionOutcome outcome = ConvertStream(files.in.get(), files.out.get(),
                                                  {.output_hint = BackgroundWriter::FileHint::kReserveBlocks});
  struct stat info {};
  ASSERT_EQ(::fstat(files.out.get(), &info), 0);
  EXPECT_EQ(outcome.status(), ConversionStatus::Converted);
  EXPECT_TRUE(ReadFile(dir / "out") == "head" + ConvertByteAtATime(input).output);
  const std::int64_t whole_blocks = (info.st_size + info.st_blksize - 1) / info.st_blksize * info.st_blksize;
  EXPECT_LE(std::int64_t{info.st_blocks} * 512, whole_blocks);
}

TEST(StreamConversion, ReportsAFailedWriteAndStops) {
  ScratchDir dir;
  WriteFile(dir / "in", RandomTextWithLongBlankRuns(1 << 16));
  const int in = ::open((dir / "in").c_str(), O_RDONLY);
  const int out = ::open("/dev/full", O_WRONLY);
  const ConversionOutcome outcome = ConvertStream(in, out, {.block_size = 100, .carry_memory = 3});
  ::close(in);
  ::close(out);
  EXPECT_EQ(outcome.status(), ConversionStatus::CannotWriteOutput);
  EXPECT_EQ(outcome.Result(), -4);
}

}  // namespace
