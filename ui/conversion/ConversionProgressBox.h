#pragma once
// The small box that a long conversion shows: the file it converts; how many
// bytes are done of how many (when the input's size is known) and the rate,
// or what it waits for; and a Stop button. Stop, Esc and the box's Close
// button all ask the conversion to stop; the box then shows "Stopping…" and
// stays until the conversion has really ended, which its owner tells by
// closing it. Screen readers find the share done on the bar, and hear the
// status line when it says something new: a changed count at most once a
// second, a wait or a stop at once, the same text never twice.

#include <QDialog>
#include <QElapsedTimer>

#include <cstdint>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

class ConversionProgressBox : public QDialog {
 public:
  // `fileName`: the input, as people read it. `onStop` runs once, at the
  // first Stop, Esc or Close. The box says nothing of the progress until its
  // first ShowProgress, ShowWaiting or ShowStopping, to be called before it
  // is shown.
  ConversionProgressBox(QWidget* owner, const QString& fileName, std::function<void()> onStop);

  // Shows `done` bytes of `size` (-1: unknown) after `seconds` of work.
  void ShowProgress(std::uint64_t done, std::int64_t size, double seconds);
  // Shows what the conversion waits for, in place of the byte counts.
  void ShowWaiting(const QString& what);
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
  int TextWidth() const;

  QLabel* file_;
  QLabel* text_;
  QProgressBar* bar_;
  QPushButton* stop_;
  std::function<void()> onStop_;
  bool stopping_ = false;
  QElapsedTimer sinceNamed_;
  QString named_;
};

// "512 bytes", "12.3 MB", "1.25 GB": a byte count for people (1 MB = 1,000,000 bytes).
QString ByteCountText(std::uint64_t bytes);
