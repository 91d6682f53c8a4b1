// Vesprel's main window: a modeless dialog from the template "Main_Dialog"
// with the two file-name fields, the two file-name buffers and the commands of
// its five buttons (OK converts, About shows the About dialog). Closing it
// ends the program. A file named on the command line starts in the input
// field, the focus in the output field, and names without a folder are then
// taken beside that file.
#pragma once

#include <string>

#include "framework/TDialog.h"
#include "framework/TEdit.h"
#include "system/Failure.h"

#include <climits>

// Control IDs of the main window's template.
constexpr int ID_SELECT_INPUT_FILE = 101;
constexpr int ID_SELECT_OUTPUT_FILE = 102;
constexpr int ID_INPUT_FILE_NAME = 104;
constexpr int ID_OUTPUT_FILE_NAME = 105;
constexpr int ID_ABOUT = 501;
constexpr int ID_MAIN_ICON = 601;

// Room for the longest path the system takes and its NUL: a field holds no
// more, so a name always reaches the file whole.
constexpr int FILE_NAME_SIZE = PATH_MAX;

class TMainWindow : public TDialog {
 public:
  TMainWindow(PTWindowsObject AParent, LPCSTR ATitle);
  ~TMainWindow() override;

  PTEdit EditInputFileName;
  PTEdit EditOutputFileName;

  void TMainWindowAboutButton(TMessage& Msg);
  void Ok(TMessage& Msg);
  void TMainWindowSelectInputFile(TMessage& Msg);
  void TMainWindowSelectOutputFile(TMessage& Msg);
  void Cancel(TMessage& Msg);

  char Input_File_Name[FILE_NAME_SIZE];
  char Output_File_Name[FILE_NAME_SIZE];
  // The path last chosen in the input's file dialog or dropped. While the
  // input field still holds it, it names the file exactly, never another file
  // whose name differs only in letter case. The output is always the name as
  // it stands in its field.
  char Chosen_Input_File_Name[FILE_NAME_SIZE] = "";
  // The folder where a name without one is taken and where the file dialogs
  // first open: that of the file the window was started with ("Open With"),
  // whatever folder the program was started in; "" for the current folder.
  std::string Name_Folder;
  // The window's place among those opened for one command line (0: the
  // first); each is set off the one before, so that none hides another.
  int Window_Place = 0;

  void GetWindowClass(WNDCLASS& AWndClass) override;
  LPCSTR GetClassName() override;
  void SetupWindow() override;
  void WMDropFiles(TMessage& Msg) override;
  void SetOffEarlierWindows();

  long ProcessFile();
  // Why the last conversion failed, which file it was about and where the
  // converted text was kept, if it was (set by ProcessFile when it returns
  // -1 .. -4), for the failure box.
  Failure Last_Failure;

  static const TResponseTable<TMainWindow> ResponseTable;
  const TResponseTableBase& GetResponseTable() const override { return ResponseTable; }
};
