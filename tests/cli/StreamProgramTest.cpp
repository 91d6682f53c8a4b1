// vesprel-convert on inputs that take the stream's harder ways: a blank run
// longer than the converter keeps in memory, and text in 16-bit units.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "ByteAtATimeModel.h"
#include "RunShell.h"
#include "ScratchFiles.h"
#include "UnitAtATimeModel.h"

namespace {

using namespace std::string_literals;

std::string MarkOf(UnitForm form) { return EncodeUnits({0xFEFF}, form); }

// Text, a 4 MiB blank run inside the line, more text: far more than the
// converter keeps in memory.
std::string LineWithLongBlankRun() { return "start" + std::string(4 << 20, ' ') + "\tend  \nnext\n"; }

TEST(StreamConversion, ReadsALongBlankRunAgainFromARegularFileWithTmpdirFull) {
  if (::geteuid() != 0 || !HaveTool("unshare")) GTEST_SKIP() << "needs root and unshare for a private mount";
  ScratchDir dir;
  const std::string input = LineWithLongBlankRun();
  WriteFile(dir / "in", input);
  ::mkdir((dir / "full").c_str(), 0777);
  // A 64 KiB file system, filled up, as $TMPDIR: only the input can give the run back.
  const ShellResult result = RunShell(
      "unshare -m sh -c 'mount -t tmpfs -o size=64k tmpfs " + dir / "full" + " || exit 99; " +
      "cat /dev/zero >" + dir / "full/fill 2>/dev/null; TMPDIR=" + dir / "full" + " exec " +
      VESPREL_CONVERT_PATH + " " + dir / "in" + " " + dir / "out'");
  if (result.exit_code == 99) GTEST_SKIP() << "cannot mount a tmpfs here";
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_TRUE(ReadFile(dir / "out") == ConvertByteAtATime(input).output);
}

TEST(StreamConversion, SpillsALongBlankRunFromAPipeIntoTmpdirOrReportsAReadError) {
  ScratchDir dir;
  const std::string input = LineWithLongBlankRun();
  WriteFile(dir / "in", input);
  ::mkdir((dir / "tmp").c_str(), 0700);
  const auto convert = [&](const std::string& tmpdir) {
    return RunShell("cat " + dir / "in" + " | TMPDIR=" + tmpdir + " " + VESPREL_CONVERT_PATH + " - " + dir / "out");
  };

  const ShellResult spilled = convert(dir / "tmp");
  EXPECT_EQ(spilled.exit_code, 0) << spilled.err;
  EXPECT_TRUE(ReadFile(dir / "out") == ConvertByteAtATime(input).output);
  EXPECT_TRUE(std::filesystem::is_empty(dir / "tmp"));  // the spill file had no name

  const ShellResult failed = convert(dir / "missing");
  EXPECT_EQ(failed.exit_code, 3) << failed.err;  // -3: the input could not be read (kept)
}

// The file from the report that asked for this: 16-bit little-endian text
// with its mark, a blank at the end of the first line and LF line ends.
TEST(UnitStreamConversion, VesprelConvertWritesUnitTextInItsUnitsAndCountsItsLines) {
  ScratchDir dir;
  const std::string input = MarkOf(kUtf16Le) + EncodeUnits({'H', 'e', 'l', 'l', 'o', ' ', '\n'}, kUtf16Le) +
                            EncodeUnits({'W', 'o', 'r', 'l', 'd', '\n'}, kUtf16Le);
  const std::string expected = "\xff\xfe" "H\0e\0l\0l\0o\0\r\0\n\0W\0o\0r\0l\0d\0\r\0\n\0"s;
  WriteFile(dir / "in.txt", input);
  const ShellResult named = RunShell(VESPREL_CONVERT_PATH " " + dir / "in.txt" + " " + dir / "out.txt");
  EXPECT_EQ(named.exit_code, 0) << named.err;
  EXPECT_EQ(named.out, "Total Lines Processed = 2\n");
  EXPECT_EQ(ReadFile(dir / "out.txt"), expected);
  const ShellResult piped = RunShell("cat " + dir / "in.txt" + " | " VESPREL_CONVERT_PATH " - -");
  EXPECT_EQ(piped.exit_code, 0) << piped.err;
  EXPECT_EQ(piped.out, expected);
  EXPECT_EQ(piped.err, "Total Lines Processed = 2\n");
}

}  // namespace
