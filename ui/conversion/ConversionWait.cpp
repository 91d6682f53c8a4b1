#include "conversion/ConversionWait.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace {

bool IsFifo(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

}  // namespace

QString ShownFileName(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

ConversionWait::ConversionWait(std::string input, std::string output)
    : input_(std::move(input)),
      output_(std::move(output)),
      inputIsFifo_(IsFifo(input_)),
      outputIsFifo_(IsFifo(output_)) {
  sinceLastByte_.start();
}

bool ConversionWait::Stalled(std::uint64_t bytesRead) {
  if (bytesRead != lastBytesRead_) {
    lastBytesRead_ = bytesRead;
    sinceLastByte_.restart();
    return false;
  }
  return sinceLastByte_.elapsed() >= kStalledAfterMs;
}

// A lock on the output that this program could not take now, while the file
// does not change: then the conversion waits to commit, not writing it under
// its own lock. Only a regular file is opened (a device or FIFO may notice an
// open), for reading without waiting, and never locked here.
bool ConversionWait::OutputHeldByAnother() {
  struct stat named {};
  if (::stat(output_.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return false;
  const int fd = ::open(output_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  const bool locked = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::fcntl(fd, F_OFD_GETLK, &lock) == 0 &&
                      lock.l_type != F_UNLCK;
  ::close(fd);
  const bool unchanged =
      info.st_mtim.tv_sec == lastOutputChange_.tv_sec && info.st_mtim.tv_nsec == lastOutputChange_.tv_nsec;
  lastOutputChange_ = info.st_mtim;
  return locked && unchanged;
}

QString ConversionWait::Describe(std::uint64_t bytesRead, std::int64_t inputSize) {
  const bool stalled = Stalled(bytesRead);
  const bool nothingRead = bytesRead == 0;
  // The input is opened first: with two FIFOs, the first wait is its writer's.
  if (inputIsFifo_ && nothingRead) return QStringLiteral("Waiting for a program to write to %1").arg(ShownFileName(input_));
  if (outputIsFifo_ && (nothingRead || stalled))
    return QStringLiteral("Waiting for a program to read from %1").arg(ShownFileName(output_));
  if (inputIsFifo_ && stalled) return QStringLiteral("Waiting for a program to write to %1").arg(ShownFileName(input_));
  const bool allRead = inputSize >= 0 && bytesRead >= static_cast<std::uint64_t>(inputSize);
  if (allRead && stalled && OutputHeldByAnother())
    return QStringLiteral("Waiting for another program to release %1").arg(ShownFileName(output_));
  return {};
}
