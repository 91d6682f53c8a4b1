// The framework's application: the module of a running program. Run creates
// the main window that InitMainWindow names, shows it and runs the message
// loop until the quit message, whose code becomes Status.
#pragma once

#include "framework/TModule.h"

class TApplication : public TModule {
 public:
  // Status becomes EM_INVALIDMODULE when the framework cannot set itself up.
  TApplication(LPCSTR AName, HINSTANCE AnInstance, HINSTANCE APrevInstance, LPSTR ACmdLine, int ACmdShow);
  // Deletes the main window object if it still exists.
  ~TApplication() override;

  void Run();
  // Whether the program may end: asks the main window.
  virtual BOOL CanClose();

  // The application object being run (the one most recently constructed and
  // not yet destroyed); 0 when there is none.
  static PTApplication Running();

  HINSTANCE hPrevInstance;
  int nCmdShow;
  PTWindowsObject MainWindow = nullptr;

 protected:
  // Set-up done only by the first running copy of the program: nothing here.
  virtual void InitApplication() {}
  // Set-up done by every copy: InitMainWindow, then the main window is
  // created and shown. Status becomes EM_INVALIDMAINWINDOW when that fails.
  virtual void InitInstance();
  // Names the main window in MainWindow; the default names none.
  virtual void InitMainWindow() {}
  // Offers a message to the main window's dialog keyboard interface.
  virtual BOOL ProcessAppMsg(LPMSG msg);

 private:
  // Creates the main window; reports and deletes it when that fails.
  [[nodiscard]] bool MakeMainWindow();
  void MessageLoop();

  PTApplication OuterApplication;
};
