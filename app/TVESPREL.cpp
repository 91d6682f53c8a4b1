/*
 * Plugs Vesprel's main window into the framework's application class; the constructor passes its
 * arguments straight on to TApplication.
 */
#include "TVESPREL.h"

#include "TMainWindow.h"

TVESPREL::TVESPREL(LPCSTR AName, HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
    : TApplication(AName, hInstance, hPrevInstance, lpCmdLine, nCmdShow) {}

TVESPREL::~TVESPREL() = default;

void TVESPREL::InitMainWindow() { MainWindow = new TMainWindow(nullptr, "Main_Dialog"); }
