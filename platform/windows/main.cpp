// The program's start: the Qt application, then WinMain with the program's
// instance, no previous instance, the arguments joined into one command line
// and the normal first show state. WinMain's result is the exit status.
// Qt sees the program's name only: its own options (-platform, -qwindowtitle,
// -qwindowgeometry, ...) would otherwise change the program, which reads no
// options. The environment (QT_QPA_PLATFORM and the like) still counts.
#include "windows/resources.h"

#include <QApplication>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <string>

namespace {

// Descriptors 0, 1 and 2 closed at the start (as some job runners and
// desktop launchers start programs) would go to the first files the program
// opens, which the libraries' messages or reads would then reach. Each one
// closed is opened on /dev/null, before anything else is opened.
bool OpenClosedStandardDescriptors() {
  for (int standard = 0; standard <= 2; ++standard) {
    if (::fcntl(standard, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", (standard == 0 ? O_RDONLY : O_WRONLY) | O_NOCTTY);
    if (opened != standard) {
      if (opened >= 0) ::close(opened);
      return false;
    }
  }
  return true;
}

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
  if (!OpenClosedStandardDescriptors()) return 71;  // EX_OSERR: not even /dev/null to be had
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
