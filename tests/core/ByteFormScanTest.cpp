// The scan that tells text already in form from text the conversion would
// change, against the byte-at-a-time rules: every single-byte change of a
// text in form, at every place (both sides of each 64-byte boundary), fed in
// pieces of several sizes.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ByteAtATimeModel.h"
#include "engine/ByteFormScan.h"

namespace {

bool ScanSaysInForm(const std::string& text, std::size_t piece) {
  ByteFormScan scan;
  for (std::size_t at = 0; at < text.size(); at += piece) {
    if (!scan.Feed(text.data() + at, std::min(piece, text.size() - at))) return false;
  }
  return scan.Finish();
}

bool InForm(const std::string& text) { return ConvertByteAtATime(text).output == text; }

TEST(ByteFormScanTest, AgreesWithTheConversionOnEveryChangeOfOneByte) {
  // 200 bytes in form: short lines, empty lines, inner blanks, a NUL.
  std::string base;
  for (int line = 0; base.size() < 200; ++line) {
    base += line % 5 == 0 ? "" : std::string("x y\t") + std::string(line % 7 + 1, 'a') + (line % 3 ? "" : std::string(1, '\0'));
    base += "\r\n";
  }
  ASSERT_TRUE(InForm(base));
  const std::string changes("\r\n \t\v\f\0z", 8);
  int changed_in_form = 0, changed_not = 0;
  // A first line of every length puts every byte at every place of a 64-byte piece.
  for (std::size_t shift = 0; shift < 64; ++shift) {
    const std::string shifted = std::string(shift, 'p') + "\r\n" + base;
    for (std::size_t at = 0; at <= shifted.size(); ++at) {
      for (const char c : changes) {
        for (const bool replace : {false, true}) {
          if (replace && at == shifted.size()) continue;
          std::string text = shifted;
          if (replace) {
            text[at] = c;
          } else {
            text.insert(at, 1, c);
          }
          const bool expected = InForm(text);
          (expected ? changed_in_form : changed_not)++;
          // 7: byte by byte only; 100: pieces of 64 and the bytes after them.
          for (const std::size_t piece : {std::size_t{7}, std::size_t{100}, text.size()}) {
            ASSERT_EQ(ScanSaysInForm(text, piece), expected) << "change " << int(c) << (replace ? " replacing" : " inserted")
                                                             << " at " << at << ", pieces of " << piece;
          }
        }
      }
    }
  }
  EXPECT_GT(changed_in_form, 0);
  EXPECT_GT(changed_not, 0);
}

TEST(ByteFormScanTest, TellsTheEndsOfText) {
  for (const auto& [text, in_form] : std::initializer_list<std::pair<std::string, bool>>{
           {"", true}, {"\r\n", true}, {"a", false}, {"a\r", false}, {"a\n", false}, {"a \r\n", false},
           {"\n\r", false}, {"a\r\n\r\n", true}}) {
    EXPECT_EQ(ScanSaysInForm(text, 64), in_form) << testing::PrintToString(text);
    EXPECT_EQ(InForm(text), in_form) << testing::PrintToString(text);
  }
}

}  // namespace
