// File names shown to a person: quoted as the shell reads them back, with
// every byte a terminal could act on escaped.

#include "report/QuotedName.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "RunShell.h"

namespace {

struct Case {
  std::string name, quoted, shown;
};

TEST(QuotedNameTest, QuotesAndEscapesAsTheShellReadsThem) {
  const Case cases[] = {
      {"x.txt", "'x.txt'", "x.txt"},
      {"sp ace", "'sp ace'", "sp ace"},
      {"", "''", ""},
      {"\xC3\xBC.txt", "'\xC3\xBC.txt'", "\xC3\xBC.txt"},
      {"a\nb", "'a'$'\\n''b'", "'a'$'\\n''b'"},
      {"\033[31mx", "$'\\033''[31mx'", "$'\\033''[31mx'"},
      {"x\r", "'x'$'\\r'", "'x'$'\\r'"},
      {"it's", "\"it's\"", "it's"},
      {"it's $HOME", "'it'\\''s $HOME'", "it's $HOME"},
      {"a'\n", "'a'\\'''$'\\n'", "'a'\\'''$'\\n'"},
      {"u\xE9v", "'u'$'\\351''v'", "'u'$'\\351''v'"},            // not UTF-8
      {"c\xC2\x9B" "d", "'c'$'\\302\\233''d'", "'c'$'\\302\\233''d'"},  // C1 control: 8-bit CSI
      {"del\x7F", "'del'$'\\177'", "'del'$'\\177'"},
      {"\xE0\x80\xAF", "$'\\340\\200\\257'", "$'\\340\\200\\257'"},  // overlong '/'
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuotedName(c.name), c.quoted) << testing::PrintToString(c.name);
    EXPECT_EQ(ShownName(c.name), c.shown) << testing::PrintToString(c.name);
  }
}

// Random names of any bytes but NUL: the shell reads each quoted form back
// as the same bytes, and no quoted form holds a control byte.
TEST(QuotedNameTest, TheShellReadsEveryQuotedNameBackWhole) {
  std::mt19937 random(20261218);
  std::string script, expected;
  for (int i = 0; i < 200; ++i) {
    std::string name;
    for (std::size_t length = random() % 12; length > 0; --length) {
      const unsigned pick = random() % 4;
      name += pick == 0 ? static_cast<char>(1 + random() % 255) : pick == 1 ? "'\"$\\ `!"[random() % 7] : 'a';
    }
    const std::string quoted = QuotedName(name);
    for (const char c : quoted) {
      const auto byte = static_cast<unsigned char>(c);
      ASSERT_TRUE(byte >= 0x20 && byte != 0x7F) << testing::PrintToString(name) << " -> " << quoted;
    }
    script += "printf '%s\\0' " + quoted + "\n";
    expected += name + '\0';
  }
  ScratchDir dir;
  WriteFile(dir / "names.sh", script);
  EXPECT_EQ(RunShell("bash " + dir / "names.sh").out, expected);
}

}  // namespace
