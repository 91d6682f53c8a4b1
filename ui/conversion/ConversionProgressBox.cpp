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

// Room for a wait with a name of some length; a longer one shows its start
// and its end.
int ConversionProgressBox::TextWidth() const {
  return fontMetrics().horizontalAdvance(QStringLiteral("Waiting for another program to release a-file-name.txt"));
}

// Not modal to Qt: a window blocked by a modal box never hears of its Close
// button, and the owner, disabled meanwhile, must hear of it to stop the
// conversion and then close. The owner hands its activation on to the box.
ConversionProgressBox::ConversionProgressBox(QWidget* owner, const QString& fileName, std::function<void()> onStop)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      file_(new QLabel(this)),
      text_(new QLabel(this)),
      bar_(new QProgressBar(this)),
      stop_(new QPushButton(QStringLiteral("Stop"), this)),
      onStop_(std::move(onStop)) {
  setWindowTitle(QStringLiteral("Converting"));
  const int width = TextWidth();
  // A long name shows its start and its end; a screen reader hears it whole,
  // and so the status line.
  file_->setObjectName(QStringLiteral("file"));
  file_->setTextFormat(Qt::PlainText);
  file_->setText(fontMetrics().elidedText(QStringLiteral("Converting ") + fileName, Qt::ElideMiddle, width));
  file_->setAccessibleName(QStringLiteral("Converting ") + fileName);
  text_->setObjectName(QStringLiteral("status"));
  text_->setTextFormat(Qt::PlainText);
  text_->setFixedWidth(width);
  bar_->setTextVisible(false);
  bar_->setRange(0, kBarSteps);
  bar_->setAccessibleName(QStringLiteral("Progress"));

  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(file_);
  layout->addWidget(text_);
  layout->addWidget(bar_);
  layout->addWidget(stop_, 0, Qt::AlignHCenter);
  // Stop, Esc and Close all reject the box, which turns that into a stop.
  connect(stop_, &QPushButton::clicked, this, &QDialog::reject);
}

void ConversionProgressBox::reject() {
  if (stopping_) return;
  ShowStopping();
  if (onStop_) onStop_();
}

void ConversionProgressBox::ShowStopping() {
  stopping_ = true;
  stop_->setEnabled(false);
  SetText(QStringLiteral("Stopping\u2026"), true);
}

// The label's text changes four times a second; its accessible name, which a
// screen reader speaks whenever it changes, follows at most once a second, and
// only with a text it has not just said. The first text is said at once: the
// box has no text before its first update, so what is heard first is what
// the bar shows.
void ConversionProgressBox::SetText(const QString& text, bool announceNow) {
  text_->setText(fontMetrics().elidedText(text, Qt::ElideMiddle, TextWidth()));
  if (text == named_) return;
  if (announceNow || !sinceNamed_.isValid() || sinceNamed_.elapsed() >= kAccessibleNameIntervalMs) {
    text_->setAccessibleName(text);
    named_ = text;
    sinceNamed_.start();
  }
}

// A wait is news: it is said at once, and then not again while it lasts. The
// bar only shows that the conversion is alive.
void ConversionProgressBox::ShowWaiting(const QString& what) {
  if (stopping_) return;
  SetText(what, true);
  bar_->setRange(0, 0);
}

// A box of a fixed size with a caption and a Close button: no resize
// handles, no minimise or maximise box.
void ConversionProgressBox::showEvent(QShowEvent* event) {
  ApplyFrameHints(this, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
  QDialog::showEvent(event);
}

void ConversionProgressBox::ShowProgress(std::uint64_t done, std::int64_t size, double seconds) {
  if (stopping_) return;
  QString text = ByteCountText(done);
  if (size >= 0) text += QStringLiteral(" of ") + ByteCountText(static_cast<std::uint64_t>(size));
  if (seconds > 0) text += QStringLiteral(" at ") + ByteCountText(static_cast<std::uint64_t>(done / seconds)) + "/s";
  SetText(text, false);
  if (size > 0) {
    const double part = std::min(1.0, static_cast<double>(done) / static_cast<double>(size));
    bar_->setRange(0, kBarSteps);
    bar_->setValue(static_cast<int>(part * kBarSteps));
  } else {
    bar_->setRange(0, 0);  // a size not known: the bar only shows that work goes on
  }
}
