// The faces of the library's bitmap push button. A face is a picture of a
// raised button (a dark frame, lit edges along the top and left, shaded edges
// along the bottom and right) and the rectangle of its label, around which the
// focused button shows its dotted focus rectangle.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include "face_marks.h"

class QFont;

struct ButtonFace {
  QImage image;
  QRect labelArea;  // in the image's pixels
};

// The size of the faces that the program's pictures have: 32 x 20 dialog units
// at two pixels a unit across. The marks are drawn for this height at their
// natural size.
constexpr QSize NaturalFaceSize(64, 39);
// Width of the lit and shaded edges inside the frame, in pixels.
constexpr int FaceBevelWidth = 2;
// How far the face's content moves down and right while the button is pressed.
constexpr int PressedShift = 2;

// A face drawn by the library at `size`: the mark at the left, `label` beside
// it in `font` (made smaller when it does not fit).
ButtonFace DrawOwnFace(QSize size, FaceMark mark, const QString& label, const QFont& font);

// A face taken from a picture of a raised button (a program's bitmap): its
// label area is the inside of the frame and edges.
ButtonFace FaceFromPicture(const QImage& picture);

// The pressed look of a face: the content inside the edges shifted down and
// right by PressedShift, the lit and shaded edges replaced by one shaded line
// along the top and left, so the button looks pushed in.
ButtonFace PressedFace(const ButtonFace& face);

// The focused look of a face: a dotted rectangle (every other pixel) on the
// border of its label area.
ButtonFace FocusedFace(const ButtonFace& face);

// The dark frame of a picture of a raised button: the outermost dark pixels
// met from each side along the middle lines (a picture may have a margin
// outside its frame). The whole picture when there is no dark frame near an edge.
QRect FindFaceFrame(const QImage& picture);

// A face as the screen's own pixels, `screenPixels` of them for each of its
// pixels across and down: where that is a whole number, each pixel an equal
// square; else enlarged to the next whole number and then smoothly reduced,
// so that no row or column is drawn wider than another (at a scale of 1.5,
// plain enlarging draws strokes of one and of two pixels side by side).
QImage FaceInScreenPixels(const QImage& face, qreal screenPixels);
