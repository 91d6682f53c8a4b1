// The program's start: the Qt application, then WinMain with the program's
// instance, no previous instance, the arguments joined into one command line
// and the normal first show state. WinMain's result is the exit status.
// Qt sees the program's name only: its own options (-platform, -qwindowtitle,
// -qwindowgeometry, ...) would otherwise change the program, which reads no
// options. The environment (QT_QPA_PLATFORM and the like) still counts.
#include "windows/resources.h"

#include <QApplication>

#include <csignal>

#include <string>

namespace {

std::string CommandLineOf(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  // A write into a pipe whose reader has gone fails with an error the program
  // reports, instead of ending the program.
  std::signal(SIGPIPE, SIG_IGN);
  std::string commandLine = CommandLineOf(argc, argv);
  char* programOnly[] = {argc > 0 ? argv[0] : const_cast<char*>("vesprel"), nullptr};
  int programOnlyCount = 1;
  QApplication application(programOnlyCount, programOnly);
  QApplication::setStyle(QStringLiteral("Fusion"));
  // The program ends when WinMain returns, not when its last window closes.
  QApplication::setQuitOnLastWindowClosed(false);
  const int status = WinMain(ModuleInstance(ProgramResources), nullptr, commandLine.data(), SW_SHOWNORMAL);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return status;
}
