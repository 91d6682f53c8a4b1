// Each system call of each way the output takes its place, refused with an
// error of its own through strace: the message names the output and gives
// that very error, whatever the step that met it, in both forms (INPUT
// OUTPUT, and -i FILE). The ways: a new file, a replacement by rename (one
// link), and writing over in place (two links). The writing of the copy is
// refused by a file size limit instead (EFBIG past 8 KiB, so that the message
// itself can be written): the first write(2) of a process may be its
// sanitizer's own.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>

#include "RunShell.h"
#include "ScratchFiles.h"

namespace {

const std::string kConvert = VESPREL_CONVERT_PATH;

enum class Route { kNewFile, kRename, kInPlace };
enum class Form { kTwoNames, kInPlaceBatch };

struct Injection {
  Form form;
  Route route;
  const char* call;
  int error;
  const char* when = "";  // strace's :when=, "" for every call; "limit": a file size limit instead
  const char* verb = "write";
};

const char* NameOf(Route route) {
  switch (route) {
    case Route::kNewFile:
      return "NewFile";
    case Route::kRename:
      return "Rename";
    case Route::kInPlace:
      break;
  }
  return "InPlace";
}

std::string CaseName(const Injection& c) {
  return std::string(c.form == Form::kTwoNames ? "TwoNames" : "Batch") + NameOf(c.route) + "_" + c.call + "_" +
         strerrorname_np(c.error);
}

void PrintTo(const Injection& c, std::ostream* os) { *os << CaseName(c); }

class InjectedFailureTest : public testing::TestWithParam<Injection> {
 protected:
  ScratchDir dir;
  const std::string in = dir / "in.txt";
  const std::string out = dir / "out.txt";

  // The files as the route needs them; the command line after the injection.
  std::string Prepare(const Injection& c) {
    // More than the limit lets through, where there is one.
    const std::string filler(std::string(c.when) == "limit" ? 64 << 10 : 0, 'x');
    WriteFile(in, filler + "a  \nb\n");
    if (c.route != Route::kNewFile) WriteFile(out, filler + "kept  \n");
    const bool linked = c.route != Route::kInPlace || ::link(out.c_str(), (dir / "other.txt").c_str()) == 0;
    EXPECT_TRUE(linked);
    return c.form == Form::kTwoNames ? kConvert + " " + in + " " + out : kConvert + " -i " + out;
  }
};

TEST_P(InjectedFailureTest, TheMessageGivesThatError) {
  const Injection& c = GetParam();
  const std::string strace = StracePrefix("-f -o /dev/null ");
  if (strace.empty()) GTEST_SKIP() << "strace cannot run here";
  const std::string command = Prepare(c);
  const std::string when = *c.when ? std::string(":when=") + c.when : "";
  const std::string injected = std::string(c.when) == "limit"
                                   ? "ulimit -f 8; trap '' XFSZ; " + command
                                   : strace + "-e inject=" + c.call + ":error=" + strerrorname_np(c.error) + when +
                                         " " + command;
  const ShellResult result = RunShell("(" + injected + ")");
  const std::string line =
      "vesprel-convert: cannot " + std::string(c.verb) + " '" + out + "': " + std::strerror(c.error) + "\n";
  EXPECT_NE(result.err.find(line), std::string::npos) << result.err;
  EXPECT_NE(result.exit_code, 0);
}

constexpr Form kTwo = Form::kTwoNames;
constexpr Form kBatch = Form::kInPlaceBatch;

INSTANTIATE_TEST_SUITE_P(
    EveryRoute, InjectedFailureTest,
    testing::Values(Injection{kTwo, Route::kNewFile, "write", EFBIG, "limit"},
                    Injection{kTwo, Route::kNewFile, "fsync", EIO},
                    Injection{kTwo, Route::kNewFile, "linkat", EACCES},
                    Injection{kTwo, Route::kNewFile, "fchmod", EROFS, "", "create"},
                    Injection{kTwo, Route::kRename, "write", EFBIG, "limit"},
                    Injection{kTwo, Route::kRename, "fsync", EIO},
                    Injection{kTwo, Route::kRename, "linkat", EACCES},
                    Injection{kTwo, Route::kRename, "fchmod", EROFS},
                    Injection{kTwo, Route::kInPlace, "write", EFBIG, "limit"},
                    Injection{kTwo, Route::kInPlace, "fsync", EIO},
                    Injection{kTwo, Route::kInPlace, "linkat", EACCES},
                    Injection{kTwo, Route::kInPlace, "fallocate", ENOSPC},
                    Injection{kTwo, Route::kInPlace, "pwrite64", EIO},
                    Injection{kTwo, Route::kInPlace, "ftruncate", EFBIG},
                    Injection{kBatch, Route::kRename, "write", EFBIG, "limit"},
                    Injection{kBatch, Route::kRename, "linkat", EACCES},
                    Injection{kBatch, Route::kRename, "syncfs", EIO},
                    Injection{kBatch, Route::kInPlace, "linkat", EACCES},
                    Injection{kBatch, Route::kInPlace, "fallocate", ENOSPC},
                    Injection{kBatch, Route::kInPlace, "pwrite64", EIO},
                    Injection{kBatch, Route::kInPlace, "syncfs", EIO}),
    [](const testing::TestParamInfo<Injection>& info) { return CaseName(info.param); });

}  // namespace
