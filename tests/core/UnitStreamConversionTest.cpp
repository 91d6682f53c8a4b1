// Text in 16- and 32-bit units through the whole stream path: the first
// bytes choose the unit, also when a pipe gives them one at a time, and a
// stop ends the wait for them.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "RunShell.h"
#include "ScratchFiles.h"
#include "StreamFiles.h"
#include "UnitAtATimeModel.h"
#include "stream/StreamConversion.h"
#include "system/FdIo.h"

namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

// Unit text after its mark: lines with runs of blanks of up to a few
// hundred units, some kept, some trailing, and units that look like line
// ends or blanks byte by byte.
std::string RandomUnitText(UnitForm form, std::size_t units) {
  std::mt19937 random(7);
  UnitValues text = {0xFEFF};
  while (text.size() < units) {
    text.insert(text.end(), {0x0D0A, 'w', 0x2020, 0x0A00});
    text.insert(text.end(), random() % 300, " \t"[random() % 2]);
    if (random() % 2) text.push_back('x');
    text.push_back(random() % 2 ? '\n' : '\r');
  }
  return EncodeUnits(text, form);
}

TEST(UnitStreamConversion, ConvertsAFileInTheUnitsItsMarkChoosesWithBlocksOfAnySize) {
  ScratchDir dir;
  for (const UnitForm form : {kUtf16Le, kUtf16Be, kUtf32Le, kUtf32Be}) {
    const std::string input = RandomUnitText(form, 1 << 12) + "\x0a";  // and an odd last byte
    WriteFile(dir / "in", input);
    const ModelResult expected = ConvertUnitAtATime(input, form);
    for (const std::size_t block_size : {std::size_t{1}, std::size_t{3}, std::size_t{7}, std::size_t{4096}}) {
      const StreamFiles files = OpenStreamFiles(dir);
      ASSERT_TRUE(files.Open());
      const ConversionOutcome outcome =
          ConvertStream(files.in.get(), files.out.get(), {.block_size = block_size, .carry_memory = 3});
      EXPECT_EQ(outcome.status(), ConversionStatus::Converted);
      EXPECT_EQ(outcome.line_count, expected.line_count);
      EXPECT_TRUE(ReadFile(dir / "out") == expected.output) << 8 * form.width << "-bit, block " << block_size;
    }
  }
}

// Runs ConvertStream from a pipe into a file; the test writes the pipe a
// piece at a time, each piece read before the next is written.
class PipedConversion {
 public:
  explicit PipedConversion(const std::string& output, ConversionProgress* progress = nullptr) {
    int ends[2];
    if (::pipe(ends) != 0) return;
    reader_ = UniqueFd(ends[0]);
    writer_ = UniqueFd(ends[1]);
    out_ = UniqueFd(::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
    running_ = std::async(std::launch::async, [this, progress] {
      return ConvertStream(reader_.get(), out_.get(), {.block_size = 64, .progress = progress});
    });
  }
  // Writes `piece` and waits until the conversion has read all of it.
  bool Feed(const std::string& piece) {
    if (!WriteAll(writer_.get(), piece.data(), piece.size())) return false;
    for (int i = 0; i < 10000; ++i) {
      int unread = 0;
      if (::ioctl(reader_.get(), FIONREAD, &unread) != 0) return false;
      if (unread == 0) return true;
      std::this_thread::sleep_for(1ms);
    }
    return false;
  }
  bool StillWaiting() { return running_.wait_for(20ms) == std::future_status::timeout; }
  // Ends the input and waits for the conversion.
  ConversionOutcome Finish() {
    writer_.Close();
    return running_.get();
  }

 private:
  UniqueFd reader_, writer_, out_;
  std::future<ConversionOutcome> running_;
};

TEST(UnitStreamConversion, APipeGivingItsFirstBytesOneAtATimeIsWaitedForUntilTheyTell) {
  struct Case {
    std::vector<std::string> pieces;  // each read before the next is written
    std::string output;
    std::int64_t lines;
  } cases[] = {
      {{"\xff", "\xfe", "\0"s, "\0"s, "a\0\0\0\n\0\0\0"s}, "\xff\xfe\0\0a\0\0\0\r\0\0\0\n\0\0\0"s, 1},
      {{"\0"s, "\0"s, "\xfe", "\xff", "\0\0\0a"s}, "\0\0\xfe\xff\0\0\0a\0\0\0\r\0\0\0\n"s, 1},
      {{"\xff", "\xfe", "a"s, "\0 \0\n\0"s}, "\xff\xfe" "a\0\r\0\n\0"s, 1},
      {{"\xfe", "\xff", "\0a"s}, "\xfe\xff\0a\0\r\0\n"s, 1},
      // The input ends before a mark is whole: the bytes are what there is.
      {{"\xff"}, "\xff\r\n", 1},
      {{"\xff", "\xfe"}, "\xff\xfe\r\0\n\0"s, 1},
      {{"\xff", "\xfe", "\0"s}, "\xff\xfe\r\0\n\0\0"s, 1},
      {{"\0"s, "\0"s, "\xfe"}, "\0\0\xfe\r\n"s, 1},
      // Not the start of a mark: bytes at once.
      {{"a", " \n"}, "a\r\n", 1},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    PipedConversion conversion(dir / "out");
    for (const std::string& piece : c.pieces) ASSERT_TRUE(conversion.Feed(piece));
    const ConversionOutcome outcome = conversion.Finish();
    EXPECT_EQ(outcome.status(), ConversionStatus::Converted);
    EXPECT_EQ(outcome.line_count, c.lines);
    EXPECT_EQ(ReadFile(dir / "out"), c.output) << testing::PrintToString(c.pieces);
  }
}

TEST(UnitStreamConversion, AStopEndsTheWaitForTheRestOfAMark) {
  ScratchDir dir;
  ConversionProgress progress;
  PipedConversion conversion(dir / "out", &progress);
  ASSERT_TRUE(conversion.Feed("\xff\xfe"));
  EXPECT_TRUE(conversion.StillWaiting());
  progress.RequestStop();
  EXPECT_TRUE(conversion.Finish().stopped());
  EXPECT_EQ(progress.BytesRead(), 2u);
}

}  // namespace
