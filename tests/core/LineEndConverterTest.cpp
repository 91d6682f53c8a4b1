// The byte rules of the conversion, with block boundaries put everywhere.

#include <gtest/gtest.h>

#include <fcntl.h>

#include <cerrno>

#include <iomanip>
#include <ostream>
#include <random>
#include <string>

#include "Avx2Support.h"
#include "ByteAtATimeModel.h"
#include "ConvertInMemory.h"
#include "ScratchFiles.h"

namespace {

using namespace std::string_literals;

struct EdgeCase {
  std::string input;
  std::string output;
  std::int64_t lines;
};

// 61..64 are a..d. NUL is content: a line is written whole, less its blanks.
const EdgeCase kEdgeCases[] = {
    {""s, ""s, 0},
    {"abc"s, "abc\r\n"s, 1},
    {"abc\n"s, "abc\r\n"s, 1},
    {"abc\r"s, "abc\r\n"s, 1},
    {"abc\r\n"s, "abc\r\n"s, 1},
    {"\n"s, "\r\n"s, 1},
    {"\r\n\r\n"s, "\r\n\r\n"s, 2},
    {"a\n\rb"s, "a\r\n\r\nb\r\n"s, 3},
    {"a\r\r\n"s, "a\r\n\r\n"s, 2},
    {"a \t\v\f\n"s, "a\r\n"s, 1},
    {"  \n"s, "\r\n"s, 1},
    {" a b\n"s, " a b\r\n"s, 1},
    {"ab\0cd\n"s, "ab\0cd\r\n"s, 1},
    {"a \0 \n"s, "a \0\r\n"s, 1},
    {"\0a\n"s, "\0a\r\n"s, 1},
    {"a\r\n\x1a"s, "a\r\n\x1a\r\n"s, 2},
    {"a\xff" "b\n"s, "a\xff" "b\r\n"s, 1},
    {"\xff"s, "\xff\r\n"s, 1},
    {"a\xa0\n"s, "a\xa0\r\n"s, 1},
    {"a\x85 \n"s, "a\x85\r\n"s, 1},
};

// Shown as hexadecimal bytes when a case fails.
void PrintTo(const EdgeCase& edge, std::ostream* os) {
  *os << "input";
  for (unsigned char c : edge.input) *os << ' ' << std::hex << std::setw(2) << std::setfill('0') << int{c};
}

class EdgeCaseTest : public testing::TestWithParam<EdgeCase> {};

TEST_P(EdgeCaseTest, GivesTheBytesAndCountInAnyBlockSize) {
  const EdgeCase& edge = GetParam();
  for (std::size_t block_size : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{64},
                                 LineEndConverter::kDefaultBlockSize}) {
    for (const LoopUnderTest& loop : kLoopsUnderTest) {
      const InMemoryResult result = ConvertInBlocks(edge.input, block_size, 1, false, loop);
      EXPECT_EQ(result.output, edge.output) << "block size " << block_size << ", loop " << NameOf(loop);
      EXPECT_EQ(result.line_count, edge.lines) << "block size " << block_size;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(LineEndConverter, EdgeCaseTest, testing::ValuesIn(kEdgeCases));

TEST(LineEndConverter, CrLfAndBlankRunsSplitAtEveryBlockBoundary) {
  // A CR LF pair, a trailing run of mixed blanks, an inner run of blanks that
  // the line keeps, and a CR at the very end.
  const std::string input = "ab \t \r\ncd \t\v x\n\f \f\r\n  y\r";
  const std::string expected = "ab\r\ncd \t\v x\r\n\r\n  y\r\n";
  for (std::size_t block_size = 1; block_size <= input.size(); ++block_size) {
    for (std::size_t carry_memory : {std::size_t{1}, std::size_t{2}, std::size_t{1} << 16}) {
      const InMemoryResult result = ConvertInBlocks(input, block_size, carry_memory);
      EXPECT_EQ(result.output, expected) << "block size " << block_size << ", carry " << carry_memory;
      EXPECT_EQ(result.line_count, 4);
    }
  }
}

TEST(LineEndConverter, WritesLongLinesWhole) {
  for (std::size_t length : {std::size_t{16383}, std::size_t{16384}, std::size_t{5} << 20}) {
    std::string line(length, 'x');
    for (std::size_t i = 0; i < length; i += 97) line[i] = ' ';  // inner blanks stay
    for (std::size_t block_size : {std::size_t{4096}, LineEndConverter::kDefaultBlockSize}) {
      for (const LoopUnderTest& loop : kLoopsUnderTest) {
        const InMemoryResult result = ConvertInBlocks(line + "  \n" + line, block_size, 1, false, loop);
        EXPECT_EQ(result.output, line + "\r\n" + line + "\r\n") << "length " << length;
        EXPECT_EQ(result.line_count, 2);
      }
    }
  }
}

TEST(LineEndConverter, KeepsOrDropsABlankRunLongerThanItsMemory) {
  // Megabytes of mixed blanks cross many blocks, or fill most of one, and
  // overflow the carry's memory (into its spill file, or to be read again
  // from the input): kept when text follows, dropped before a line end.
  std::string blanks;
  for (int i = 0; i < (3 << 20); ++i) blanks += " \t\v\f"[i % 7 % 4];
  for (bool reread : {false, true}) {
    for (std::size_t block_size : {std::size_t{4096}, std::size_t{4} << 20}) {
      for (const LoopUnderTest& loop : kLoopsUnderTest) {
        const InMemoryResult kept = ConvertInBlocks("a" + blanks + "b\n", block_size, 100, reread, loop);
        EXPECT_EQ(kept.status, ConversionStatus::Converted);
        EXPECT_TRUE(kept.output == "a" + blanks + "b\r\n") << "reread " << reread << ", block " << block_size;
        const InMemoryResult dropped =
            ConvertInBlocks("a" + blanks + "\r\nb" + blanks, block_size, 100, reread, loop);
        EXPECT_EQ(dropped.output, "a\r\nb\r\n") << "reread " << reread << ", block " << block_size;
        EXPECT_EQ(dropped.line_count, 2);
      }
    }
  }
}

// The file changed under the conversion (other bytes, or cut short), or could
// not be read again: a blank run read again is not output as it is now, and
// the converter tells why it failed.
TEST(LineEndConverter, ABlankRunThatCannotBeReadAgainAsItWasIsAReadErrorWithItsReason) {
  const std::string original = "a" + std::string(300, ' ') + "b\n";
  std::string other_bytes = original;
  other_bytes[200] = 'X';
  struct Case {
    const char* what;
    std::string now;  // the file's content while it is converted
    int open_flags;
    Reason reason;
    int error;
  };
  const Case cases[] = {
      {"other bytes", other_bytes, O_RDONLY, Reason::kChanged, 0},
      {"cut short", original.substr(0, 150), O_RDONLY, Reason::kChanged, 0},
      {"not readable", original, O_WRONLY, Reason::kSystem, EBADF},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    WriteFile(dir / "in", c.now);
    const UniqueFd in(::open((dir / "in").c_str(), c.open_flags));
    ASSERT_GE(in.get(), 0);
    LineEndConverter converter(64, 10);
    converter.RereadFrom(in.get(), 0);
    StringSink sink;
    EXPECT_EQ(FeedBlocks(converter, original, 64, sink), ConversionStatus::CannotReadInput) << c.what;
    EXPECT_EQ(sink.Bytes().find('X'), std::string::npos) << c.what;
    const Failure failure = converter.TakeFailure();
    EXPECT_EQ(failure.reason, c.reason) << c.what;
    EXPECT_EQ(failure.error, c.error) << c.what;
  }
}

// The loop looks at the byte after each 64-byte piece for the LF of a CR LF,
// and remembers where the kept bytes of a line that spans pieces and stretches
// ended. Each pattern is put across every piece boundary near 64 and 128,
// inside one block and across blocks, with stretches of one piece and more.
TEST(LineEndConverter, PatternsAcrossPieceAndBlockBoundaries) {
  const std::string patterns[] = {"\r\n", "\r\r\n", "\n\r", "\r", " \t\n", " \r\n", "x \f\r\n\n",
                                  "\r\n\r\n", std::string(70, ' ') + "\n", std::string(70, ' ') + "z\r"};
  for (const std::string& pattern : patterns) {
    for (std::size_t offset = 54; offset < 140; ++offset) {
      const std::string input = std::string(offset, 'w') + pattern + "tail " + pattern;
      const ModelResult expected = ConvertByteAtATime(input);
      for (std::size_t block_size : {std::size_t{64}, std::size_t{65}, std::size_t{127}, std::size_t{1} << 20}) {
        for (std::size_t stretch_size : {std::size_t{64}, LineEndConverter::kDefaultStretchSize}) {
          for (const LoopUnderTest& loop : kLoopsUnderTest) {
            const InMemoryResult result = ConvertInBlocks(input, block_size, 8, false, loop, stretch_size);
            ASSERT_EQ(result.output, expected.output) << "pattern " << testing::PrintToString(pattern) << " at "
                                                      << offset << ", block " << block_size << ", stretch "
                                                      << stretch_size << ", loop " << NameOf(loop);
            ASSERT_EQ(result.line_count, expected.line_count);
          }
        }
      }
    }
  }
}

// A short block after a full one: the line ends the full one left in the
// buffer past the short one's end are neither lines nor the LF of its last CR.
TEST(LineEndConverter, IgnoresWhatAnEarlierBlockLeftPastTheEnd) {
  const std::string full_blocks[] = {std::string(128, '\n'), std::string(128, '\r'),
                                     std::string(64, '\n') + std::string(64, 'q')};
  const std::string tails[] = {"x"s, "x\r"s, "x  "s, "\r"s, std::string(63, 'y') + "\r", std::string(65, ' ')};
  for (const std::string& full : full_blocks) {
    for (const std::string& tail : tails) {
      const std::string input = full + tail;
      const ModelResult expected = ConvertByteAtATime(input);
      for (const LoopUnderTest& loop : kLoopsUnderTest) {
        const InMemoryResult result = ConvertInBlocks(input, 128, 8, false, loop);
        ASSERT_EQ(result.output, expected.output) << "tail " << testing::PrintToString(tail) << ", loop "
                                                  << NameOf(loop);
        ASSERT_EQ(result.line_count, expected.line_count);
      }
    }
  }
}

// The widest loop chooses for each block between the line loop and the
// rewrite of whole pieces, from what the block before held. Stretches of
// text that favour each (sparse LF lines with trailing blanks; empty lines;
// CR LF lines) follow each other, so that the choice changes at block
// boundaries that fall inside lines, blank runs and CR LF pairs.
TEST(LineEndConverter, ChangesLoopsBetweenBlocksWithoutLosingALineOrBlank) {
  if (!ProcessorRunsAvx2Loops()) GTEST_SKIP() << kWithoutAvx2 << ": the widest loop is one line loop for every block";
  std::mt19937 random(42);
  std::string input;
  while (input.size() < (1 << 20)) {
    const int kind = static_cast<int>(random() % 3);
    for (int line = 0; line < 200; ++line) {
      if (kind == 0) input += std::string(random() % 60, 'a') + std::string(random() % 3, ' ') + "\n";
      if (kind == 1) input += std::string(random() % 4, '\n') + "x" + std::string(random() % 2, '\t');
      if (kind == 2) input += std::string(random() % 40, 'b') + std::string(random() % 2, ' ') + "\r\n";
    }
  }
  const ModelResult expected = ConvertByteAtATime(input);
  for (std::size_t block_size : {std::size_t{4093}, std::size_t{65536}}) {
    const InMemoryResult result = ConvertInBlocks(input, block_size, 16, false, {}, 256);
    ASSERT_TRUE(result.output == expected.output) << "block " << block_size;
    ASSERT_EQ(result.line_count, expected.line_count);
  }
}

// Random byte strings, rich in line ends and blanks, in random small blocks,
// against the byte-at-a-time model.
TEST(LineEndConverter, MatchesTheByteAtATimeModelOnRandomInput) {
  const std::string alphabet = "ab \t\v\f\r\n\0\x1a\xff\x85"s;
  std::mt19937 random(20261216);
  for (int round = 0; round < 3000; ++round) {
    std::string input(random() % 300, '\0');
    for (char& c : input) c = alphabet[random() % alphabet.size()];
    const std::size_t block_size = 1 + random() % 140;
    const std::size_t carry_memory = 1 + random() % 8;
    const bool reread = round % 2 == 1;
    const std::size_t stretch_size = 64 * (1 + random() % 3);
    const ModelResult expected = ConvertByteAtATime(input);
    for (const LoopUnderTest& loop : kLoopsUnderTest) {
      const InMemoryResult result = ConvertInBlocks(input, block_size, carry_memory, reread, loop, stretch_size);
      ASSERT_EQ(result.output, expected.output)
          << "round " << round << ", block size " << block_size << ", carry " << carry_memory
          << ", reread " << reread << ", stretch " << stretch_size << ", loop " << NameOf(loop);
      ASSERT_EQ(result.line_count, expected.line_count) << "round " << round;
    }
  }
}

}  // namespace
