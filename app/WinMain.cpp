// Vesprel's entry point: loads the control library, runs the application and
// releases the library; the application's status is the exit status.
#include "TVESPREL.h"

int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
  HINSTANCE hBorLibrary = LoadLibrary("bwcc.dll");
  if (IsLoadFailure(hBorLibrary))
    MessageBox(nullptr, "Unable to load Borland Controls", "System Error", MB_ICONSTOP);

  int status;
  {
    TVESPREL VESPREL("Vesprel", hInstance, hPrevInstance, lpCmdLine, nCmdShow);
    VESPREL.Run();
    if (!IsLoadFailure(hBorLibrary)) FreeLibrary(hBorLibrary);
    status = VESPREL.Status;
  }
  return static_cast<short>(status);
}
