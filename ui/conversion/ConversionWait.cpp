#include "conversion/ConversionWait.h"

#include <QFile>

#include <sys/stat.h>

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

QString ConversionWait::Describe(std::uint64_t bytesRead, bool waitingForLock, bool waitingForReader) {
  // The conversion itself says when it waits for another program's lock: on
  // the output, which is the input too when a file is converted into itself;
  // and when it waits to open its output FIFO, which it does once its input
  // has come (with two FIFOs, before its first byte is read).
  if (waitingForLock) return QStringLiteral("Waiting for another program to release %1").arg(ShownFileName(output_));
  if (waitingForReader) return QStringLiteral("Waiting for a program to read from %1").arg(ShownFileName(output_));
  const bool stalled = Stalled(bytesRead);
  const bool nothingRead = bytesRead == 0;
  // The input is opened first: with two FIFOs, the first wait is its writer's.
  if (inputIsFifo_ && nothingRead) return QStringLiteral("Waiting for a program to write to %1").arg(ShownFileName(input_));
  // A reader that came but does not read: the writes stall.
  if (outputIsFifo_ && stalled) return QStringLiteral("Waiting for a program to read from %1").arg(ShownFileName(output_));
  if (inputIsFifo_ && stalled) return QStringLiteral("Waiting for a program to write to %1").arg(ShownFileName(input_));
  return {};
}
