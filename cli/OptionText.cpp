#include "OptionText.h"

#include <vector>

namespace {

constexpr std::size_t kHelpColumn = 20;  // where the lines of an option's help start

bool BatchOnly(const OptionSpec& spec) { return spec.role != Role::kForm && (spec.forms & Form::kTwoNames) == 0; }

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
std::string LongForm(const OptionSpec& spec) {
  std::string form = "--" + std::string(spec.long_name);
  if (!spec.argument.empty()) form += "=" + std::string(spec.argument);
  return form;
}

// The option's names as --help shows them: "  -j, --jobs=N", "      --check".
std::string HelpLabel(const OptionSpec& spec) {
  return (spec.short_name != '\0' ? "  -" + std::string(1, spec.short_name) + ", " : "      ") + LongForm(spec);
}

// The options of the usage lines beside the form's own: the short ones
// without a value joined ("[-kqvz]"), then the long ones, then those with a
// value, each in brackets.
std::string UsageSettings(unsigned form) {
  std::string letters, flags, valued;
  for (const OptionSpec& spec : OptionTable()) {
    if (!spec.in_usage || spec.role != Role::kSetting || (spec.forms & form) == 0) continue;
    if (!spec.argument.empty()) {
      valued +=
          " [" + (spec.short_name != '\0' ? OptionName(spec) + " " + std::string(spec.argument) : LongForm(spec)) + "]";
    } else if (spec.short_name != '\0') {
      letters += spec.short_name;
    } else {
      flags += " [--" + std::string(spec.long_name) + "]";
    }
  }
  return (letters.empty() ? "" : " [-" + letters + "]") + flags + valued;
}

std::string EndOfOptionsInUsage(unsigned form) {
  for (const OptionSpec& spec : OptionTable()) {
    if (spec.role == Role::kEndOfOptions && spec.in_usage && (spec.forms & form) != 0) return " [--]";
  }
  return "";
}

std::string BatchFormChoice() {
  std::string choice;
  for (const OptionSpec& spec : OptionTable()) {
    if (spec.role != Role::kForm || (spec.forms & ~Form::kBatch) != 0) continue;
    choice += (choice.empty() ? "" : "|") + OptionName(spec);
  }
  return choice;
}

}  // namespace

std::string OptionName(const OptionSpec& spec) {
  if (spec.short_name != '\0') return "-" + std::string(1, spec.short_name);
  return "--" + std::string(spec.long_name);
}

std::string BatchOnlyOptionNames() {
  std::vector<std::string> names;
  for (const OptionSpec& spec : OptionTable()) {
    if (BatchOnly(spec)) names.push_back(OptionName(spec));
  }
  return Joined(names);
}

std::string FormOptionNames() {
  std::vector<std::string> names;
  for (const OptionSpec& spec : OptionTable()) {
    if (spec.role == Role::kForm) names.push_back(OptionName(spec));
  }
  return Joined(names);
}

std::string HelpUsageLines() {
  const std::string two_names =
      "vesprel-convert" + UsageSettings(Form::kTwoNames) + EndOfOptionsInUsage(Form::kTwoNames) + " INPUT OUTPUT\n";
  const std::string batch = "       vesprel-convert " + BatchFormChoice() + UsageSettings(Form::kBatch);
  std::string lines = "Usage: " + two_names + batch + EndOfOptionsInUsage(Form::kBatch) + " FILE...\n";
  for (const OptionSpec& spec : OptionTable()) {
    if (spec.role == Role::kNames && spec.in_usage) lines += batch + " " + LongForm(spec) + "\n";
  }
  return lines;
}

std::string HelpOptionLines() {
  std::string lines;
  for (const OptionSpec& spec : OptionTable()) {
    std::string label = HelpLabel(spec);
    label += label.size() < kHelpColumn ? std::string(kHelpColumn - label.size(), ' ') : std::string(2, ' ');
    std::string_view help = spec.help;
    for (bool first = true; !help.empty(); first = false) {
      const std::size_t end = help.find('\n') + 1;
      lines += (first ? label : std::string(kHelpColumn, ' ')) + std::string(help.substr(0, end));
      help.remove_prefix(end);
    }
  }
  return lines;
}
