#include "CommandLine.h"

#include <charconv>
#include <string_view>

#include "report/QuotedName.h"

namespace {

constexpr unsigned kMaxJobs = 1024;
constexpr unsigned kMaxLockTimeout = 24 * 60 * 60;

std::optional<unsigned> WholeNumber(std::string_view text, unsigned most) {
  unsigned number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || number > most) {
    return std::nullopt;
  }
  return number;
}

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
    for (index_ = 1; index_ < argc_ && problem_.empty(); ++index_) {
      const std::string_view argument = argv_[index_];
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
    const std::string_view name = option.substr(0, equals);
    const std::optional<std::string_view> value =
        equals == std::string_view::npos ? std::nullopt : std::optional(option.substr(equals + 1));
    if (name == "--files0-from" || name == "--jobs" || name == "--lock-timeout") {
      const std::optional<std::string_view> given = value ? value : NextArgument();
      if (!given) return Fail(std::string(name) + " needs a value");
      if (name == "--jobs") return Jobs(*given);
      if (name == "--lock-timeout") return LockTimeout(*given);
      line_.files0_from = std::string(*given);
      return;
    }
    if (value) return Fail("unknown option " + ShownName(option));
    if (name == "--help") return SetMode(CommandLine::Mode::kHelp);
    if (name == "--version") return SetMode(CommandLine::Mode::kVersion);
    if (name == "--in-place") return SetMode(CommandLine::Mode::kInPlace);
    if (name == "--check") return SetMode(CommandLine::Mode::kCheck);
    if (name == "--force") return void(line_.force = true);
    if (name == "--keep-date") return void(line_.keep_date = true);
    if (name == "--quiet") return void(line_.quiet = true);
    if (name == "--follow-symlinks") return void(line_.follow_symlinks = true);
    if (name == "--zero") return void(line_.zero = true);
    if (name == "--exit-code") return void(line_.exit_code = true);
    if (name == "--verbose") return void(line_.verbose = true);
    if (name == "--git") return void(line_.git = true);
    Fail("unknown option " + ShownName(option));
  }

  void ShortOptions(std::string_view letters) {
    for (std::size_t i = 0; i < letters.size() && problem_.empty(); ++i) {
      switch (letters[i]) {
        case 'i':
          SetMode(CommandLine::Mode::kInPlace);
          break;
        case 'k':
          line_.keep_date = true;
          break;
        case 'q':
          line_.quiet = true;
          break;
        case 'z':
          line_.zero = true;
          break;
        case 'v':
          line_.verbose = true;
          break;
        case 'j': {
          const std::optional<std::string_view> count =
              i + 1 < letters.size() ? std::optional(letters.substr(i + 1)) : NextArgument();
          if (!count) return Fail("-j needs a number");
          return Jobs(*count);
        }
        default:
          return Fail("unknown option " + ShownName("-" + std::string(1, letters[i])));
      }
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
    line_.lock_timeout_seconds = WholeNumber(text, kMaxLockTimeout);
    if (!line_.lock_timeout_seconds) {
      Fail("--lock-timeout needs a number of seconds from 0 to " + std::to_string(kMaxLockTimeout));
    }
  }

  void SetMode(CommandLine::Mode mode) {
    if (mode_set_ && line_.mode != mode) return Fail("-i, --check, --help and --version exclude each other");
    line_.mode = mode;
    mode_set_ = true;
  }

  void Check(int argument_count) {
    using Mode = CommandLine::Mode;
    const bool batch = line_.mode == Mode::kInPlace || line_.mode == Mode::kCheck;
    if (line_.mode == Mode::kHelp || line_.mode == Mode::kVersion) {
      if (argument_count != 1) Fail(line_.mode == Mode::kHelp ? "--help stands alone" : "--version stands alone");
    } else if (!batch) {
      if (line_.force || line_.keep_date || line_.quiet || line_.zero || line_.exit_code || line_.verbose ||
          line_.jobs != 0 || line_.files0_from || line_.follow_symlinks || line_.git) {
        Fail("--force, -k, -q, -v, -z, -j, --exit-code, --follow-symlinks, --files0-from and --git go with -i or "
             "--check");
      } else if (line_.names.size() != 2) {
        Fail("needs an input and an output name");
      }
    } else if (line_.files0_from && !line_.names.empty()) {
      Fail("file names and --files0-from exclude each other");
    } else if (line_.git && (line_.files0_from || !line_.names.empty())) {
      Fail("--git lists the files itself: no file names or --files0-from with it");
    } else if (!line_.files0_from && !line_.git && line_.names.empty()) {
      Fail("needs the names of the files");
    } else if (line_.mode == Mode::kCheck && line_.keep_date) {
      Fail("-k goes with -i");
    } else if (line_.verbose && line_.zero) {
      Fail("-v and -z exclude each other: -v lists places, -z names");
    }
  }

  void Fail(std::string problem) { problem_ = std::move(problem); }

  int argc_;
  char** argv_;
  int index_ = 1;
  CommandLine line_;
  bool mode_set_ = false;
  std::string problem_;
};

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, char** argv) { return Parser(argc, argv).Parse(); }
