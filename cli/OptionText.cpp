/*
 * Builds the pieces of --help and the lists of option names from the option table, so that a new
 * row shows up in them without a change here. Each function walks the table in order and picks
 * rows by role, form bits and the in_usage flag. The usage lines are put together from bracketed
 * pieces that bring their own leading space, so an empty piece leaves no gap.
 */
#include "OptionText.h"

#include <vector>

namespace {

constexpr std::size_t kHelpColumn = 20;  // where the lines of an option's help start

// Options that choose a form are left out by role; --lock-timeout and "--" drop out because they
// go with two names too.
bool BatchOnly(const OptionRow& row) { return row.role != OptionRole::kForm && (row.forms & Form::kTwoNames) == 0; }

// "a", "a and b", "a, b and c".
std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

// "--jobs=N", "--check".
std::string LongForm(const OptionRow& row) {
  std::string form = "--" + std::string(row.long_name);
  if (!row.argument.empty()) form += "=" + std::string(row.argument);
  return form;
}

// The option's names as --help shows them: "  -j, --jobs=N", "      --check".
std::string HelpLabel(const OptionRow& row) {
  return (row.short_name != '\0' ? "  -" + std::string(1, row.short_name) + ", " : "      ") + LongForm(row);
}

// The options of the usage lines beside the form's own: the short ones
// without a value joined ("[-kqvz]"), then the long ones, then those with a
// value, each in brackets.
std::string UsageSettings(unsigned form) {
  // Three strings keep the groups apart whatever the table's order; for the batch forms they give
  // " [-kqvz] [--force] [--exit-code] [-j N]".
  std::string letters, flags, valued;
  for (const OptionRow& row : OptionTable()) {
    if (!row.in_usage || row.role != OptionRole::kSetting || (row.forms & form) == 0) continue;
    if (!row.argument.empty()) {
      valued +=
          " [" + (row.short_name != '\0' ? OptionName(row) + " " + std::string(row.argument) : LongForm(row)) + "]";
    } else if (row.short_name != '\0') {
      letters += row.short_name;
    } else {
      flags += " [--" + std::string(row.long_name) + "]";
    }
  }
  return (letters.empty() ? "" : " [-" + letters + "]") + flags + valued;
}

std::string EndOfOptionsInUsage(unsigned form) {
  for (const OptionRow& row : OptionTable()) {
    if (row.role == OptionRole::kEndOfOptions && row.in_usage && (row.forms & form) != 0) return " [--]";
  }
  return "";
}

std::string BatchFormChoice() {
  std::string choice;
  for (const OptionRow& row : OptionTable()) {
    // Skips --help and --version, whose form bit lies outside kBatch, which leaves "-i|--check".
    if (row.role != OptionRole::kForm || (row.forms & ~Form::kBatch) != 0) continue;
    choice += (choice.empty() ? "" : "|") + OptionName(row);
  }
  return choice;
}

}  // namespace

std::string OptionName(const OptionRow& row) {
  if (row.short_name != '\0') return "-" + std::string(1, row.short_name);
  return "--" + std::string(row.long_name);
}

std::string BatchOnlyOptionNames() {
  std::vector<std::string> names;
  for (const OptionRow& row : OptionTable()) {
    if (BatchOnly(row)) names.push_back(OptionName(row));
  }
  return Joined(names);
}

std::string FormOptionNames() {
  std::vector<std::string> names;
  for (const OptionRow& row : OptionTable()) {
    if (row.role == OptionRole::kForm) names.push_back(OptionName(row));
  }
  return Joined(names);
}

std::string HelpUsageLines() {
  const std::string two_names =
      "vesprel-convert" + UsageSettings(Form::kTwoNames) + EndOfOptionsInUsage(Form::kTwoNames) + " INPUT OUTPUT\n";
  // Seven spaces, as wide as "Usage: ", line the command up with the first usage line.
  const std::string batch = "       vesprel-convert " + BatchFormChoice() + UsageSettings(Form::kBatch);
  std::string lines = "Usage: " + two_names + batch + EndOfOptionsInUsage(Form::kBatch) + " FILE...\n";
  for (const OptionRow& row : OptionTable()) {
    if (row.role == OptionRole::kNames && row.in_usage) lines += batch + " " + LongForm(row) + "\n";
  }
  return lines;
}

std::string HelpOptionLines() {
  std::string lines;
  for (const OptionRow& row : OptionTable()) {
    std::string label = HelpLabel(row);
    // "  -j, --jobs=N" has 14 characters and gets 6 spaces; "      --follow-symlinks" has 23, past
    // the column, and gets two. The size test also keeps the unsigned subtraction from wrapping.
    label += label.size() < kHelpColumn ? std::string(kHelpColumn - label.size(), ' ') : std::string(2, ' ');
    std::string_view help = row.help;
    for (bool first = true; !help.empty(); first = false) {
      // Relies on every help text ending in a line end: without one, find() gives npos, end
      // becomes 0 and the loop never finishes.
      const std::size_t end = help.find('\n') + 1;
      lines += (first ? label : std::string(kHelpColumn, ' ')) + std::string(help.substr(0, end));
      help.remove_prefix(end);
    }
  }
  return lines;
}
