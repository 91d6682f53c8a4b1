// A main window made from the program's own template, in an application
// object of its own, shown and active; and ways to read and fill its fields.
#pragma once

#include "ModalDriver.h"
#include "TMainWindow.h"
#include "framework/TApplication.h"
#include "windows/resources.h"

#include <QString>
#include <gtest/gtest.h>

class MainWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sends the command of control `id` with this notification code.
  void Command(int id, WORD notification = BN_CLICKED);
  // Sends the command and runs `steps` on the modal boxes it opens; fails the
  // test when a step is left over.
  void CommandWith(int id, std::vector<ModalDriver::Step> steps);

  QString FieldText(int id) const;
  void SetFieldText(int id, const QString& text);

  TApplication application{"Vesprel", ModuleInstance(ProgramResources), nullptr, nullptr, SW_SHOWNORMAL};
  TMainWindow* window = nullptr;
  HWND hwnd = nullptr;
};

// Records any modal widget that opens, and closes it.
class ModalWatch {
 public:
  ModalWatch();
  bool Seen() const { return seen; }

 private:
  bool seen = false;
  QTimer timer;
};
