#pragma once
// The small modal box that a long conversion shows: how many bytes are done
// of how many (when the input's size is known), the rate, and a Stop button.
// Stop, Esc and the window's Close button all ask the conversion to stop.

#include <QDialog>

#include <cstdint>

class QLabel;
class QProgressBar;
class QPushButton;

class ConversionProgressBox : public QDialog {
 public:
  explicit ConversionProgressBox(QWidget* owner);

  // Shows `done` bytes of `size` (-1: unknown) after `seconds` of work.
  void ShowProgress(std::uint64_t done, std::int64_t size, double seconds);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* text_;
  QProgressBar* bar_;
  QPushButton* stop_;
};

// "512 bytes", "12.3 MB", "1.25 GB": a byte count for people (1 MB = 1,000,000 bytes).
QString ByteCountText(std::uint64_t bytes);
