/*
 * Runs a test's script against whatever box is open, from a repeating timer that also fires inside
 * the nested event loop of a modal exec(). The driver must therefore exist before the call that
 * opens the box. Poll finds the box, calls the current step and moves on once it returns true.
 * Answer makes such steps for message boxes, and what they record can be compared with ErrorBox.
 */
#include "ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <gtest/gtest.h>

namespace {
constexpr int PollMilliseconds = 10;
constexpr int PollsBeforeGivingUp = 1000;
}  // namespace

ModalDriver::ModalDriver(std::vector<Step> script) : steps(std::move(script)) {
  QObject::connect(&timer, &QTimer::timeout, [this] { Poll(); });
  timer.start(PollMilliseconds);
}

ModalDriver::~ModalDriver() { timer.stop(); }

// The modal widget, or else a box that a window shows over itself without
// being modal to Qt (the progress box of a conversion).
QWidget* BoxToDrive() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (qobject_cast<QDialog*>(window) && window->isVisible() && window->parentWidget() != nullptr) return window;
  }
  return nullptr;
}

void ModalDriver::Poll() {
  QWidget* modal = BoxToDrive();
  // Finished() guards the steps[next] below. Polls without a visible box do not count towards
  // giving up.
  if (modal == nullptr || !modal->isVisible() || Finished()) return;
  // A step may open a modal of its own: no poll may run inside it.
  timer.stop();
  bool done = steps[next](modal);
  if (done) {
    ++next;
    pollsOnThisStep = 0;
  } else if (++pollsOnThisStep == PollsBeforeGivingUp) {
    // 1000 polls at 10 ms make about ten seconds of waiting.
    ADD_FAILURE() << "step " << next << " never finished";
    // Skips the rest of the script, so Finished() turns true here too.
    next = steps.size();
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
  }
  timer.start(PollMilliseconds);
}

void PrintTo(const BoxSeen& box, std::ostream* out) {
  *out << "{caption \"" << box.caption.toStdString() << "\", text \"" << box.text.toStdString() << "\", icon "
       << box.icon << ", buttons " << box.buttons.toInt() << (box.owned ? ", owned}" : ", no owner}");
}

BoxSeen ErrorBox(const char* caption, int code) {
  return {QString::fromLatin1(caption), QStringLiteral("Error received: error code = %1\nOK to proceed ?").arg(code),
          QMessageBox::Critical, QMessageBox::Yes | QMessageBox::No, false};
}

ModalDriver::Step Answer(std::vector<BoxSeen>& seen, QMessageBox::StandardButton answer) {
  // seen is held by reference and must outlive the step.
  return [&seen, answer](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box == nullptr) return false;
    // Recorded before the click, which closes the box.
    seen.push_back(
        {box->windowTitle(), box->text(), box->icon(), box->standardButtons(), box->parentWidget() != nullptr});
    if (QAbstractButton* button = box->button(answer)) {
      button->click();
    } else {
      ADD_FAILURE() << "the box has no such button";
      box->done(0);
    }
    return true;
  };
}
