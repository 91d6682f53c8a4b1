/*
 * Runs a dialog object from its first checks to its deletion and shows framework error codes in a
 * message box. ExecDialog takes ownership: every path past the null test deletes the object, so a
 * caller must not use it afterwards.
 */
#include "framework/TModule.h"

#include "framework/FrameworkErrors.h"
#include "framework/MemoryReserve.h"

#include <cstdio>

TModule::TModule(LPCSTR AName, HINSTANCE AnInstance, LPSTR ACmdLine)
    : Name(AName), hInstance(AnInstance), lpCmdLine(ACmdLine) {}

int TModule::ExecDialog(PTWindowsObject ADialog) {
  if (ADialog == nullptr) return IDCANCEL;
  if (LowMemory()) {
    Error(EM_OUTOFMEMORY);
    delete ADialog;
    return IDCANCEL;
  }
  if (ADialog->Status != 0) {
    Error(ADialog->Status);
    delete ADialog;
    return IDCANCEL;
  }
  int result = ADialog->Execute();
  // Only negative results are errors; IDOK and IDCANCEL are positive and pass through unreported.
  if (result < 0) Error(result);
  delete ADialog;
  return result;
}

void TModule::Error(int ErrorCode) {
  char text[64];
  std::snprintf(text, sizeof text, "Error received: error code = %d\nOK to proceed ?", ErrorCode);
  if (MessageBox(nullptr, text, Name, MB_ICONSTOP | MB_YESNO) == IDNO) PostQuitMessage(0);
}

bool TModule::LowMemory() { return MemoryReserve::IsUsedUp(); }
