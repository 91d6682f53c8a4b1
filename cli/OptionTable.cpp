/*
 * Keeps the program's options in one constant array and looks rows up in it by long or short name.
 * Both lookups scan from the first row and return a pointer into the array, while OptionTable()
 * lends out the whole array for callers that go through every row. A row without a short letter
 * holds '\0' there, and the row for "--" has an empty long name, so the lookups turn those two
 * values away before they scan. Rows are filled by position, so neighbouring fields of the same
 * type, such as the value's name for --help and the one for the manual, compile even when swapped.
 */
#include "OptionTable.h"

#include <array>

namespace {

// clang-format off
constexpr std::array kOptions = {
  OptionRow{Option::kInPlace, "in-place", 'i', "", "", Form::kInPlace, OptionRole::kForm,
     true,
         "convert each FILE into itself, safely as above; a file\n"
         "that would not change is not written at all; a file\n"
         "that several names lead to is converted once\n",
     R"man(Convert each
.I file
into itself.
)man"},
  OptionRow{Option::kCheck, "check", '\0', "", "", Form::kCheck, OptionRole::kForm,
     true,
         "write nothing: print the name of each FILE that would\n"
         "change\n",
     R"man(Write nothing; print the names of the files that would change.
)man"},
  OptionRow{Option::kForce, "force", '\0', "", "", Form::kBatch, OptionRole::kSetting,
     true,
         "also convert or check files that look binary (a NUL\n"
         "byte in the first 32 KiB, no 16/32-bit byte-order mark),\n"
         "which are skipped otherwise\n",
     R"man(Convert or check files that look binary too.
)man"},
  OptionRow{Option::kKeepDate, "keep-date", 'k', "", "", Form::kInPlace, OptionRole::kSetting,
     true,
         "a converted file keeps its modification time\n",
     R"man(A converted file keeps its modification time (and its access time) from
before the conversion.
Only with
.BR \-i .
)man"},
  OptionRow{Option::kQuiet, "quiet", 'q', "", "", Form::kBatch, OptionRole::kSetting,
     true,
         "no line count for each converted file, no note for a\n"
         "skipped one, no summary; what -z and -v list stays\n",
     R"man(Print no line count for each converted file, no note for a skipped one and
no summary.
Failures, the names that
.B \-\-check
lists and what
.B \-z
and
.B \-v
list are still printed.
)man"},
  OptionRow{Option::kVerbose, "verbose", 'v', "", "", Form::kBatch, OptionRole::kSetting,
     true,
         "each line that changes (--check) or changed (-i), as\n"
         "NAME:LINE: trailing blanks, LF line end, CR line end or\n"
         "no line end; at most 10 for a file, then\n"
         "NAME: \xE2\x80\xA6 and N more lines\n",
     R"man(For each line that changes
.RB ( \-\-check )
or changed
.RB ( \-i ),
print where and how, as editors and CI problem matchers read places:
.IB name : line ": trailing blanks" ,
.BR "LF line end" ,
.B "CR line end"
or
.B "no line end"
(the last line), several joined by commas; at most 10 lines of a file, then
.IB name ": \[u2026] and " N " more lines" .
With
.BR \-\-check
these lines take the place of the bare names; not with
.BR \-z .
)man"},
  OptionRow{Option::kZero, "zero", 'z', "", "", Form::kBatch, OptionRole::kSetting,
     true,
         "end each name printed with a NUL byte, not a line end\n"
         "(-i: the names of the files changed, without counts)\n",
     R"man(End each name printed on standard output with a NUL byte instead of a line
end:
.B \-\-check
lists the files that would change,
.B \-i
the files it changed (without their line counts).
)man"},
  OptionRow{Option::kExitCode, "exit-code", '\0', "", "", Form::kBatch, OptionRole::kSetting,
     true,
         "exit 1 when a file was changed (-i) or would change\n"
         "(--check, which does so anyway)\n",
     R"man(Exit with 1 when a file was changed
.RB ( \-i ,
as a check that fixes what it finds) or would change
.RB ( \-\-check ,
which does so without it).
)man"},
  OptionRow{Option::kJobs, "jobs", 'j', "N", "N", Form::kBatch, OptionRole::kSetting,
     true,
         "convert N files at once (default: one per processor)\n",
     R"man(Convert
.I N
files at once (1 to 1024; by default one for each processor).
)man"},
  OptionRow{Option::kFollowSymlinks, "follow-symlinks", '\0', "", "", Form::kBatch, OptionRole::kSetting,
     false,
         "convert or check the file a symbolic link leads to\n"
         "(which is skipped otherwise)\n",
     R"man(Convert or check the file that a symbolic link among the
.IR file s
leads to, in place through the link (the link stays).
Without it a symbolic link is skipped with a note, which leaves the exit
status alone.
)man"},
  OptionRow{Option::kLockTimeout, "lock-timeout", '\0', "S", "seconds", Form::kAny, OptionRole::kSetting,
     false,
         "wait at most S seconds (default 10) for another\n"
         "program to release its lock on a file\n",
     R"man(Wait at most
.I seconds
(a whole number; 0: not at all; by default 10) for another program to
release its lock on a file, then fail with the reason
.RB \(lq "another program holds it locked" \(rq.
Both kinds of lock are taken and waited for, those of
.BR fcntl (2)
and of
.BR flock (2).
A conversion of a file into itself locks it from before it is read until
its new content is in place, so that a second conversion of the same file,
by any name or from another program, waits and then finds it converted;
the wait is told on standard error.
In both forms.
)man"},
  OptionRow{Option::kFiles0From, "files0-from", '\0', "F", "list", Form::kBatch, OptionRole::kNames,
     true,
         "take the FILE names from F, each ended by a NUL byte\n"
         "(\"-\": standard input), as find -print0 writes them\n",
     R"man(Take the file names from the file
.IR list ,
each ended by a NUL byte (the last one may lack it), as
.B find \-print0
and
.B git ls\-files \-z
write them;
.RB \(lq \- \(rq
reads them from standard input.
No
.I file
may then be given.
)man"},
  OptionRow{Option::kGit, "git", '\0', "", "", Form::kBatch, OptionRole::kNames,
     true,
         "take the files git tracks here that it checks out with\n"
         "CR LF (eol=crlf) or as committed (no text attribute);\n"
         "not text, text=auto or -text files, nor submodules\n",
     R"man(Take the files that git tracks below the current folder and checks out with
CR LF
.RB ( eol=crlf )
or as they were committed (no
.B text
attribute, as in a repository without
.BR .gitattributes ).
Files that git checks out with LF
.RB ( text ,
.B text=auto
without
.BR eol=crlf ),
binary ones
.RB ( \-text ),
submodules and symbolic links are left out, so that a fresh clone of a
converted tree passes
.BR \-\-check .
No
.I file
or
.B \-\-files0\-from
may then be given.
)man"},
  OptionRow{Option::kEndOfOptions, "", '\0', "", "", Form::kAny, OptionRole::kEndOfOptions,
     true,
         "end of options: every later argument is a name, even\n"
         "one that begins with \"-\"\n",
     R"man(End of the options: every later argument is a name, also one that begins
with
.RB \(lq \- \(rq .
)man"},
  OptionRow{Option::kHelp, "help", '\0', "", "", Form::kAlone, OptionRole::kForm,
     false,
         "show this text\n",
     R"man(Print a short description of the command and its exit status, and exit.
)man"},
  OptionRow{Option::kVersion, "version", '\0', "", "", Form::kAlone, OptionRole::kForm,
     false,
         "show the version and the loop that converts on this\n"
         "processor (VESPREL_LOOP=avx512|avx2|sse2|portable\n"
         "forces one)\n",
     R"man(Print the version, and on a second line the loop kernel that converts on
this processor
.RB ( "loop: avx512" ,
.BR avx2 ,
.B sse2
or
.BR portable ),
and exit.
)man"},
};
// clang-format on

}  // namespace

std::span<const OptionRow> OptionTable() { return kOptions; }

// The whole name must match, with the same case and no abbreviation: "in-place" finds its row,
// while "in" or "In-Place" finds none. A value has to be cut off first, since "jobs=4" equals no
// long name but "jobs" does. The pointer leads into the constant table, so the caller neither
// frees it nor has to copy the row.
const OptionRow* FindLongOption(std::string_view long_name) {
  // The row for "--" has an empty long name and would match here. Without this test, "--" with its
  // dashes taken off would come back as an option named like the others.
  if (long_name.empty()) return nullptr;
  for (const OptionRow& row : kOptions) {
    // The first match wins, so long names must differ from row to row; a later row with a repeated
    // name would appear in --help but could not be found here.
    if (row.long_name == long_name) return &row;
  }
  // An unknown name is an ordinary result, so callers must test for nullptr before they read the
  // row.
  return nullptr;
}

// Takes one letter without its dash, so short options joined as in "-ikq" need a call for each
// letter. Case counts: 'k' finds --keep-date and 'K' finds nothing.
const OptionRow* FindShortOption(char short_name) {
  // '\0' means "no short name" in many rows. Without this test it would match the first of them,
  // --check, and a stray NUL would choose a form of the command.
  if (short_name == '\0') return nullptr;
  for (const OptionRow& row : kOptions) {
    // As with long names, the first match wins, so a new row needs a letter that no earlier row
    // has.
    if (row.short_name == short_name) return &row;
  }
  // Also the answer for an option that has only a long name: 'f' finds nothing although --force
  // exists.
  return nullptr;
}
