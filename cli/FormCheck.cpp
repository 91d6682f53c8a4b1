#include "FormCheck.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>

#include "ByteFormScan.h"
#include "UnitMark.h"
#include "stream/StreamConversion.h"
#include "system/FdIo.h"

namespace {

// Small blocks, so that text that differs early stops early: the converter
// runs ahead of the comparison only by the pipe and the writer's buffers, a
// few blocks. (Larger blocks convert a little faster, LineEndConverter.h;
// only text in 16- or 32-bit units takes this way.)
constexpr std::size_t kCheckBlockSize = 64 << 10;
constexpr std::size_t kCompareChunk = 256 << 10;
constexpr std::size_t kScanChunk = 256 << 10;

enum class Comparison { kSame, kDiffers, kReadError };

// Reads exactly `size` bytes at `offset` unless the file ends first: the
// count read, or -1.
ssize_t PreadFull(int fd, char* data, std::size_t size, off_t offset) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = PreadSome(fd, data + done, size - done, offset + static_cast<off_t>(done));
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<ssize_t>(done);
}

// Compares the converted bytes arriving on `converted_fd` with the input's
// bytes at the same offsets.
Comparison CompareWithInput(int converted_fd, int input_fd, off_t start, int& error) {
  const std::unique_ptr<char[]> converted(new char[kCompareChunk]);
  const std::unique_ptr<char[]> original(new char[kCompareChunk]);
  for (off_t offset = start;;) {
    const ssize_t got = ReadSome(converted_fd, converted.get(), kCompareChunk);
    if (got < 0) {
      error = errno;
      return Comparison::kReadError;
    }
    // At the conversion's end the input must end too.
    const std::size_t want = got == 0 ? 1 : static_cast<std::size_t>(got);
    const ssize_t have = PreadFull(input_fd, original.get(), want, offset);
    if (have < 0) {
      error = errno;
      return Comparison::kReadError;
    }
    if (got == 0) return have == 0 ? Comparison::kSame : Comparison::kDiffers;
    if (have != got || std::memcmp(converted.get(), original.get(), want) != 0) return Comparison::kDiffers;
    offset += got;
  }
}

// Closing the pipe's reading end stops a conversion that differs: its
// writing thread's next write then fails with EPIPE, which must not raise
// SIGPIPE in the process. Blocked here, on the thread that starts the
// writing thread, which takes this mask over; a signal left pending on a
// thread goes with it.
void BlockBrokenPipeSignal() {
  sigset_t broken_pipe;
  sigemptyset(&broken_pipe);
  sigaddset(&broken_pipe, SIGPIPE);
  ::pthread_sigmask(SIG_BLOCK, &broken_pipe, nullptr);
}

// Text in 16- or 32-bit units: compared with the core's conversion itself.
FormCheck CheckThroughCore(int input_fd) {
  const off_t start = ::lseek(input_fd, 0, SEEK_CUR);
  int ends[2];
  if (start < 0 || ::pipe2(ends, O_CLOEXEC) != 0) return {Form::kReadError, errno};
  UniqueFd converted_end(ends[0]);
  UniqueFd write_end(ends[1]);

  ConversionOutcome converted;
  int convert_error = 0;
  const auto convert = [&] {
    BlockBrokenPipeSignal();
    errno = 0;
    converted = ConvertStream(input_fd, write_end.get(), {.block_size = kCheckBlockSize});
    convert_error = errno;
    write_end.Close();  // the end of the converted bytes
  };
  std::thread converter;
  try {
    converter = std::thread(convert);
  } catch (const std::system_error& failure) {
    return {Form::kReadError, failure.code().value()};
  }
  int compare_error = 0;
  const Comparison comparison = CompareWithInput(converted_end.get(), input_fd, start, compare_error);
  converted_end.Close();
  converter.join();

  switch (converted.status) {
    case ConversionStatus::CannotReadInput:
      return {Form::kReadError, convert_error};
    case ConversionStatus::CannotCreateOutput:  // no memory or thread for the conversion
      return {Form::kReadError, convert_error != 0 ? convert_error : ENOMEM};
    default:
      break;
  }
  if (comparison == Comparison::kReadError) return {Form::kReadError, compare_error};
  // A conversion cut short by the closed pipe always differs.
  if (comparison == Comparison::kDiffers || converted.status != ConversionStatus::Converted) {
    return {Form::kWouldChange, 0};
  }
  return {Form::kInForm, 0};
}

}  // namespace

// Text in bytes: scanned (see ByteFormScan.h), unless it begins with the mark
// of text in larger units.
FormCheck CheckForm(int input_fd) {
  const off_t start = ::lseek(input_fd, 0, SEEK_CUR);
  if (start < 0) return {Form::kReadError, errno};
  const std::unique_ptr<char[]> chunk(new char[kScanChunk]);
  ByteFormScan scan;
  for (bool first = true;; first = false) {
    const ssize_t got = ReadSome(input_fd, chunk.get(), kScanChunk);
    if (got < 0) return {Form::kReadError, errno};
    if (first && StartsWithUnitMark(chunk.get(), static_cast<std::size_t>(got))) {
      if (::lseek(input_fd, start, SEEK_SET) != start) return {Form::kReadError, errno};
      return CheckThroughCore(input_fd);
    }
    if (got == 0) return {scan.Finish() ? Form::kInForm : Form::kWouldChange, 0};
    if (!scan.Feed(chunk.get(), static_cast<std::size_t>(got))) return {Form::kWouldChange, 0};
  }
}
