// The framework's module: a program or library with its name, its instance
// (whose resources hold the dialog templates) and its command line. Runs
// dialogs modally and reports the framework's failures in its error box.
#pragma once

#include "framework/TWindowsObject.h"
#include "windows/windows.h"

class TModule {
 public:
  // Keeps the pointer AName, not a copy.
  TModule(LPCSTR AName, HINSTANCE AnInstance, LPSTR ACmdLine);
  virtual ~TModule() = default;

  TModule(const TModule&) = delete;
  TModule& operator=(const TModule&) = delete;

  // Runs ADialog modally and deletes it in every case. Returns IDOK or
  // IDCANCEL as the dialog was closed; IDCANCEL without an object, for an
  // object whose Status is not 0 or when memory is low (both reported); a
  // negative code, reported, when the dialog cannot be created.
  virtual int ExecDialog(PTWindowsObject ADialog);
  // The error box: the code, "OK to proceed ?", Yes and No; No posts the
  // quit message with 0.
  virtual void Error(int ErrorCode);
  // True when the memory reserve is used up.
  virtual bool LowMemory();

  LPCSTR Name;
  HINSTANCE hInstance;
  LPSTR lpCmdLine;
  int Status = 0;
};
