#pragma once
// The option table (OptionTable.h) as the command's own words: the names in
// its messages, and --help's usage lines and list of options.

#include <string>

#include "OptionTable.h"

// The option as a message names it: "-k" where it has a short name, else
// "--force"; "--" for the end of the options.
std::string OptionName(const OptionRow& row);

// The options that go only with the forms for many files (-i, --check), as
// "--force, -k, ... and --git"; and those that choose the form, as
// "-i, --check, --help and --version".
std::string BatchOnlyOptionNames();
std::string FormOptionNames();

// --help's usage lines, one for each form; the rarer options are left to
// the list below them.
std::string HelpUsageLines();

// --help's list of the options: each one's names at the left, its lines
// beside them.
std::string HelpOptionLines();
