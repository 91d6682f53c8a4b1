/*
 * Puts a Failure into words for the user. DescribeFailure joins the verb of the failed step, the
 * quoted file name and, after a colon, what DescribeReason says. Plain system errors, directories
 * and lack of memory get the system's own words through ErrorWords; the other reasons are phrased
 * here, two of them with the system's words added when an error number is known.
 */
#include "report/FailureWords.h"

#include <cstring>

#include "report/QuotedName.h"

namespace {

const char* VerbOf(Step step) {
  switch (step) {
    case Step::kOpen:
      return "open";
    case Step::kCreate:
      return "create";
    case Step::kRead:
      return "read";
    case Step::kWrite:
      // Leaves the switch for the return below it, so a value outside the enumerators also gives a
      // verb.
      break;
  }
  return "write";
}

// The system's words for `error`. Failures are described on the batch's
// threads too, where strerror may share its buffer between them; the GNU
// strerror_r gives the words in `buffer` or in the library's own table.
std::string ErrorWords(int error) {
  char buffer[128];
  // The words are copied into the returned string before `buffer` goes out of scope.
  return strerror_r(error, buffer, sizeof buffer);
}

}  // namespace

std::string DescribeReason(const Failure& failure) {
  switch (failure.reason) {
    case Reason::kSystem:
      // Number 0 would read "Success", so it gives no words, and DescribeFailure then ends the
      // line after the file name.
      return failure.error != 0 ? ErrorWords(failure.error) : "";
    case Reason::kReplaced:
      return "the file was replaced by another program";
    case Reason::kGone:
      return "the file was removed by another program";
    case Reason::kChanged:
      return "the file was changed by another program";
    case Reason::kLocked:
      return "another program holds it locked";
    case Reason::kIsDirectory:
      return ErrorWords(EISDIR);
    case Reason::kIsTheInput:
      return "it is the input file";
    case Reason::kStopped:
      return "stopped";
    case Reason::kNoMemory:
      return ErrorWords(ENOMEM);
    case Reason::kUnrestorable:
      return "its capability or set-ID bit could not be put back";
    case Reason::kBlanksNotHeld: {
      std::string words = "a long run of blanks in it could not be held in a temporary file ($TMPDIR or /tmp)";
      if (failure.error != 0) words += std::string(": ") + ErrorWords(failure.error);
      return words;
    }
    case Reason::kCopyNotHeld: {
      std::string words = "its converted copy could not be kept in " + failure.place;
      if (failure.error != 0) words += std::string(": ") + ErrorWords(failure.error);
      return words;
    }
    case Reason::kNoCleanupPlace:
      return "too many temporary files are open at once";
  }
  return "";
}

std::string DescribeFailure(const Failure& failure) {
  std::string line = std::string("cannot ") + VerbOf(failure.step) + " " + QuotedName(failure.file);
  const std::string reason = DescribeReason(failure);
  if (!reason.empty()) line += ": " + reason;
  return line;
}
