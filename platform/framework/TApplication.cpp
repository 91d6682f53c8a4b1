/*
 * Runs a program from set-up to the quit message, with Status deciding whether to go on. Run has
 * InitInstance create and show the window that InitMainWindow put in MainWindow, then pumps
 * messages; a nonzero Status leads to the error report instead. A file-wide pointer tracks the
 * latest application, and each object remembers the one before it, so they must be destroyed in
 * reverse order.
 */
#include "framework/TApplication.h"

#include "framework/FrameworkErrors.h"
#include "framework/MemoryReserve.h"

namespace {
PTApplication running = nullptr;
}

TApplication::TApplication(LPCSTR AName, HINSTANCE AnInstance, HINSTANCE APrevInstance, LPSTR ACmdLine,
                           int ACmdShow)
    : TModule(AName, AnInstance, ACmdLine), hPrevInstance(APrevInstance), nCmdShow(ACmdShow),
      OuterApplication(running) {
  running = this;
  if (!MemoryReserve::Hold()) Status = EM_INVALIDMODULE;
}

TApplication::~TApplication() {
  // The window goes first, while Running still returns this application to anything its destructor
  // calls.
  delete MainWindow;
  running = OuterApplication;
}

PTApplication TApplication::Running() { return running; }

void TApplication::Run() {
  if (hPrevInstance == nullptr) InitApplication();
  if (Status == 0) InitInstance();
  if (Status == 0) {
    MessageLoop();
  } else {
    Error(Status);
  }
}

BOOL TApplication::CanClose() { return MainWindow == nullptr || MainWindow->CanClose(); }

void TApplication::InitInstance() {
  InitMainWindow();
  if (!MakeMainWindow()) {
    Status = EM_INVALIDMAINWINDOW;
    return;
  }
  ShowWindow(MainWindow->HWindow, nCmdShow);
}

bool TApplication::MakeMainWindow() {
  if (MainWindow == nullptr) return false;
  if (MainWindow->Status == 0) MainWindow->Create();
  if (MainWindow->Status == 0 && MainWindow->HWindow != nullptr) return true;
  Error(MainWindow->Status != 0 ? MainWindow->Status : EM_INVALIDWINDOW);
  delete MainWindow;
  // Cleared so that the destructor does not delete the window a second time.
  MainWindow = nullptr;
  return false;
}

BOOL TApplication::ProcessAppMsg(LPMSG msg) {
  return MainWindow != nullptr && MainWindow->HWindow != nullptr && IsDialogMessage(MainWindow->HWindow, msg);
}

void TApplication::MessageLoop() {
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    // A message that the dialog keyboard interface has handled must not be dispatched again.
    if (!ProcessAppMsg(&msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  Status = static_cast<int>(static_cast<LPARAM>(msg.wParam));
}
