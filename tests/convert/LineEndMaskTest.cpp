// The vector searches for CR and LF agree with a plain byte loop. (The
// converter picks one at run time, so the others are checked here.)

#include <gtest/gtest.h>

#include <random>

#include "LineEndMask.h"

namespace {

TEST(LineEndMask, VectorSearchesAgreeWithTheByteLoop) {
  std::mt19937 random(7);
  alignas(64) char piece[kMaskBytes + 1];
  for (int round = 0; round < 20000; ++round) {
    // Mostly line ends and their neighbours 0x09..0x0E, sometimes any byte.
    for (char& c : piece) c = static_cast<char>(round % 2 ? 0x09 + random() % 6 : random() % 256);
    const char* bytes = piece + round % 2;  // unaligned too
    const std::uint64_t expected = LineEndMaskPortable(bytes);
#if defined(__x86_64__)
    ASSERT_EQ(LineEndMaskSse2(bytes), expected) << "round " << round;
    if (ProcessorHasAvx2()) {
      ASSERT_EQ(LineEndMaskAvx2(bytes), expected) << "round " << round;
    }
#endif
  }
}

}  // namespace
