// Ends a message loop under test that would otherwise never end: after a
// generous while it posts the quit message with a code no test expects, so a
// failure shows as a wrong status instead of a hang.
#pragma once

#include "windows/windows.h"

#include <QTimer>

class QuitGuard {
 public:
  static constexpr int Code = -99;

  QuitGuard() {
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [] { PostQuitMessage(Code); });
    timer.start(20000);
  }

 private:
  QTimer timer;
};
