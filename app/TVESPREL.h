// Vesprel's application: its main window is a TMainWindow from the template
// "Main_Dialog".
#pragma once

#include "framework/TApplication.h"

class TVESPREL : public TApplication {
 public:
  TVESPREL(LPCSTR AName, HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
  ~TVESPREL() override;

  void InitMainWindow() override;
};
