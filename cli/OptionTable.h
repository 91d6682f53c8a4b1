#pragma once
// The options of vesprel-convert, each stated once: its names, its value,
// the forms of the command it goes with, its lines in --help and its
// paragraph in the manual. The parser (CommandLine.cpp), --help
// (OptionText.h) and the manual's SYNOPSIS and OPTIONS (OptionManual.h,
// written into packaging/vesprel-convert.1 at build time) all read it.

#include <span>
#include <string_view>

enum class Option {
  kInPlace,
  kCheck,
  kForce,
  kKeepDate,
  kQuiet,
  kVerbose,
  kZero,
  kExitCode,
  kJobs,
  kFollowSymlinks,
  kLockTimeout,
  kFiles0From,
  kGit,
  kEndOfOptions,
  kHelp,
  kVersion,
};

// The forms of the command, as bits: which ones an option goes with.
namespace Form {
inline constexpr unsigned kTwoNames = 1u << 0;  // INPUT OUTPUT
inline constexpr unsigned kInPlace = 1u << 1;   // -i FILE...
inline constexpr unsigned kCheck = 1u << 2;     // --check FILE...
inline constexpr unsigned kAlone = 1u << 3;     // --help, --version: nothing beside them
inline constexpr unsigned kBatch = kInPlace | kCheck;
inline constexpr unsigned kAny = kTwoNames | kBatch;
}  // namespace Form

// What an option does to the command line.
enum class OptionRole {
  kForm,          // chooses the form (-i, --check, --help, --version)
  kSetting,       // changes how the form runs
  kNames,         // gives the files instead of names (--files0-from, --git)
  kEndOfOptions,  // "--"
};

struct OptionRow {
  Option option;
  std::string_view long_name;        // "in-place", given as --in-place; empty for "--"
  char short_name;                   // 'i', given as -i; '\0' for none
  std::string_view argument;         // the value's name in --help ("N"); empty: the option takes none
  std::string_view manual_argument;  // the value's name in the manual ("seconds")
  unsigned forms;                    // the Form bits it goes with
  OptionRole role;
  bool in_usage;            // named in --help's usage lines, which leave out the rarer ones
  std::string_view help;    // its lines in --help, each ended by a line end
  std::string_view manual;  // its paragraph in the manual (troff), ended by a line end
};

// Every option, in the order --help and the manual list them.
std::span<const OptionRow> OptionTable();

// The option `long_name` ("in-place", without the dashes) or `short_name`
// names; nullptr for none. "--" is found by neither.
const OptionRow* FindLongOption(std::string_view long_name);
const OptionRow* FindShortOption(char short_name);
