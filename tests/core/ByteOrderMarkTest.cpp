// Which unit the first bytes of an input choose, and when they are too few to tell.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/ByteOrderMark.h"

namespace {

using namespace std::string_literals;

struct MarkCase {
  std::string first_bytes;
  bool ended;
  std::optional<UnitForm> form;  // empty: read on
};

void PrintTo(const MarkCase& mark_case, std::ostream* os) {
  *os << "first bytes";
  for (const unsigned char c : mark_case.first_bytes) *os << ' ' << std::hex << int{c};
  *os << (mark_case.ended ? ", then the end" : "");
}

const MarkCase kMarkCases[] = {
    {"\xff\xfe\0\0"s, false, kUtf32Le},
    {"\0\0\xfe\xff"s, false, kUtf32Be},
    {"\xff\xfe" "a"s, false, kUtf16Le},
    {"\xff\xfe\0a"s, false, kUtf16Le},  // U+6100 after the mark
    {"\xfe\xff"s, false, kUtf16Be},
    {"\xfe\xff\0\0"s, false, kUtf16Be},
    // Too short to tell while more may come; decided once the input has ended.
    {""s, false, std::nullopt},
    {"\xff"s, false, std::nullopt},
    {"\xff\xfe"s, false, std::nullopt},
    {"\xff\xfe\0"s, false, std::nullopt},
    {"\0"s, false, std::nullopt},
    {"\0\0"s, false, std::nullopt},
    {"\0\0\xfe"s, false, std::nullopt},
    {"\xfe"s, false, std::nullopt},
    {""s, true, kBytes},
    {"\xff"s, true, kBytes},
    {"\xff\xfe"s, true, kUtf16Le},
    {"\xff\xfe\0"s, true, kUtf16Le},
    {"\0\0\xfe"s, true, kBytes},
    // No mark: bytes, as soon as the first bytes cannot begin one.
    {"a"s, false, kBytes},
    {"\xef\xbb\xbf"s, false, kBytes},  // the UTF-8 mark
    {"\xfe\xfe"s, false, kBytes},
    {"\0a"s, false, kBytes},
    {"\0\0\xff\xfe"s, false, kBytes},
    {"\xff\xff"s, false, kBytes},
};

class MarkCaseTest : public testing::TestWithParam<MarkCase> {};

TEST_P(MarkCaseTest, ChoosesTheUnit) {
  const MarkCase& mark_case = GetParam();
  EXPECT_EQ(UnitFormFromMark(mark_case.first_bytes, mark_case.ended), mark_case.form);
}

INSTANTIATE_TEST_SUITE_P(ByteOrderMark, MarkCaseTest, testing::ValuesIn(kMarkCases));

}  // namespace
