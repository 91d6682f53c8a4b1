/*
 * Checks a reader that walks a byte sequence front to back and remembers failure. Each read moves
 * the position on, so the order of calls has to follow the layout of the bytes. A read that does
 * not fit gives zero or an empty value and sets a failed state that later reads cannot clear,
 * which lets a caller check once at the end.
 */
#include "windows/byte_reader.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

TEST(ByteReader, ReadsLittleEndianFieldsInOrder) {
  const std::vector<BYTE> bytes{0x01, 0xEE, 0xEE, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 'h', 'i', 0};
  ByteReader in(bytes);
  EXPECT_EQ(in.Byte(), 0x01);
  // Passes over the two 0xEE fillers; the next word then comes from 0x34 0x12, low byte first.
  in.Skip(2);
  EXPECT_EQ(in.Word(), 0x1234);
  EXPECT_EQ(in.Dword(), 0x12345678u);
  EXPECT_EQ(in.Long(), -1);
  // Peeking leaves the position alone, so the string read next still begins with 'h'.
  EXPECT_EQ(in.PeekByte(), 'h');
  EXPECT_EQ(in.String(), "hi");
  EXPECT_TRUE(in.AtEnd());
  EXPECT_FALSE(in.Failed());
}

TEST(ByteReader, AReadPastTheEndFailsForGood) {
  const std::vector<BYTE> bytes{1, 2, 3};
  ByteReader in(bytes);
  EXPECT_EQ(in.Dword(), 0u);
  EXPECT_TRUE(in.Failed());
  // The three bytes are still there, but a failed reader gives nothing more.
  EXPECT_EQ(in.Byte(), 0);
  EXPECT_TRUE(in.Bytes(1).empty());
  EXPECT_TRUE(in.Failed());

  ByteReader skipping(bytes);
  // Four is one more than the three bytes there are.
  skipping.Skip(4);
  EXPECT_TRUE(skipping.Failed()) << "a skip past the end fails like a read";
}

TEST(ByteReader, AStringWithoutItsNulFails) {
  const std::vector<BYTE> bytes{'a', 'b'};
  ByteReader in(bytes);
  EXPECT_EQ(in.String(), "");
  EXPECT_TRUE(in.Failed());
}

TEST(ByteReader, ABlockLargerThanTheRestFailsEvenWhenItsSizeOverflows) {
  const std::vector<BYTE> bytes(16);
  // Half the range of size_t plus one, so that doubling it lands exactly on zero; a size check
  // made on the product alone would let it through.
  constexpr std::size_t HUGE_COUNT = std::numeric_limits<std::size_t>::max() / 2 + 1;
  ByteReader overflowing(bytes);
  EXPECT_TRUE(overflowing.Block(HUGE_COUNT, 2).empty());  // the product wraps to 0
  EXPECT_TRUE(overflowing.Failed());

  ByteReader fitting(bytes);
  EXPECT_EQ(fitting.Block(4, 4).size(), 16u);
  EXPECT_TRUE(fitting.AtEnd());
  EXPECT_FALSE(fitting.Failed());
}
