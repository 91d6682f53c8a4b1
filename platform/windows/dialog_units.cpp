#include "windows/dialog_units.h"

#include <QFontMetrics>

#include <algorithm>

namespace {

constexpr const char* kStandInFace = "DejaVu Sans";
constexpr int kSystemPointSize = 10;
constexpr int kDotsPerInch = 96;
constexpr int kPointsPerInch = 72;

// Faces of the era that the stand-in replaces.
bool IsSystemFace(const std::string& face) {
  const QString name = QString::fromStdString(face);
  return name.isEmpty() || name.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0 ||
         name.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0 ||
         name.compare(QLatin1String("Helv"), Qt::CaseInsensitive) == 0;
}

// value * numerator / denominator, rounded to the nearest, halves away from 0.
int ScaleRounded(int value, int numerator, int denominator) {
  const long long product = static_cast<long long>(value) * numerator;
  const long long half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

}  // namespace

QFont DialogFont(const DialogTemplate& dialog) {
  const bool hasFont = (dialog.style & DS_SETFONT) && dialog.pointSize > 0;
  const int points = hasFont ? dialog.pointSize : kSystemPointSize;
  QFont font(hasFont && !IsSystemFace(dialog.faceName) ? QString::fromStdString(dialog.faceName)
                                                      : QString::fromLatin1(kStandInFace));
  font.setPixelSize(ScaleRounded(points, kDotsPerInch, kPointsPerInch));
  return font;
}

// As the dialog manager of the era measures: the width of the 52 letters,
// averaged and rounded.
DialogBaseUnits BaseUnitsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return {(letters / 26 + 1) / 2, metrics.height()};
}

// Positions may be negative; a negative size is an empty one, as a window
// cannot be narrower than nothing.
QRect DialogUnitsToPixels(const DialogBaseUnits& units, int x, int y, int cx, int cy) {
  return QRect(ScaleRounded(x, units.x, 4), ScaleRounded(y, units.y, 8), ScaleRounded(std::max(cx, 0), units.x, 4),
               ScaleRounded(std::max(cy, 0), units.y, 8));
}
