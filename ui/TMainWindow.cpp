#include "TMainWindow.h"

#include "TAbout_DialogDlg.h"
#include "controls/control_library.h"
#include "conversion/ConversionReport.h"
#include "conversion/FileNameMatch.h"
#include "conversion/NameFolder.h"
#include "conversion/WatchedConversion.h"
#include "framework/TApplication.h"
#include "framework/TFileDialog.h"
#include "report/ReportTexts.h"
#include "output/FileConversion.h"
#include "windows/accessibility.h"

#include <cstring>
#include <string>
#include <utility>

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

// Converts the files named in the two fields under the wait cursor and reports
// the outcome: below the report line, the file and why it failed, or the
// output's path. The window stays open and the fields keep their text.
void TMainWindow::Ok(TMessage& Msg) {
  HCURSOR hcurSave;
  long result;

  if (Msg.LP.Hi != BN_CLICKED) return;
  EditInputFileName->GetText(Input_File_Name, FILE_NAME_SIZE);
  EditOutputFileName->GetText(Output_File_Name, FILE_NAME_SIZE);

  hcurSave = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  result = ProcessFile();
  SetCursor(hcurSave);
  if (result == kResultStopped) return;  // the user stopped it: nothing to report

  if (FailureReportText(static_cast<std::int32_t>(result)) != nullptr) {
    const std::string text = FailureReport(Last_Failure);
    MessageBox(HWindow, text.c_str(), "System Error", MB_ICONSTOP);
  } else {
    const std::string output = NameInFolder(Name_Folder, Output_File_Name);
    const std::string text = SuccessReport(static_cast<std::int32_t>(result), output);
    MessageBox(HWindow, text.c_str(), "Conversion Complete", MB_ICONINFORMATION);
  }
}

// Converts the file named in Input_File_Name into the one named in
// Output_File_Name. A chosen input path is taken as it is; a typed input name
// is matched to the files there without regard to letter case. The output is
// the name exactly as it stands: a file whose name differs only in case is
// another file, never overwritten in its place. -1 .. -4 for a failure,
// kResultStopped when the user stopped it, else the number of lines; a
// failure leaves its file and reason in Last_Failure. The work
// runs on a worker thread, so the window keeps painting; a long one shows its
// progress with a Stop button.
long TMainWindow::ProcessFile() {
  const std::string input = FileForFieldName(NameInFolder(Name_Folder, Input_File_Name), Chosen_Input_File_Name);
  const std::string output = NameInFolder(Name_Folder, Output_File_Name);
  Last_Failure = Failure{};
  return RunWatchedConversion(HWindow, {input, output}, [this, &input, &output](const ConversionOptions& options) {
    ConversionOutcome outcome = ConvertNamedFiles(input.c_str(), output.c_str(), options);
    if (outcome.failure) Last_Failure = std::move(*outcome.failure);
    return outcome.Result();
  });
}

void TMainWindow::TMainWindowSelectInputFile(TMessage& Msg) {
  if (Msg.LP.Hi != BN_CLICKED) return;
  std::strcpy(Input_File_Name, "*.*");
  auto* dialog = new TFileDialog(this, SD_FILEOPEN, Input_File_Name);
  dialog->StartFolder = Name_Folder;
  if (GetApplication()->ExecDialog(dialog) == IDOK) {
    EditInputFileName->SetText(Input_File_Name);
    std::strcpy(Chosen_Input_File_Name, Input_File_Name);
  }
}

void TMainWindow::TMainWindowSelectOutputFile(TMessage& Msg) {
  if (Msg.LP.Hi != BN_CLICKED) return;
  Output_File_Name[0] = '\0';
  auto* dialog = new TFileDialog(this, SD_FILESAVE, Output_File_Name);
  dialog->StartFolder = Name_Folder;
  if (GetApplication()->ExecDialog(dialog) == IDOK) {
    EditOutputFileName->SetText(Output_File_Name);
  }
}

// The About command: a new dialog each time, run modally; its result changes
// nothing.
void TMainWindow::TMainWindowAboutButton(TMessage& Msg) {
  if (Msg.LP.Hi != BN_CLICKED) return;
  GetModule()->ExecDialog(new TAbout_DialogDlg(this, "About_Dialog"));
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
// it, the rest of the window gives it to the input field. The command line,
// when there is one, is the name of a file to convert ("Open With" of a file
// manager): it starts in the input field, as its bytes stand; its folder is
// where the output goes when only its name is typed, and the focus waits in
// the output field for that name.
void TMainWindow::SetupWindow() {
  TDialog::SetupWindow();
  SetAccessibleName(GetDlgItem(HWindow, ID_ABOUT), "About");
  DragAcceptFiles(HWindow, TRUE);
  SetOffEarlierWindows();
  const LPCSTR commandLine = GetApplication()->lpCmdLine;
  if (commandLine == nullptr || commandLine[0] == '\0') return;
  EditInputFileName->SetText(commandLine);
  Name_Folder = AbsoluteFolderOf(commandLine);
  // Posted: the dialog manager gives the first tab stop the focus once this
  // set-up has returned.
  PostMessage(HWindow, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(HWindow, ID_OUTPUT_FILE_NAME)), TRUE);
}

// Each window opened for one command line goes down and to the right of the
// one before, by about a title bar's height, back to the first place after
// kCascadeLength windows so that none leaves the screen.
void TMainWindow::SetOffEarlierWindows() {
  constexpr int kCascadeStep = 32;
  constexpr int kCascadeLength = 8;
  const int offset = (Window_Place % kCascadeLength) * kCascadeStep;
  RECT place;
  if (offset == 0 || !GetWindowRect(HWindow, &place)) return;
  MoveWindow(HWindow, place.left + offset, place.top + offset, place.right - place.left, place.bottom - place.top,
             FALSE);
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
