/*
 * Turns character grids into the check and cross images. MarkImage picks a grid and its colour,
 * and GridImage paints it cell by cell, asking IsBody which cells are filled and TouchesBody which
 * empty ones border them. The remaining cells stay transparent.
 */
#include "face_marks.h"

#include "control_look.h"

#include <QPainter>

#include <array>
#include <string_view>

namespace {

// 'G' marks the cells of the mark's body; the library outlines the body with
// a one-cell darker edge so it reads on any face.
constexpr std::array<std::string_view, 10> CheckGrid = {
    "............GG",
    "...........GGG",
    "..........GGG.",
    ".........GGG..",
    "GG......GGG...",
    "GGG....GGG....",
    ".GGG..GGG.....",
    "..GGGGGG......",
    "...GGGG.......",
    "....GG........",
};

constexpr std::array<std::string_view, 10> CrossGrid = {
    "GG......GG",
    "GGG....GGG",
    ".GGG..GGG.",
    "..GGGGGG..",
    "...GGGG...",
    "...GGGG...",
    "..GGGGGG..",
    ".GGG..GGG.",
    "GGG....GGG",
    "GG......GG",
};

template <std::size_t Rows>
bool IsBody(const std::array<std::string_view, Rows>& grid, int row, int column) {
  // The bounds are tested before the grid is indexed, so callers may pass cells outside it, such
  // as row -1 from the margin; those count as empty.
  return row >= 0 && row < static_cast<int>(Rows) && column >= 0 && column < static_cast<int>(grid[row].size()) &&
         grid[row][column] == 'G';
}

template <std::size_t Rows>
bool TouchesBody(const std::array<std::string_view, Rows>& grid, int row, int column) {
  // Diagonal neighbours count too, so the edge closes around the slanted strokes.
  for (int dr = -1; dr <= 1; ++dr)
    for (int dc = -1; dc <= 1; ++dc)
      if (IsBody(grid, row + dr, column + dc)) return true;
  return false;
}

// The grid with a one-cell margin for the edge, each cell scale x scale pixels.
template <std::size_t Rows>
QImage GridImage(const std::array<std::string_view, Rows>& grid, QColor body, int scale) {
  // One margin cell on each side: the 14 x 10 check grid at scale 2 gives 16 x 12 cells, an image
  // of 32 x 24 pixels.
  const int columns = static_cast<int>(grid[0].size()) + 2;
  const int rows = static_cast<int>(Rows) + 2;
  const QColor edge = body.darker(170);
  QImage image(columns * scale, rows * scale, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      // Image cell (1, 1) is grid cell (0, 0), hence the minus one. The body is tested first
      // because TouchesBody is also true for body cells.
      if (IsBody(grid, row - 1, column - 1)) {
        painter.fillRect(column * scale, row * scale, scale, scale, body);
      } else if (TouchesBody(grid, row - 1, column - 1)) {
        painter.fillRect(column * scale, row * scale, scale, scale, edge);
      }
    }
  }
  return image;
}

}  // namespace

QImage MarkImage(FaceMark mark, int scale) {
  switch (mark) {
    case FaceMark::Check:
      return GridImage(CheckGrid, ControlLook::CheckGreen(), scale);
    case FaceMark::Cross:
      return GridImage(CrossGrid, ControlLook::CrossRed(), scale);
    case FaceMark::None:
      break;
  }
  return {};
}
