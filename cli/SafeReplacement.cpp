#include "SafeReplacement.h"

#include <sys/stat.h>

#include <cerrno>

#include "output/FileConversion.h"

int OpenInputForConversion(const char* input_name) {
  errno = 0;
  const int fd = OpenInputFile(input_name);
  // The core opens the directory and then refuses it, leaving errno alone.
  if (fd < 0 && errno == 0) errno = EISDIR;
  return fd;
}

ReplacementOutcome ConvertIntoFileSafely(int input_fd, const char* output_name) {
  ReplacementOutcome result;
  // errno is the calling thread's own: what the last failing call here left
  // (opening or creating the output, reading the input, writing over the
  // target in place). A write that failed on the core's writing thread
  // leaves none behind.
  errno = 0;
  result.outcome = ConvertIntoNamedFile(input_fd, output_name, {}, &result.kept_copy);
  if (result.outcome.status != ConversionStatus::Converted) result.error = errno;
  return result;
}
