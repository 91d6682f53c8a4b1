#pragma once
// What a conversion that makes no headway waits for: a FIFO as input waits
// for a program to write, a FIFO as output for a program to read (told from
// outside, where no byte comes: the FIFOs are looked at, never opened, so no
// program at their other ends notices), and, as the conversion itself tells,
// a file another program holds locked for it to let go, or an output FIFO
// that no program has opened for reading yet.

#include <QElapsedTimer>
#include <QString>

#include <cstdint>
#include <string>

class ConversionWait {
 public:
  ConversionWait(std::string input, std::string output);

  // The wait to show, as a sentence naming the file ("Waiting for a program
  // to write to in.fifo"), or an empty string when the conversion is moving
  // or nothing it could wait for is in sight. Called at every update with the
  // bytes read so far and whether the conversion waits for a lock or for its
  // output FIFO's reader.
  QString Describe(std::uint64_t bytesRead, bool waitingForLock, bool waitingForReader);

  // How long no byte may come before a conversion that has begun counts as
  // waiting.
  static constexpr int kStalledAfterMs = 1000;

 private:
  bool Stalled(std::uint64_t bytesRead);

  std::string input_;
  std::string output_;
  bool inputIsFifo_;
  bool outputIsFifo_;
  std::uint64_t lastBytesRead_ = 0;
  QElapsedTimer sinceLastByte_;
};

// The name of `path` as people read it: its bytes in the file system's
// encoding, with a replacement mark where they are not text.
QString ShownFileName(const std::string& path);
