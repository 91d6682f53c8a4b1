#include "OptionManual.h"

#include <string_view>
#include <vector>

#include "OptionTable.h"

namespace {

// Troff's minus for each "-" of a name, so that it is never a hyphen.
std::string Dashes(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '-') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

std::string ShortName(const OptionRow& row) { return "\\-" + std::string(1, row.short_name); }
std::string LongName(const OptionRow& row) { return "\\-\\-" + Dashes(row.long_name); }
std::string Name(const OptionRow& row) { return row.short_name != '\0' ? ShortName(row) : LongName(row); }

// The entry's first line: ".BR \-k ", " \-\-keep\-date", ".BI \-\-files0\-from= list".
std::string EntryLabel(const OptionRow& row) {
  const std::string argument(row.manual_argument);
  if (row.short_name != '\0' && !row.argument.empty()) {
    return ".BR \"" + ShortName(row) + " \" \\fI" + argument + "\\fP \", \" " + LongName(row) + "= \\fI" + argument +
           "\\fP";
  }
  if (row.short_name != '\0') return ".BR " + ShortName(row) + " \", \" " + LongName(row);
  if (!row.argument.empty()) return ".BI " + LongName(row) + "= " + argument;
  return ".B " + LongName(row);
}

// A form's options in brackets, a line each: the short ones without a value
// joined, then the long ones, then those with a value.
std::string SynopsisSettings(unsigned form) {
  std::string letters, flags, valued;
  for (const OptionRow& row : OptionTable()) {
    if (row.role != OptionRole::kSetting || (row.forms & form) == 0) continue;
    const std::string argument = "\\fI" + std::string(row.manual_argument) + "\\fP";
    if (!row.argument.empty()) {
      valued +=
          ".RB [ \"" + (row.short_name != '\0' ? ShortName(row) + " " : LongName(row) + "=") + argument + "\" ]\n";
    } else if (row.short_name != '\0') {
      letters += row.short_name;
    } else {
      flags += ".RB [ " + LongName(row) + " ]\n";
    }
  }
  return (letters.empty() ? "" : ".RB [ \\-" + letters + " ]\n") + flags + valued;
}

std::vector<const OptionRow*> Matching(bool (*wanted)(const OptionRow&)) {
  std::vector<const OptionRow*> found;
  for (const OptionRow& row : OptionTable()) {
    if (wanted(row)) found.push_back(&row);
  }
  return found;
}

bool ChoosesBatchForm(const OptionRow& row) {
  return row.role == OptionRole::kForm && (row.forms & ~Form::kBatch) == 0;
}
bool StandsAlone(const OptionRow& row) { return row.role == OptionRole::kForm && row.forms == Form::kAlone; }
bool GivesNames(const OptionRow& row) { return row.role == OptionRole::kNames; }
bool BatchOnly(const OptionRow& row) { return row.role != OptionRole::kForm && (row.forms & Form::kTwoNames) == 0; }
bool InPlaceOnly(const OptionRow& row) { return row.role != OptionRole::kForm && row.forms == Form::kInPlace; }

// Bold names with `joint` between them, a line each: ".B a\nor\n.B b\n";
// with more than two, ".BR a ,\n" before them.
std::string NameList(const std::vector<const OptionRow*>& rows, const char* joint) {
  std::string lines;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const bool comma = i + 2 < rows.size();
    lines += (comma ? ".BR " : ".B ") + Name(*rows[i]) + (comma ? " ,\n" : "\n");
    if (i + 2 == rows.size()) lines += std::string(joint) + "\n";
  }
  return lines;
}

std::string BatchFormLine() {
  std::string line = ".B vesprel-convert\n.BR";
  const std::vector<const OptionRow*> choices = Matching(ChoosesBatchForm);
  for (std::size_t i = 0; i < choices.size(); ++i) line += (i > 0 ? " \" | \" " : " ") + Name(*choices[i]);
  return line + "\n" + SynopsisSettings(Form::kBatch);
}

// Where options may stand, and which go with the forms for many files only.
std::string OptionsClosing() {
  std::string text =
      ".PP\nOptions may stand anywhere before\n.BR \\-\\- ,\nand short ones may be joined\n.RB ( \\-ikq ).\n";
  text += NameList(Matching(BatchOnly), "and") + "go with\n" + NameList(Matching(ChoosesBatchForm), "or");
  const std::vector<const OptionRow*> in_place_only = Matching(InPlaceOnly);
  if (in_place_only.empty()) return text + "only.\n";
  std::string exceptions = NameList(in_place_only, "and");
  exceptions.replace(0, exceptions.find(' ') + 1, ".RB ( ");  // the first name opens the bracket
  return text + "only\n" + exceptions + "with\n.B \\-i\nonly).\n";
}

}  // namespace

std::string ManualSynopsis() {
  // Names are not hyphenated, and lines not stretched, in the list of options.
  std::string lines =
      ".nh\n.ad l\n.B vesprel-convert\n" + SynopsisSettings(Form::kTwoNames) + ".RB [ \\-\\- ]\n.I input\n.I output\n";
  lines += ".br\n" + BatchFormLine() + ".RB [ \\-\\- ]\n.IR file ...\n";
  for (const OptionRow* names : Matching(GivesNames)) {
    lines += ".br\n" + BatchFormLine() + EntryLabel(*names) + "\n";
  }
  lines += ".br\n.B vesprel-convert\n" + NameList(Matching(StandsAlone), "|");
  return lines + ".ad\n.hy\n";
}

std::string ManualOptions() {
  std::string text;
  for (const OptionRow& row : OptionTable()) text += ".TP\n" + EntryLabel(row) + "\n" + std::string(row.manual);
  return text + OptionsClosing();
}

std::string ManualPage(const std::string& page_template) {
  std::string page;
  std::string_view rest = page_template;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (line == kSynopsisMarker) {
      page += ManualSynopsis();
    } else if (line == kOptionsMarker) {
      page += ManualOptions();
    } else {
      page += std::string(line) + "\n";
    }
  }
  return page;
}
