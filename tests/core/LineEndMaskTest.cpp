// The vector sorting of bytes into line ends and kept bytes agrees with a plain byte loop.
// (The converter picks one at run time, so the others are checked here.)

#include <gtest/gtest.h>

#include <random>

#include "engine/LineEndMask.h"

namespace {

TEST(LineEndMask, VectorSortingAgreesWithTheByteLoop) {
  std::mt19937 random(7);
  alignas(64) char piece[kMaskBytes + 2];  // the byte after the piece decides a CR
  for (int round = 0; round < 20000; ++round) {
    // Mostly blanks, line ends and their neighbours, sometimes any byte.
    for (char& c : piece) c = round % 2 ? "\x08\t\n\v\f\r\x0e\x1f !"[random() % 10] : static_cast<char>(random() % 256);
    const char* bytes = piece + round % 2;  // unaligned too
    const ByteClasses expected = ClassifyPortable(bytes);
#if defined(__x86_64__)
    ASSERT_TRUE(ClassifySse2(bytes) == expected) << "round " << round;
    if (ProcessorHasAvx2()) {
      ASSERT_TRUE(ClassifyAvx2(bytes) == expected) << "round " << round;
    }
#endif
  }
}

}  // namespace
