#pragma once
// The small box that a long conversion shows: how many bytes are done of how
// many (when the input's size is known), the rate, and a Stop button. Stop,
// Esc and the box's Close button all ask the conversion to stop; the box then
// shows "Stopping…" and stays until the conversion has really ended, which
// its owner tells by closing it. Screen readers find the share done on the
// bar, and hear the label's text at most once a second.

#include <QDialog>
#include <QElapsedTimer>

#include <cstdint>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

class ConversionProgressBox : public QDialog {
 public:
  // `onStop` runs once, at the first Stop, Esc or Close.
  ConversionProgressBox(QWidget* owner, std::function<void()> onStop);

  // Shows `done` bytes of `size` (-1: unknown) after `seconds` of work.
  void ShowProgress(std::uint64_t done, std::int64_t size, double seconds);
  // Shows that the conversion is stopping; Stop can no longer be pressed.
  void ShowStopping();
  bool Stopping() const { return stopping_; }

  // How often at most the label's accessible name changes.
  static constexpr int kAccessibleNameIntervalMs = 1000;

 protected:
  void showEvent(QShowEvent* event) override;
  // Stop, Esc and Close: the box stays open while the conversion stops.
  void reject() override;

 private:
  void SetText(const QString& text, bool announceNow);

  QLabel* text_;
  QProgressBar* bar_;
  QPushButton* stop_;
  std::function<void()> onStop_;
  bool stopping_ = false;
  QElapsedTimer sinceNamed_;
};

// "512 bytes", "12.3 MB", "1.25 GB": a byte count for people (1 MB = 1,000,000 bytes).
QString ByteCountText(std::uint64_t bytes);
