// The library's bitmap push button: shows a picture of a raised button, the
// same picture pushed in while pressed, and a dotted focus rectangle while it
// has the focus. The normal face is the program's picture for the button when
// there is one; otherwise the library draws a face: a check mark with "OK"
// for IDOK, a cross with "Cancel" for IDCANCEL, the button's text for others.
#pragma once

#include "button_face.h"

#include <QAbstractButton>
#include <QImage>

class BitmapButton : public QAbstractButton {
  Q_OBJECT

 public:
  // `picture`: the program's normal face, or a null image for the library's own.
  BitmapButton(int id, const QImage& picture, const QString& text, QWidget* parent = nullptr);

  int Id() const { return id_; }
  bool HasPicture() const { return !picture_.isNull(); }

  // The face shown now: normal, pressed and/or focused, at its own pixel size.
  ButtonFace CurrentFace() const;

  // Makes the button exactly as large as its picture enlarged by the whole
  // factor nearest to the button's size (at least 1), around the same centre,
  // so the picture shows whole and crisp. Nothing for a face the library draws.
  void FitToPicture();

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  ButtonFace NormalFace() const;
  // The word the library writes on a face of its own.
  QString OwnFaceWord() const;
  // How many times the picture is enlarged: the largest whole factor that
  // fits the button (1 when it does not fit even once).
  int PictureScale() const;

  int id_;
  QImage picture_;
};
