// The program's start: first the program's own look at its arguments
// (StartProgram, which may answer and end it without a window, and tells
// where no display answers), then the Qt application, then WinMain with the
// program's instance, no previous instance, the command line StartProgram
// chose and the normal first show state. WinMain's result is the exit status.
// Qt sees the program's name only: its own options (-platform, -qwindowtitle,
// -qwindowgeometry, ...) would otherwise change the program. The environment
// (QT_QPA_PLATFORM and the like) still counts.
#include "windows/display_check.h"
#include "windows/program_start.h"
#include "windows/resources.h"

#include <QApplication>
#include <QtGlobal>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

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

const ProgramStart* starting = nullptr;
QtMessageHandler toolkitHandler = nullptr;
// What the toolkit said while it set itself up: told only if it goes on.
std::string heldBack;

[[noreturn]] void EndForNoDisplay(const std::string& reason) {
  TellNoDisplay(*starting, reason);
  std::_Exit(1);
}

// While the Qt application is made: a platform that cannot start (a missing
// plugin, a display that went away since the check) would abort the program
// with the toolkit's lines; it ends it with one line and status 1 instead.
void WhileStarting(QtMsgType type, const QMessageLogContext&, const QString& message) {
  const std::string text = message.toStdString();
  if (type != QtFatalMsg) {
    heldBack += text + "\n";
    return;
  }
  std::string reason = "the window system did not start";
  const std::string& said = heldBack.empty() ? text : heldBack;
  const std::string firstLine = said.substr(0, said.find('\n'));
  if (!firstLine.empty()) reason += " (" + firstLine + ")";
  EndForNoDisplay(reason);
}

void ChoosePlatform() {
  const std::string platform = PlatformOnlyWaylandOffers();
  if (!platform.empty()) ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (!OpenClosedStandardDescriptors()) return 71;  // EX_OSERR: not even /dev/null to be had
  // A write into a pipe whose reader has gone fails with an error the program
  // reports, instead of ending the program.
  std::signal(SIGPIPE, SIG_IGN);
  ProgramStart start = StartProgram(argc, argv);
  if (start.exitStatus >= 0) return start.exitStatus;
  starting = &start;
  ChoosePlatform();

  char* programOnly[] = {argc > 0 ? argv[0] : const_cast<char*>("vesprel"), nullptr};
  int programOnlyCount = 1;
  toolkitHandler = qInstallMessageHandler(WhileStarting);
  QApplication application(programOnlyCount, programOnly);
  qInstallMessageHandler(toolkitHandler);
  if (!heldBack.empty()) std::fputs(heldBack.c_str(), stderr);
  QApplication::setStyle(QStringLiteral("Fusion"));
  // The program ends when WinMain returns, not when its last window closes.
  QApplication::setQuitOnLastWindowClosed(false);
  const int status = WinMain(ModuleInstance(ProgramResources), nullptr, start.commandLine.data(), SW_SHOWNORMAL);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return status;
}
