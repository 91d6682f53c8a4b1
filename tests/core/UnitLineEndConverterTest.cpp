// The conversion of text in 16- and 32-bit units, in each of the four forms,
// against the unit-at-a-time model, with blocks ending anywhere (inside units
// included).

#include <gtest/gtest.h>

#include <iomanip>
#include <ostream>
#include <random>
#include <string>

#include "ConvertUnitsInMemory.h"
#include "UnitAtATimeModel.h"

namespace {

// Encodes lists of unit values as bytes in one of the forms, converts the bytes with
// ConvertUnitsInBlocks, and compares output and line count with an expected result. The table
// cases check the model itself against answers written by hand, and the split and random tests
// then take the model's answer as the expected one. The long-run test uses hand-written answers
// alone. Block size and carry memory vary throughout, and neither may change the result: they only
// move the places where a unit, a CR LF pair or a blank run is cut.
constexpr UnitForm kUnitForms[] = {kUtf16Le, kUtf16Be, kUtf32Le, kUtf32Be};
constexpr std::uint32_t kMark = 0xFEFF;
// Unit values, not bytes: in 16-bit little-endian LF becomes 0A 00, in 32-bit big-endian 00 00 00
// 0A.
constexpr std::uint32_t CR = '\r', LF = '\n';

std::string FormName(UnitForm form) {
  return std::to_string(8 * form.width) + (form.big_endian ? "-bit big-endian" : "-bit little-endian");
}

// Input and output are values without a form, so one case serves several forms. The tail is raw
// bytes, added unchanged to both the encoded input and the encoded output, and it never counts as
// a line.
struct UnitCase {
  const char* what;
  UnitValues input;
  UnitValues output;
  std::int64_t lines;
  std::string tail = {};  // bytes after the last whole unit: copied last
};

// GoogleTest finds this by argument-dependent lookup and shows the case's description; without it
// a failure would show the struct's raw bytes.
void PrintTo(const UnitCase& unit_case, std::ostream* os) { *os << unit_case.what; }

// Units at or above 0x10000 make cases for the 32-bit forms only.
const UnitCase kUnitCases[] = {
    {"empty", {}, {}, 0},
    {"a lone mark", {kMark}, {kMark, CR, LF}, 1},
    {"the mark begins the first line", {kMark, 'a', LF, 'b'}, {kMark, 'a', CR, LF, 'b', CR, LF}, 2},
    {"mixed line ends",
     {kMark, 'a', CR, LF, 'b', CR, 'c', LF, LF, CR, 'd'},
     {kMark, 'a', CR, LF, 'b', CR, LF, 'c', CR, LF, CR, LF, CR, LF, 'd', CR, LF},
     6},
    {"CR CR LF is two lines", {'a', CR, CR, LF}, {'a', CR, LF, CR, LF}, 2},
    {"trailing blanks", {'a', ' ', '\t', '\v', '\f', LF, ' ', ' ', CR, LF}, {'a', CR, LF, CR, LF}, 2},
    {"inner and leading blanks stay", {' ', 'a', '\t', 'b', LF}, {' ', 'a', '\t', 'b', CR, LF}, 1},
    {"a last line of blanks only", {'a', LF, ' ', '\t'}, {'a', CR, LF, CR, LF}, 2},
    {"units whose bytes look like line ends or blanks",
     {0x0D0A, 0x0A0D, 0x2020, 0x0120, 0x2000, 0x0900, 0x0D00, 0x000A},
     {0x0D0A, 0x0A0D, 0x2020, 0x0120, 0x2000, 0x0900, 0x0D00, CR, LF},
     1},
    {"blank-like units at a line's end stay", {'a', 0x2020, 0x0920, LF}, {'a', 0x2020, 0x0920, CR, LF}, 1},
    {"NUL and surrogates are content",
     {0, 'a', 0, 0xD83D, 0xDE00, ' ', 0, ' ', LF},
     {0, 'a', 0, 0xD83D, 0xDE00, ' ', 0, CR, LF},
     1},
    {"32-bit units whose bytes look like line ends or blanks",
     {0x0A000000, 0x000D0000, 0x00000A00, 0x20202020, 0x00200000, 0x0D0A0D0A},
     {0x0A000000, 0x000D0000, 0x00000A00, 0x20202020, 0x00200000, 0x0D0A0D0A, CR, LF},
     1},
    {"an odd last byte after an open line", {kMark, 'a', ' '}, {kMark, 'a', CR, LF}, 1, "b"},
    {"an odd last byte after a line end", {kMark, 'a', CR}, {kMark, 'a', CR, LF}, 1, "\n"},
    {"an odd byte alone", {}, {}, 0, "\xff"},
};

// A value above 0xFFFF has no single 16-bit unit, so a case holding one is skipped for the two
// 16-bit forms. 0xFFFF itself still fits.
bool FitsForm(const UnitValues& values, UnitForm form) {
  for (const std::uint32_t value : values) {
    if (form.width == 2 && value > 0xFFFF) return false;
  }
  return true;
}

class UnitCaseTest : public testing::TestWithParam<UnitCase> {};

TEST_P(UnitCaseTest, GivesTheUnitsAndCountOfTheModelInAnyBlockSize) {
  const UnitCase& unit_case = GetParam();
  for (const UnitForm form : kUnitForms) {
    if (!FitsForm(unit_case.input, form)) continue;
    const std::string input = EncodeUnits(unit_case.input, form) + unit_case.tail;
    const std::string expected = EncodeUnits(unit_case.output, form) + unit_case.tail;
    // The model is checked first and with ASSERT, so a wrong table entry or model ends the test
    // before the converter is blamed. The converter's own checks are EXPECTs and report each
    // failing combination.
    const ModelResult model = ConvertUnitAtATime(input, form);
    ASSERT_EQ(model.output, expected) << FormName(form) << ": the model disagrees";
    ASSERT_EQ(model.line_count, unit_case.lines);
    // Sizes are in bytes: 1, 3 and 5 end blocks inside units of either width, while 2 holds a
    // whole 16-bit unit but half a 32-bit one.
    for (const std::size_t block_size : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5},
                                         std::size_t{64}, LineEndConverter::kDefaultBlockSize}) {
      for (const std::size_t carry_memory : {std::size_t{1}, LineEndConverter::kDefaultCarryMemory}) {
        const InMemoryResult result = ConvertUnitsInBlocks(input, form, block_size, carry_memory);
        EXPECT_EQ(result.status, ConversionStatus::Converted);
        EXPECT_EQ(result.output, expected) << FormName(form) << ", block size " << block_size << ", carry "
                                           << carry_memory;
        EXPECT_EQ(result.line_count, unit_case.lines) << FormName(form) << ", block size " << block_size;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(UnitLineEndConverter, UnitCaseTest, testing::ValuesIn(kUnitCases));

TEST(UnitLineEndConverter, CrLfAndBlankRunsSplitAtEveryBlockBoundary) {
  // A CR LF pair, a trailing run of mixed blanks, an inner run that the line
  // keeps, and a CR at the very end; then an odd byte.
  const UnitValues units = {'a', 'b', ' ', '\t', ' ', CR, LF, 'c', ' ', '\v', 'x', LF,
                            '\f', ' ', CR, LF, ' ', 0x2020, ' ', CR};
  // The 20 units take 40 or 80 bytes, plus the tail, and the block size runs from one byte up to
  // the whole input. The tail byte 0D follows a final CR unit, yet must be copied rather than read
  // as another line end.
  for (const UnitForm form : kUnitForms) {
    for (const std::string tail : {"", "\x0d"}) {
      const std::string input = EncodeUnits(units, form) + tail;
      const ModelResult expected = ConvertUnitAtATime(input, form);
      for (std::size_t block_size = 1; block_size <= input.size(); ++block_size) {
        // The smallest sizes put pressure on the carry even with these short runs; 1 << 16 is more
        // than the whole input.
        for (const std::size_t carry_memory : {std::size_t{1}, std::size_t{2}, std::size_t{1} << 16}) {
          const InMemoryResult result = ConvertUnitsInBlocks(input, form, block_size, carry_memory);
          ASSERT_EQ(result.output, expected.output) << FormName(form) << ", block size " << block_size
                                                    << ", carry " << carry_memory;
          // The lines are "ab", the one ending in x, one of blanks only, and the one holding
          // 0x2020, which the last CR ends.
          ASSERT_EQ(result.line_count, 4);
        }
      }
    }
  }
}

TEST(UnitLineEndConverter, WritesLongLinesAndKeepsOrDropsLongBlankRuns) {
  // Lines of 256 Ki units cross many blocks; blank runs as long overflow
  // the carry's memory into its spill file, and come back as units when text
  // follows them.
  UnitValues line(1 << 18, 'x');
  // Both bytes of 0x2020 look like a space, so a search by bytes would find false blanks all along
  // the line.
  for (std::size_t i = 0; i < line.size(); i += 97) line[i] = 0x2020;
  UnitValues blanks;
  // The index runs 0 1 2 3 0 1 2 and repeats every 7 units, so the pattern shifts against any
  // block or buffer whose size is a power of two. A piece lost, repeated or put back out of order
  // would show.
  for (int i = 0; i < (1 << 18); ++i) blanks.push_back(" \t\v\f"[i % 7 % 4]);
  const auto join = [](std::initializer_list<UnitValues> parts) {
    UnitValues joined;
    for (const UnitValues& part : parts) joined.insert(joined.end(), part.begin(), part.end());
    return joined;
  };
  // In turn: a run dropped before LF; a run kept before b, then one dropped at the end of input,
  // leaving an empty last line; a run dropped before CR LF, then one kept before c.
  const struct {
    UnitValues input, output;
    std::int64_t lines;
  } cases[] = {
      {join({{kMark}, line, blanks, {LF}, line}), join({{kMark}, line, {CR, LF}, line, {CR, LF}}), 2},
      {join({{'a'}, blanks, {'b', LF}, blanks}), join({{'a'}, blanks, {'b', CR, LF, CR, LF}}), 2},
      {join({{'a'}, blanks, {CR, LF, 'b'}, blanks, {'c'}}), join({{'a', CR, LF, 'b'}, blanks, {'c', CR, LF}}), 2},
  };
  for (const UnitForm form : kUnitForms) {
    for (const auto& c : cases) {
      const std::string input = EncodeUnits(c.input, form);
      const std::string expected = EncodeUnits(c.output, form);
      // 4093 is odd, so block ends drift through the units; 1 << 20 bytes is exactly one long line
      // in 32-bit units.
      for (const std::size_t block_size : {std::size_t{4093}, std::size_t{1} << 20}) {
        const InMemoryResult result = ConvertUnitsInBlocks(input, form, block_size, 100);
        EXPECT_EQ(result.status, ConversionStatus::Converted);
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print outputs of up to megabytes on
        // a mismatch.
        EXPECT_TRUE(result.output == expected) << FormName(form) << ", block size " << block_size;
        EXPECT_EQ(result.line_count, c.lines);
      }
    }
  }
}

// Random unit strings, rich in line ends, blanks and units that look like
// them byte by byte, with odd bytes at the end, in random small blocks.
TEST(UnitLineEndConverter, MatchesTheUnitAtATimeModelOnRandomInput) {
  // The values above 0xFFFF are not filtered out for 16-bit forms. That does no harm, as the model
  // and the converter get the same encoded bytes, whatever those values became.
  const std::uint32_t alphabet[] = {'a', ' ', '\t', '\v', '\f', CR, LF, 0, kMark, 0x0D0A, 0x0A0D, 0x2020, 0x0120,
                                    0x0A00, 0x0D00, 0xD800, 0x000A0000, 0x20000000, 0x0D0D0A0A};
  // The fixed seed gives the same sequence on each run, so the round number in a failure message
  // is enough to find its input again.
  std::mt19937 random(20261217);
  for (int round = 0; round < 3000; ++round) {
    const UnitForm form = kUnitForms[round % 4];
    UnitValues units(random() % 200);
    for (std::uint32_t& unit : units) unit = alphabet[random() % std::size(alphabet)];
    std::string input = EncodeUnits(units, form);
    // At most width - 1 bytes, so the tail never makes a whole unit: up to one byte for 16-bit
    // forms, up to three for 32-bit ones.
    input.append(random() % form.width, '\n');
    // Blocks of 1 to 140 bytes against inputs of up to 799 (199 units of 4 bytes and 3 odd ones),
    // so many rounds need several blocks.
    const std::size_t block_size = 1 + random() % 140;
    const std::size_t carry_memory = 1 + random() % 8;
    const ModelResult expected = ConvertUnitAtATime(input, form);
    const InMemoryResult result = ConvertUnitsInBlocks(input, form, block_size, carry_memory);
    ASSERT_EQ(result.status, ConversionStatus::Converted);
    ASSERT_EQ(result.output, expected.output) << "round " << round << ", " << FormName(form) << ", block size "
                                              << block_size << ", carry " << carry_memory;
    ASSERT_EQ(result.line_count, expected.line_count) << "round " << round;
  }
}

}  // namespace
