// Runs the framework's tests inside a Qt application on the offscreen platform
// (unless another platform is asked for), set up as the program's entry point
// sets it up.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  // Modal loops under test must not end when a window closes.
  QApplication::setQuitOnLastWindowClosed(false);
  return RUN_ALL_TESTS();
}
