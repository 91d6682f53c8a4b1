// The icon and the About button's face as files of their own: an icon file and
// a bitmap file that wrap the very DIBs linked into the program.
#include "program_resource_bytes.h"

#include "windows/byte_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<BYTE> FileBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool SameBytes(std::span<const BYTE> a, std::span<const BYTE> b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }

}  // namespace

TEST(ExportedImageFiles, TheIconFileHoldsIcon601) {
  std::vector<BYTE> file = FileBytes(VESPREL_ICON_FILE);
  std::span<const BYTE> dib = ProgramResourceBytes(MAKEINTRESOURCE(601), RT_ICON);
  ByteReader in(file);
  EXPECT_EQ(in.Word(), 0);  // reserved
  EXPECT_EQ(in.Word(), 1);  // an icon
  EXPECT_EQ(in.Word(), 1);  // one image
  EXPECT_EQ(in.Byte(), 32);
  EXPECT_EQ(in.Byte(), 32);
  EXPECT_EQ(in.Byte(), 16);  // colours
  EXPECT_EQ(in.Byte(), 0);
  EXPECT_EQ(in.Word(), 1);   // planes
  EXPECT_EQ(in.Word(), 4);   // bits a pixel
  EXPECT_EQ(in.Dword(), dib.size());
  EXPECT_EQ(in.Dword(), 22u);  // where the image starts
  EXPECT_TRUE(SameBytes(in.Bytes(in.Remaining()), dib));
  EXPECT_FALSE(in.Failed());
}

TEST(ExportedImageFiles, TheBitmapFileHoldsBitmap1501) {
  std::vector<BYTE> file = FileBytes(VESPREL_ABOUT_BITMAP_FILE);
  std::span<const BYTE> dib = ProgramResourceBytes(MAKEINTRESOURCE(1501), RT_BITMAP);
  ByteReader in(file);
  EXPECT_EQ(in.Byte(), 'B');
  EXPECT_EQ(in.Byte(), 'M');
  EXPECT_EQ(in.Dword(), file.size());
  EXPECT_EQ(in.Dword(), 0u);            // reserved
  EXPECT_EQ(in.Dword(), 14u + 40 + 64);  // where the bits start
  EXPECT_TRUE(SameBytes(in.Bytes(in.Remaining()), dib));
  EXPECT_FALSE(in.Failed());
}
