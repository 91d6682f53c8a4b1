/*
 * Turns the arguments into a filled CommandLine or one phrase saying what is wrong. A single pass
 * sorts them into names, long options and joined letters, looks each option up in the option table
 * and records both its effect and its row. Which options and names go together is judged only
 * after the pass, when the mode is final. A non-empty problem_ is the stop signal throughout: it
 * ends the pass, skips the later checks and discards the half-filled line.
 */
#include "CommandLine.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "OptionTable.h"
#include "OptionText.h"
#include "report/QuotedName.h"

namespace {

constexpr unsigned kMaxJobs = 1024;
constexpr unsigned kMaxLockTimeout = 24 * 60 * 60;

// Takes digits only, up to and including `most`. from_chars stops at the first other character, so
// "4x" leaves `end` short of the text's end and is refused, as are "+4", "-1" and a number too
// large for unsigned.
std::optional<unsigned> WholeNumber(std::string_view text, unsigned most) {
  unsigned number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || number > most) {
    return std::nullopt;
  }
  return number;
}

// A typed 0 is refused because 0 in CommandLine::jobs already means one for each processor.
std::optional<unsigned> JobCount(std::string_view text) {
  const std::optional<unsigned> jobs = WholeNumber(text, kMaxJobs);
  if (jobs == 0u) return std::nullopt;
  return jobs;
}

class Parser {
 public:
  Parser(int argc, char** argv) : argc_(argc), argv_(argv) {}

  ParsedCommandLine Parse() {
    bool options_ended = false;
    // The index is a member because NextArgument moves it past a value, which would otherwise be
    // read again as a name.
    for (index_ = 1; index_ < argc_ && problem_.empty(); ++index_) {
      const std::string_view argument = argv_[index_];
      // The test for an empty argument must come before argument[0] is read.
      if (options_ended || argument == "-" || argument.empty() || argument[0] != '-') {
        line_.names.emplace_back(argument);
      } else if (argument == "--") {
        options_ended = true;
      } else if (argument.starts_with("--")) {
        LongOption(argument);
      } else {
        ShortOptions(argument.substr(1));
      }
    }
    if (problem_.empty()) Check(argc_ - 1);
    if (!problem_.empty()) return {std::nullopt, problem_};
    return {line_, {}};
  }

 private:
  void LongOption(std::string_view option) {
    const std::size_t equals = option.find('=');
    // Without "=", `equals` is npos and the whole option is the name. "--lock-timeout=5" splits
    // into "--lock-timeout" and "5"; "--lock-timeout=" has an empty value, which still counts as
    // given, so the next argument is not taken.
    const std::string_view name = option.substr(0, equals);
    const std::optional<std::string_view> value =
        equals == std::string_view::npos ? std::nullopt : std::optional(option.substr(equals + 1));
    const OptionRow* row = FindLongOption(name.substr(2));
    // A value given to an option that takes none, as in "--help=x", is reported as an unknown
    // option.
    if (row == nullptr || (value && row->argument.empty())) return Fail("unknown option " + ShownName(option));
    if (row->argument.empty()) return Apply(*row, std::nullopt);
    // The next argument is taken whatever it looks like, even "--" or another option.
    const std::optional<std::string_view> given = value ? value : NextArgument();
    if (!given) return Fail(std::string(name) + " needs a value");
    Apply(*row, given);
  }

  void ShortOptions(std::string_view letters) {
    for (std::size_t i = 0; i < letters.size() && problem_.empty(); ++i) {
      const OptionRow* row = FindShortOption(letters[i]);
      if (row == nullptr) return Fail("unknown option " + ShownName("-" + std::string(1, letters[i])));
      if (row->argument.empty()) {
        Apply(*row, std::nullopt);
        continue;
      }
      // The value is the rest of the argument, or the next one (-j4, -j 4).
      const std::optional<std::string_view> value =
          i + 1 < letters.size() ? std::optional(letters.substr(i + 1)) : NextArgument();
      if (!value) return Fail(OptionName(*row) + " needs a number");
      // Ends the letters, since the value used up the rest: "-j4q" gives the value "4q", which
      // JobCount refuses.
      return Apply(*row, value);
    }
  }

