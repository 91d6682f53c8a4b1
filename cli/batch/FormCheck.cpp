#include "FormCheck.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/ByteFormScan.h"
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

enum class Comparison { kSame, kDiffers };

// Reads exactly `size` bytes at `offset` unless the file ends first: the
// count read.
Result<std::size_t> PreadFull(int fd, char* data, std::size_t size, off_t offset) {
  std::size_t done = 0;
  while (done < size) {
    Result<std::size_t> got = PreadSome(fd, data + done, size - done, offset + static_cast<off_t>(done));
    if (!got) return got;
    if (*got == 0) break;
    done += *got;
  }
  return done;
}

// Compares the converted bytes arriving on `converted_fd` with the input's
// bytes at the same offsets.
Result<Comparison> CompareWithInput(int converted_fd, int input_fd, off_t start) {
  const std::unique_ptr<char[]> converted(new char[kCompareChunk]);
  const std::unique_ptr<char[]> original(new char[kCompareChunk]);
  for (off_t offset = start;;) {
    Result<std::size_t> got = ReadSome(converted_fd, converted.get(), kCompareChunk);
    if (!got) return got.TakeFailure();
    // At the conversion's end the input must end too.
    const std::size_t want = *got == 0 ? 1 : *got;
    Result<std::size_t> have = PreadFull(input_fd, original.get(), want, offset);
    if (!have) return have.TakeFailure();
    if (*got == 0) return *have == 0 ? Comparison::kSame : Comparison::kDiffers;
    if (*have != *got || std::memcmp(converted.get(), original.get(), want) != 0) return Comparison::kDiffers;
    offset += static_cast<off_t>(*got);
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
Result<Form> CheckThroughCore(int input_fd, off_t start) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return Failure::FromErrno();
  UniqueFd converted_end(ends[0]);
  UniqueFd write_end(ends[1]);

  ConversionOutcome converted;
  const auto convert = [&] {
    BlockBrokenPipeSignal();
    converted = ConvertStream(input_fd, write_end.get(), {.block_size = kCheckBlockSize});
    write_end.Close();  // the end of the converted bytes
  };
  std::thread converter;
  try {
    converter = std::thread(convert);
  } catch (const std::system_error& failure) {
    return Failure::System(failure.code().value());
  }
  Result<Comparison> comparison = CompareWithInput(converted_end.get(), input_fd, start);
  converted_end.Close();
  converter.join();

  // No memory or thread for the conversion (CannotCreateOutput) keeps the
  // file from being read as well.
  if (converted.status() == ConversionStatus::CannotReadInput ||
      converted.status() == ConversionStatus::CannotCreateOutput) {
    return std::move(*converted.failure);
  }
  if (!comparison) return comparison.TakeFailure();
  // A conversion cut short by the closed pipe always differs.
  if (*comparison == Comparison::kDiffers || !converted.ok()) {
    return Form::kWouldChange;
  }
  return Form::kInForm;
}

}  // namespace

// Text in bytes: scanned (see engine/ByteFormScan.h), unless it begins with
// the mark of text in larger units.
Result<Form> CheckForm(int input_fd) {
  const off_t start = ::lseek(input_fd, 0, SEEK_CUR);
  if (start < 0) return Failure::FromErrno();
  const std::unique_ptr<char[]> chunk(new char[kScanChunk]);
  ByteFormScan scan;
  for (bool first = true;; first = false) {
    Result<std::size_t> got = ReadSome(input_fd, chunk.get(), kScanChunk);
    if (!got) return got.TakeFailure();
    if (first && StartsWithUnitMark(chunk.get(), *got)) {
      if (Status rewound = StatusOf(::lseek(input_fd, start, SEEK_SET)); !rewound) return rewound.TakeFailure();
      return CheckThroughCore(input_fd, start);
    }
    if (*got == 0) return scan.Finish() ? Form::kInForm : Form::kWouldChange;
    if (!scan.Feed(chunk.get(), *got)) return Form::kWouldChange;
  }
}
