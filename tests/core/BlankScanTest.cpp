// The blank-run searches agree with plain byte loops, for runs of any length
// and wherever the one non-blank byte falls.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "ByteAtATimeModel.h"
#include "engine/BlankScan.h"

namespace {

// The one list of blanks against the model's own, through the scalar test and
// the 16-byte mask, at every byte value and place.
TEST(BlankScan, KnowsTheModelsBlanksAtEveryByteValue) {
  for (int c = 0; c < 256; ++c) {
    const char byte = static_cast<char>(c);
    ASSERT_EQ(IsBlank(byte), ModelIsBlank(byte)) << "byte " << c;
    for (int place = 0; place < 16; ++place) {
      char bytes[16] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
      bytes[place] = byte;
      ASSERT_EQ(BlankMask16(bytes), ModelIsBlank(byte) ? 1u << place : 0u) << "byte " << c << " at " << place;
    }
  }
}

TEST(BlankScan, FindsTheEndsOfRunsLikeAByteLoop) {
  std::mt19937 random(11);
  const std::string blanks = " \t\v\f";
  for (int round = 0; round < 20000; ++round) {
    std::string text(random() % 100, ' ');
    for (char& c : text) c = random() % 30 == 0 ? "x\n\r\0"[random() % 4] : blanks[random() % 4];
    const std::string padded = text + std::string(16, 'p');  // SkipBlanks may look past the end
    const char* begin = padded.data();
    const char* end = begin + text.size();

    const char* first = begin;
    while (first < end && IsBlank(*first)) ++first;
    ASSERT_EQ(SkipBlanks(begin, end), first) << "round " << round;

    ASSERT_EQ(AllBlanks(begin, end), first == end) << "round " << round;

    const char* last_end = end;
    while (last_end > begin && IsBlank(last_end[-1])) --last_end;
    ASSERT_EQ(SkipBlanksBackward(begin, end), last_end) << "round " << round;
  }
}

}  // namespace
