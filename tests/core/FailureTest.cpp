// A failure told as one line of words, as the command line and the window
// show it, and the step each failing status stands for.

#include <gtest/gtest.h>

#include <cerrno>

#include "engine/ConversionResult.h"
#include "report/ConversionReport.h"
#include "report/FailureWords.h"
#include "system/Failure.h"

namespace {

// Builds failures by hand and compares the exact text that DescribeFailure and TellFailure make of
// them, so no file needs to exist under the names used. System starts a failure from an errno
// value and Because from a Reason; At then adds the step and the file. The remaining tests check
// that Status, Result and ConversionOutcome carry such a failure unchanged to the caller.
TEST(Failure, DescribedAsOneLineNamingTheFileAndTheReason) {
  struct Case {
    Failure failure;
    const char* line;
  };
  // Errno 0 gives no reason, so that line stops after the file name, without a colon.
  // kBlanksNotHeld and kCopyNotHeld carry an errno as well, and its text follows their own words.
  const Case cases[] = {
      {Failure::System(ENOENT).At(Step::kOpen, "x"), "cannot open 'x': No such file or directory"},
      {Failure::Because(Reason::kIsDirectory).At(Step::kOpen, "d"), "cannot open 'd': Is a directory"},
      {Failure::Because(Reason::kReplaced).At(Step::kWrite, "x.txt"),
       "cannot write 'x.txt': the file was replaced by another program"},
      {Failure::Because(Reason::kGone).At(Step::kWrite, "x.txt"),
       "cannot write 'x.txt': the file was removed by another program"},
      {Failure::Because(Reason::kIsTheInput).At(Step::kCreate, "standard output"),
       "cannot create 'standard output': it is the input file"},
      {Failure::System(ENOSPC).At(Step::kWrite, "o"), "cannot write 'o': No space left on device"},
      {Failure::Because(Reason::kChanged).At(Step::kRead, "i"),
       "cannot read 'i': the file was changed by another program"},
      {Failure{.step = Step::kRead, .reason = Reason::kBlanksNotHeld, .error = ENOSPC, .file = "standard input"},
       "cannot read 'standard input': a long run of blanks in it could not be held in a temporary file ($TMPDIR or "
       "/tmp): No space left on device"},
      {Failure{.step = Step::kWrite, .reason = Reason::kCopyNotHeld, .error = ENOSPC, .file = "ao/f.txt",
               .place = "$TMPDIR (/t) or /tmp"},
       "cannot write 'ao/f.txt': its converted copy could not be kept in $TMPDIR (/t) or /tmp: No space left on "
       "device"},
      {Failure::System(0).At(Step::kRead, "i"), "cannot read 'i'"},
  };
  for (const Case& c : cases) EXPECT_EQ(DescribeFailure(c.failure), c.line);
}

TEST(Failure, ResultsKeepTheErrorOfTheCallThatFailed) {
  errno = EACCES;
  // StatusOf reads errno during this call, so errno has to be set before it.
  const Status failed = StatusOf(-1);
  errno = 0;  // a later call changes errno: the failure keeps its own
  EXPECT_FALSE(failed);
  EXPECT_EQ(failed.error(), EACCES);
  EXPECT_TRUE(StatusOf(0));
  const Result<int> value = 7;
  EXPECT_TRUE(value);
  EXPECT_EQ(*value, 7);
}

TEST(Failure, AFailedOutcomeTakesTheStepOfItsStatus) {
  // The failure passed in names no step; kCreate can only come from the status CannotCreateOutput.
  const ConversionOutcome outcome =
      ConversionOutcome::Failed(ConversionStatus::CannotCreateOutput, Failure::System(EACCES), 3);
  EXPECT_EQ(outcome.failure->step, Step::kCreate);
  EXPECT_EQ(outcome.line_count, 3);
  EXPECT_TRUE(ConversionOutcome::Failed(Failure::Because(Reason::kStopped)).stopped());
}

// What both front ends show of a failure comes from it alone: its step gives
// the report line and the exit status, its file the line, its kept copy the
// note below.
TEST(Failure, ToldByItsStepFileAndKeptCopy) {
  struct Case {
    Step step;
    const char* report;
    int exit_status;
  };
  const Case cases[] = {{Step::kOpen, "Can NOT Open Input File", 1},
                        {Step::kCreate, "Can NOT Create Output File", 2},
                        {Step::kRead, "Can NOT Read Input File", 3},
                        {Step::kWrite, "Can NOT Write Output File", 4}};
  for (const Case& c : cases) {
    // The newline in the name checks that quoting keeps the telling on one line.
    const FailureTelling telling = TellFailure(Failure::System(EACCES).At(c.step, "a\nb"));
    EXPECT_STREQ(telling.report, c.report);
    EXPECT_EQ(telling.exit_status, c.exit_status);
    // "cannot " fills positions 0 to 6, so the search from 7 finds the space after the verb:
    // position 11 for "open". What is left is the same for all four steps.
    EXPECT_EQ(telling.line.substr(telling.line.find(' ', 7)), " 'a'$'\\n''b': Permission denied");
    EXPECT_EQ(telling.kept_copy, "");
  }
  Failure kept = Failure::Because(Reason::kReplaced).At(Step::kWrite, "o");
  kept.kept_copy = "/d/.vesprel-\033x";
  // The escape byte must come out as the four characters \033, not raw, where a terminal would act
  // on it.
  EXPECT_EQ(TellFailure(kept).kept_copy, "the converted text is kept in '/d/.vesprel-'$'\\033''x'");
}

}  // namespace
