#include "TVESPREL.h"

#include "TMainWindow.h"
#include "WindowPlace.h"

TVESPREL::TVESPREL(LPCSTR AName, HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
    : TApplication(AName, hInstance, hPrevInstance, lpCmdLine, nCmdShow) {}

TVESPREL::~TVESPREL() = default;

// The window is set off those opened before it for the same command line.
void TVESPREL::InitMainWindow() {
  auto* window = new TMainWindow(nullptr, "Main_Dialog");
  window->Window_Place = WindowPlace();
  MainWindow = window;
}
