// The vector sorting of bytes into line ends and kept bytes agrees with a plain byte loop.
// (The converter picks one at run time, so the others are checked here.)

#include <gtest/gtest.h>

#include <random>

#include "Avx2Support.h"
#include "engine/LineEndMask.h"

namespace {

// Random pieces, mostly blanks, line ends and their neighbours, sometimes any
// byte, at aligned and unaligned addresses: `classify` sorts each as the byte
// loop does.
template <typename Classify>
void ExpectSortingAsTheByteLoop(Classify classify) {
  std::mt19937 random(7);
  alignas(64) char piece[kMaskBytes + 2];  // the byte after the piece decides a CR
  for (int round = 0; round < 20000; ++round) {
    for (char& c : piece) c = round % 2 ? "\x08\t\n\v\f\r\x0e\x1f !"[random() % 10] : static_cast<char>(random() % 256);
    const char* bytes = piece + round % 2;
    ASSERT_TRUE(classify(bytes) == ClassifyPortable(bytes)) << "round " << round;
  }
}

TEST(LineEndMask, Sse2SortingAgreesWithTheByteLoop) {
#if defined(__x86_64__)
  ExpectSortingAsTheByteLoop([](const char* bytes) { return ClassifySse2(bytes); });
#else
  GTEST_SKIP() << "the SSE2 sorting is built for x86-64 only";
#endif
}

TEST(LineEndMask, Avx2SortingAgreesWithTheByteLoop) {
  if (!ProcessorRunsAvx2Loops()) GTEST_SKIP() << kWithoutAvx2;
#if defined(__x86_64__)
  ExpectSortingAsTheByteLoop([](const char* bytes) { return ClassifyAvx2(bytes); });
#endif
}

}  // namespace
