// The library's shade control, whose type is the low bits of its style:
// a horizontal dip line (type 2: a shaded line over a lit one), a vertical dip
// line (type 3: a shaded line left of a lit one), a recessed (type 0) or
// raised (type 1) grouping rectangle. Other types draw nothing.
#pragma once

#include <QWidget>

class QPainter;

enum class ShadeType { GroupBox = 0, RaisedGroup = 1, HorizontalDip = 2, VerticalDip = 3 };

class ShadeControl : public QWidget {
  Q_OBJECT

 public:
  ShadeControl(int type, QWidget* parent = nullptr);

  int Type() const { return type_; }

  // A dip line needs two pixels across: a thinner control grows to two
  // around its middle, so both lines show.
  void FitToLines();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void DrawHorizontalDip(QPainter& painter) const;
  void DrawVerticalDip(QPainter& painter) const;
  void DrawGroupRectangle(QPainter& painter) const;

  int type_;
};
