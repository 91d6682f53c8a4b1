// Drives the modal boxes and dialogs that the code under test opens: a timer
// polls QApplication::activeModalWidget() (or a box a disabled window shows)
// and hands each one to the next step
// of a script. A step returns false to be called again on the next poll (to
// wait for something); a script that stalls rejects the modal widget in the
// end, so a failing test cannot hang.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QTimer>

#include <functional>
#include <ostream>
#include <vector>

class ModalDriver {
 public:
  using Step = std::function<bool(QWidget* modal)>;

  explicit ModalDriver(std::vector<Step> steps);
  ~ModalDriver();

  // True when every step has been done.
  bool Finished() const { return next == steps.size(); }

 private:
  void Poll();

  std::vector<Step> steps;
  std::size_t next = 0;
  int pollsOnThisStep = 0;
  QTimer timer;
};

// What a message box showed.
struct BoxSeen {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  bool owned = false;
  bool operator==(const BoxSeen&) const = default;
};
void PrintTo(const BoxSeen& box, std::ostream* out);

// The framework's error box with this code under the caption.
BoxSeen ErrorBox(const char* caption, int code);

// Records the message box into seen and presses its button `answer`.
ModalDriver::Step Answer(std::vector<BoxSeen>& seen, QMessageBox::StandardButton answer);