  // What the option does; `value` is given where it takes one.
  void Apply(const OptionRow& row, std::optional<std::string_view> value) {
    // Check later reads the forms each option goes with from these rows. Only their addresses are
    // kept, so they must outlive the parser.
    given_.push_back(&row);
    switch (row.option) {
      case Option::kInPlace:
        return SetMode(CommandLine::Mode::kInPlace);
      case Option::kCheck:
        return SetMode(CommandLine::Mode::kCheck);
      case Option::kHelp:
        return SetMode(CommandLine::Mode::kHelp);
      case Option::kVersion:
        return SetMode(CommandLine::Mode::kVersion);
      case Option::kForce:
        return void(line_.force = true);
      case Option::kKeepDate:
        return void(line_.keep_date = true);
      case Option::kQuiet:
        return void(line_.quiet = true);
      case Option::kVerbose:
        return void(line_.verbose = true);
      case Option::kZero:
        return void(line_.zero = true);
      case Option::kExitCode:
        return void(line_.exit_code = true);
      case Option::kFollowSymlinks:
        return void(line_.follow_symlinks = true);
      case Option::kGit:
        return void(line_.git = true);
      case Option::kJobs:
        // Read without a test: both callers pass a value whenever the row's `argument` is not
        // empty, so the rows of the options that read *value must have one.
        return Jobs(*value);
      case Option::kLockTimeout:
        return LockTimeout(*value);
      case Option::kFiles0From:
        return void(line_.files0_from = std::string(*value));
      case Option::kEndOfOptions:
        return;
    }
  }

  std::optional<std::string_view> NextArgument() {
    if (index_ + 1 >= argc_) return std::nullopt;
    return std::string_view(argv_[++index_]);
  }

  void Jobs(std::string_view text) {
    const std::optional<unsigned> jobs = JobCount(text);
    if (!jobs) return Fail("-j needs a number from 1 to " + std::to_string(kMaxJobs));
    line_.jobs = *jobs;
  }

  void LockTimeout(std::string_view text) {
    // 0 is a valid limit here, unlike for -j; an unset field is what stands for the default.
    line_.lock_timeout_seconds = WholeNumber(text, kMaxLockTimeout);
    if (!line_.lock_timeout_seconds) {
      Fail("--lock-timeout needs a number of seconds from 0 to " + std::to_string(kMaxLockTimeout));
    }
  }

  // The same mode may be given twice, but two different ones fail, --help with --version included.
  void SetMode(CommandLine::Mode mode) {
    if (mode_set_ && line_.mode != mode) return Fail(FormOptionNames() + " exclude each other");
    line_.mode = mode;
    mode_set_ = true;
  }

  // Reports only the first rule broken, so the order of the tests decides the message. The count
  // includes options and "--", not just names, so even "--help --" is refused.
  void Check(int argument_count) {
    using Mode = CommandLine::Mode;
    const bool batch = line_.mode == Mode::kInPlace || line_.mode == Mode::kCheck;
    if (line_.mode == Mode::kHelp || line_.mode == Mode::kVersion) {
      if (argument_count != 1) Fail(line_.mode == Mode::kHelp ? "--help stands alone" : "--version stands alone");
    } else if (!batch) {
      // Tested before the number of names, so a misplaced option is reported rather than a wrong
      // count.
      if (GivenOutside(Form::kTwoNames) != nullptr) {
        Fail(BatchOnlyOptionNames() + " go with -i or --check");
      } else if (line_.names.size() != 2) {
        Fail("needs an input and an output name");
      }
    } else if (line_.files0_from && !line_.names.empty()) {
      Fail("file names and --files0-from exclude each other");
    } else if (line_.git && (line_.files0_from || !line_.names.empty())) {
      Fail("--git lists the files itself: no file names or --files0-from with it");
    } else if (!line_.files0_from && !line_.git && line_.names.empty()) {
      Fail("needs the names of the files");
    } else if (const OptionRow* misplaced = line_.mode == Mode::kCheck ? GivenOutside(Form::kCheck) : nullptr) {
      Fail(OptionName(*misplaced) + " goes with -i");
    } else if (line_.verbose && line_.zero) {
      Fail("-v and -z exclude each other: -v lists places, -z names");
    }
  }

  // The first option given that does not go with `form`.
  const OptionRow* GivenOutside(unsigned form) const {
    for (const OptionRow* row : given_) {
      // `forms` is a set of bits, one or more for the forms an option goes with. Options that
      // choose the form themselves are passed over.
      if (row->role != OptionRole::kForm && (row->forms & form) == 0) return row;
    }
    return nullptr;
  }

  // A second call would replace the first message, so callers stop after it; the phrase must not
  // be empty, or the failure would go unnoticed.
  void Fail(std::string problem) { problem_ = std::move(problem); }

  int argc_;
  char** argv_;
  int index_ = 1;
  CommandLine line_;
  std::vector<const OptionRow*> given_;  // every option given, in order
  bool mode_set_ = false;
  std::string problem_;
};

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, char** argv) { return Parser(argc, argv).Parse(); }
