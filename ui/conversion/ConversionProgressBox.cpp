#include "conversion/ConversionProgressBox.h"

#include "windows/frame_hints.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kBarSteps = 1000;

}  // namespace

QString ByteCountText(std::uint64_t bytes) {
  const double value = static_cast<double>(bytes);
  if (bytes < 1000) return QStringLiteral("%1 bytes").arg(bytes);
  if (bytes < 1000 * 1000) return QStringLiteral("%1 KB").arg(value / 1e3, 0, 'f', 0);
  if (bytes < std::uint64_t{1000} * 1000 * 1000) return QStringLiteral("%1 MB").arg(value / 1e6, 0, 'f', 1);
  return QStringLiteral("%1 GB").arg(value / 1e9, 0, 'f', 2);
}

ConversionProgressBox::ConversionProgressBox(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      text_(new QLabel(this)),
      bar_(new QProgressBar(this)),
      stop_(new QPushButton(QStringLiteral("Stop"), this)) {
  setWindowTitle(QStringLiteral("Converting"));
  setWindowModality(Qt::WindowModal);
  text_->setTextFormat(Qt::PlainText);
  text_->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("9999.99 GB of 9999.99 GB at 9999.9 MB/s")));
  bar_->setTextVisible(false);
  bar_->setRange(0, kBarSteps);
  bar_->setAccessibleName(QStringLiteral("Progress"));

  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(text_);
  layout->addWidget(bar_);
  layout->addWidget(stop_, 0, Qt::AlignHCenter);
  // Stop, Esc and Close all reject the box; its owner turns that into a stop.
  connect(stop_, &QPushButton::clicked, this, &QDialog::reject);
  ShowProgress(0, -1, 0);
}

// A box of a fixed size with a caption and a Close button: no resize
// handles, no minimise or maximise box.
void ConversionProgressBox::showEvent(QShowEvent* event) {
  ApplyFrameHints(this, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
  QDialog::showEvent(event);
}

void ConversionProgressBox::ShowProgress(std::uint64_t done, std::int64_t size, double seconds) {
  QString text = ByteCountText(done);
  if (size >= 0) text += QStringLiteral(" of ") + ByteCountText(static_cast<std::uint64_t>(size));
  if (seconds > 0) text += QStringLiteral(" at ") + ByteCountText(static_cast<std::uint64_t>(done / seconds)) + "/s";
  text_->setText(text);
  if (size > 0) {
    const double part = std::min(1.0, static_cast<double>(done) / static_cast<double>(size));
    bar_->setRange(0, kBarSteps);
    bar_->setValue(static_cast<int>(part * kBarSteps));
  } else {
    bar_->setRange(0, 0);  // a size not known: the bar only shows that work goes on
  }
}
