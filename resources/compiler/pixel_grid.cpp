/*
 * Turns a text grid into palette indices in one pass. Header lines fill the size and the table
 * from character to index; the "pixels" line then hands the same stream to the row reader, which
 * looks each character up in that table. The size and the colours must therefore come before the
 * pixels.
 */
#include "pixel_grid.h"

#include "source_error.h"
#include "vga_palette.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

constexpr int LARGEST_SIDE = 4096;

// The index is the colour's position in VGA_PALETTE, so the order of that table decides the pixel
// values.
std::optional<std::uint8_t> PaletteIndexOf(std::string_view name) {
  auto it = std::find_if(VGA_PALETTE.begin(), VGA_PALETTE.end(),
                         [name](const PaletteColour& colour) { return colour.name == name; });
  if (it == VGA_PALETTE.end()) return std::nullopt;
  return static_cast<std::uint8_t>(it - VGA_PALETTE.begin());
}

class GridReader {
 public:
  explicit GridReader(const std::filesystem::path& file) : file_(file) {}

  IndexedImage Read() {
    std::ifstream in(file_);
    if (!in) throw SourceError(file_, 0, "cannot be read");
    std::string text;
    while (std::getline(in, text)) {
      ++line_;
      // The call shortens text itself, so the test below sees a blank line with a carriage return
      // as empty.
      if (StripCarriageReturn(text) == "pixels") return ReadRows(in);
      if (!text.empty() && text.front() != '#') HeaderLine(text);
    }
    Fail("no \"pixels\" line");
  }

 private:
  [[noreturn]] void Fail(const std::string& message) const { throw SourceError(file_, line_, message); }

  static const std::string& StripCarriageReturn(std::string& text) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return text;
  }

  void HeaderLine(const std::string& text) {
    std::istringstream words(text);
    std::string keyword, rest;
    words >> keyword;
    if (keyword == "size") {
      // The read into rest has to fail: if it succeeds, the line holds a word too many.
      if (!(words >> image_.width >> image_.height) || (words >> rest) || image_.width < 1 ||
          image_.height < 1 || image_.width > LARGEST_SIDE || image_.height > LARGEST_SIDE)
        Fail("expected: size WIDTH HEIGHT");
    } else if (keyword == "colour") {
      char symbol = 0;
      std::string name;
      // symbol takes a single character, so "colour ab cyan" reads as a, then b, and fails on the
      // word left over.
      if (!(words >> symbol >> name) || (words >> rest)) Fail("expected: colour CHARACTER NAME");
      std::optional<std::uint8_t> index = PaletteIndexOf(name);
      if (!index) Fail("not a VGA colour name: " + name);
      // The cast keeps the index in 0 to 255 where char is signed and a byte above 127 would be
      // negative.
      if (legend_[static_cast<unsigned char>(symbol)]) Fail(std::string("the character ") + symbol + " is given twice");
      legend_[static_cast<unsigned char>(symbol)] = index;
    } else {
      Fail("unknown keyword: " + keyword);
    }
  }

  IndexedImage ReadRows(std::ifstream& in) {
    // Width 0 can only mean that no size was read, since HeaderLine refuses anything below 1.
    if (image_.width == 0) Fail("no \"size\" line before the pixels");
    std::string row;
    for (int y = 0; y < image_.height; ++y) {
      // Counted before the read, so a grid that ends early is reported at the first row it lacks.
      ++line_;
      if (!std::getline(in, row)) Fail("the grid has fewer than " + std::to_string(image_.height) + " rows");
      if (static_cast<int>(StripCarriageReturn(row).size()) != image_.width)
        Fail("a row of " + std::to_string(row.size()) + " pixels, not " + std::to_string(image_.width));
      // Appending row by row leaves width * height indices, the layout that At computes its
      // positions from.
      for (char symbol : row) image_.indices.push_back(IndexOf(symbol));
    }
    // Blank lines may follow the grid; anything else is an error.
    while (std::getline(in, row)) {
      ++line_;
      if (!StripCarriageReturn(row).empty()) Fail("more rows than the size gives");
    }
    return image_;
  }

  std::uint8_t IndexOf(char symbol) const {
    const std::optional<std::uint8_t>& index = legend_[static_cast<unsigned char>(symbol)];
    if (!index) Fail(std::string("the character ") + symbol + " has no colour line");
    return *index;
  }

  std::filesystem::path file_;
  int line_ = 0;
  IndexedImage image_;
  // One entry for each byte value; an empty one means no colour line, which differs from index 0.
  std::array<std::optional<std::uint8_t>, 256> legend_{};
};

}  // namespace

IndexedImage ReadPixelGrid(const std::filesystem::path& file) { return GridReader(file).Read(); }
