#include "TMainWindow.h"

#include "TAbout_DialogDlg.h"
#include "controls/control_library.h"
#include "framework/TApplication.h"
#include "framework/TFileDialog.h"
#include "windows/accessibility.h"

#include <cstring>

const TResponseTable<TMainWindow> TMainWindow::ResponseTable{
    &TDialog::ResponseTable,
    {
        {ID_FIRST + ID_ABOUT, &TMainWindow::TMainWindowAboutButton},
        {ID_FIRST + IDOK, &TMainWindow::Ok},
        {ID_FIRST + ID_SELECT_INPUT_FILE, &TMainWindow::TMainWindowSelectInputFile},
        {ID_FIRST + ID_SELECT_OUTPUT_FILE, &TMainWindow::TMainWindowSelectOutputFile},
        {ID_FIRST + IDCANCEL, &TMainWindow::Cancel},
    }};

TMainWindow::TMainWindow(PTWindowsObject AParent, LPCSTR ATitle) : TDialog(AParent, ATitle) {
  EditInputFileName = new TEdit(this, ID_INPUT_FILE_NAME, FILE_NAME_SIZE);
  EditOutputFileName = new TEdit(this, ID_OUTPUT_FILE_NAME, FILE_NAME_SIZE);
}

TMainWindow::~TMainWindow() = default;

void TMainWindow::TMainWindowSelectInputFile(TMessage& Msg) {
  if (Msg.LP.Hi != BN_CLICKED) return;
  std::strcpy(Input_File_Name, "*.*");
  if (GetApplication()->ExecDialog(new TFileDialog(this, SD_FILEOPEN, Input_File_Name)) == IDOK) {
    EditInputFileName->SetText(Input_File_Name);
    std::strcpy(Chosen_Input_File_Name, Input_File_Name);
  }
}

void TMainWindow::TMainWindowSelectOutputFile(TMessage& Msg) {
  if (Msg.LP.Hi != BN_CLICKED) return;
  Output_File_Name[0] = '\0';
  if (GetApplication()->ExecDialog(new TFileDialog(this, SD_FILESAVE, Output_File_Name)) == IDOK) {
    EditOutputFileName->SetText(Output_File_Name);
    std::strcpy(Chosen_Output_File_Name, Output_File_Name);
  }
}

// Closes the window at once, without a question; the object is gone when
// this returns, and the program ends.
void TMainWindow::Cancel(TMessage& Msg) {
  if (Msg.LP.Hi != BN_CLICKED) return;
  TDialog::Cancel(Msg);
}

LPCSTR TMainWindow::GetClassName() { return "BorDlg_01"; }

// The About button shows a picture with the word "About" on it; a screen
// reader announces it by that word, not by its window text "Button". Files
// dragged from a file manager are taken: a field takes a file dropped onto
// it, the rest of the window gives it to the input field.
void TMainWindow::SetupWindow() {
  TDialog::SetupWindow();
  SetAccessibleName(GetDlgItem(HWindow, ID_ABOUT), "About");
  DragAcceptFiles(HWindow, TRUE);
}

// A file dropped onto the window, not onto a field, is the input: the first
// of several. Its path names the file exactly, as a chosen one does.
void TMainWindow::WMDropFiles(TMessage& Msg) {
  const HDROP drop = reinterpret_cast<HDROP>(Msg.WParam);
  if (DragQueryFile(drop, 0, Input_File_Name, FILE_NAME_SIZE) == 0) return;
  EditInputFileName->SetText(Input_File_Name);
  std::strcpy(Chosen_Input_File_Name, Input_File_Name);
}

// The dialog defaults, drawn by the control library and with the program's
// icon, which the minimised window shows.
void TMainWindow::GetWindowClass(WNDCLASS& AWndClass) {
  TDialog::GetWindowClass(AWndClass);
  AWndClass.lpfnWndProc = BWCCDefDlgProc;
  AWndClass.hIcon = LoadIcon(GetApplication()->hInstance, MAKEINTRESOURCE(ID_MAIN_ICON));
}
