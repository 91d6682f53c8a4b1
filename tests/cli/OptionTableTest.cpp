// The option table against what reads and shows it: the parser takes each
// option in exactly the forms the table gives it, spelt long or short, with
// its value; --help shows each one with its lines; the manual page built
// from the table names each one in its SYNOPSIS and holds its paragraph.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "OptionTable.h"
#include "RunShell.h"

namespace {

// A value each option that takes one accepts.
std::string ValueFor(const OptionRow& row) { return row.option == Option::kFiles0From ? "list" : "2"; }

struct FormCase {
  unsigned form;
  std::vector<std::string> before;  // what chooses the form
  std::vector<std::string> names;   // what follows the option
};

const FormCase kForms[] = {
    {Form::kTwoNames, {}, {"in.txt", "out.txt"}},
    {Form::kInPlace, {"-i"}, {"a.txt"}},
    {Form::kCheck, {"--check"}, {"a.txt"}},
};

bool Parses(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "vesprel-convert");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data()).line.has_value();
}

// Every spelling of the option: --name, --name=VALUE, --name VALUE, -x, -xVALUE, -x VALUE.
std::vector<std::vector<std::string>> Spellings(const OptionRow& row) {
  const std::string long_name = "--" + std::string(row.long_name);
  const std::string short_name = row.short_name != '\0' ? "-" + std::string(1, row.short_name) : "";
  if (row.argument.empty()) {
    std::vector<std::vector<std::string>> spellings = {{long_name}};
    if (!short_name.empty()) spellings.push_back({short_name});
    return spellings;
  }
  std::vector<std::vector<std::string>> spellings = {{long_name + "=" + ValueFor(row)}, {long_name, ValueFor(row)}};
  if (!short_name.empty()) {
    spellings.push_back({short_name + ValueFor(row)});
    spellings.push_back({short_name, ValueFor(row)});
  }
  return spellings;
}

TEST(OptionTable, TheParserTakesEachOptionInTheFormsTheTableGives) {
  for (const OptionRow& row : OptionTable()) {
    if (row.role == OptionRole::kForm || row.role == OptionRole::kEndOfOptions) continue;
    for (const FormCase& form : kForms) {
      for (const std::vector<std::string>& spelling : Spellings(row)) {
        std::vector<std::string> arguments = form.before;
        arguments.insert(arguments.end(), spelling.begin(), spelling.end());
        // An option that gives the files stands for the names.
        if (row.role != OptionRole::kNames) arguments.insert(arguments.end(), form.names.begin(), form.names.end());
        EXPECT_EQ(Parses(arguments), (row.forms & form.form) != 0)
            << spelling[0] << " with form " << form.form << " (the table gives " << row.forms << ")";
      }
    }
  }
}

TEST(OptionTable, HelpShowsEachOptionWithItsLines) {
  const ShellResult help = RunShell(std::string(VESPREL_CONVERT_PATH) + " --help");
  ASSERT_EQ(help.exit_code, 0);
  std::size_t at = 0;
  for (const OptionRow& row : OptionTable()) {
    const std::string name = "--" + std::string(row.long_name);
    at = help.out.find(name, at);
    ASSERT_NE(at, std::string::npos) << name << " missing from --help, or out of the table's order";
    std::istringstream lines{std::string(row.help)};
    for (std::string line; std::getline(lines, line);) {
      at = help.out.find(line + "\n", at);
      ASSERT_NE(at, std::string::npos) << "--help lacks " << name << "'s line: " << line;
    }
  }
}

#if defined(VESPREL_CONVERT_MANUAL_PATH)
std::string Section(const std::string& page, const std::string& heading) {
  const std::size_t start = page.find(".SH " + heading + "\n");
  const std::size_t end = page.find("\n.SH ", start + 1);
  return start == std::string::npos ? "" : page.substr(start, end - start);
}

bool JoinedOrAlone(const std::string& synopsis, char short_name) {
  std::istringstream lines(synopsis);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t dash = line.find("\\-");
    if (dash == std::string::npos || line.compare(dash + 2, 2, "\\-") == 0) continue;
    const std::string letters = line.substr(dash + 2, line.find_first_of(" \"", dash) - dash - 2);
    if (letters.find(short_name) != std::string::npos) return true;
  }
  return false;
}

TEST(OptionTable, TheManualNamesEachOptionAndHoldsItsParagraph) {
  std::ifstream file(VESPREL_CONVERT_MANUAL_PATH);
  std::ostringstream read;
  read << file.rdbuf();
  const std::string page = read.str();
  const std::string synopsis = Section(page, "SYNOPSIS");
  const std::string options = Section(page, "OPTIONS");
  ASSERT_FALSE(options.empty()) << VESPREL_CONVERT_MANUAL_PATH;
  for (const OptionRow& row : OptionTable()) {
    std::string name = "\\-\\-";
    for (const char c : row.long_name) name += c == '-' ? std::string("\\-") : std::string(1, c);
    // Short names stand alone ("\-j N") or joined with others ("[ \-kqvz ]").
    const bool in_synopsis =
        row.short_name != '\0' ? JoinedOrAlone(synopsis, row.short_name) : synopsis.find(name) != std::string::npos;
    EXPECT_TRUE(in_synopsis) << name << " missing from the SYNOPSIS";
    EXPECT_NE(options.find(name), std::string::npos) << name << " missing from OPTIONS";
    EXPECT_NE(options.find(std::string(row.manual)), std::string::npos) << name << "'s paragraph missing from OPTIONS";
  }
}
#endif

}  // namespace
