// The window program's command line: files, the two answers, "--", and
// options it does not know.
#include "ProgramArguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Answer = ProgramArguments::Answer;

// One call: the arguments after the program's name, and the answer, files and problem text
// expected of it.
struct ArgumentsCase {
  std::vector<std::string> arguments;
  Answer answer;
  std::vector<std::string> files;
  std::string problem;
};

// The name in front fills argv[0]. The pointers lead into `arguments`, which outlives the call.
ProgramArguments Parse(const std::vector<std::string>& arguments) {
  std::vector<const char*> argv{"vesprel"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  return ParseProgramArguments(static_cast<int>(argv.size()), argv.data());
}

TEST(ProgramArgumentsTest, EachArgumentIsAFileOrAnOption) {
  // A lone - is a file, and after the first -- everything is, even a second --. The first of two
  // answers stands. With an unknown option the files before it are kept, but "offscreen" after
  // -platform is not listed. An escape byte in an option is shown as \033.
  const std::vector<ArgumentsCase> cases = {
      {{}, Answer::kNone, {}, ""},
      {{"a b.txt"}, Answer::kNone, {"a b.txt"}, ""},
      {{"a.txt", "b.txt"}, Answer::kNone, {"a.txt", "b.txt"}, ""},
      {{"-"}, Answer::kNone, {"-"}, ""},
      {{"--help"}, Answer::kHelp, {}, ""},
      {{"a.txt", "--version"}, Answer::kVersion, {"a.txt"}, ""},
      {{"--", "--help", "-x"}, Answer::kNone, {"--help", "-x"}, ""},
      {{"--", "a", "--"}, Answer::kNone, {"a", "--"}, ""},
      {{"--help", "--version"}, Answer::kHelp, {}, ""},
      {{"-platform", "offscreen"}, Answer::kUsageError, {}, "unknown option '-platform'"},
      {{"a.txt", "--helpx"}, Answer::kUsageError, {"a.txt"}, "unknown option '--helpx'"},
      {{"-\x1b[31m"}, Answer::kUsageError, {}, "unknown option '-'$'\\033''[31m'"},
  };
  for (const ArgumentsCase& c : cases) {
    const ProgramArguments parsed = Parse(c.arguments);
    // Names the row in a failure message, since EXPECT lets the loop go on.
    const std::string shown = testing::PrintToString(c.arguments);
    EXPECT_EQ(parsed.answer, c.answer) << shown;
    EXPECT_EQ(parsed.files, c.files) << shown;
    EXPECT_EQ(parsed.problem, c.problem) << shown;
  }
}

}  // namespace
