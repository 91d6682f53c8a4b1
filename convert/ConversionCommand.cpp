// The main window's OK command and the conversion it runs.
#include "ConversionReports.h"
#include "FileConversion.h"
#include "FileNameMatch.h"
#include "TMainWindow.h"

#include <cstdio>

// Converts the file named in Input_File_Name into the one named in
// Output_File_Name. A chosen path is taken as it is; a typed name is matched
// to the files there without regard to letter case. -1 .. -4 for a failure,
// else the number of lines.
long TMainWindow::ProcessFile() {
  return ConvertFile(FileForFieldName(Input_File_Name, Chosen_Input_File_Name).c_str(),
                     FileForFieldName(Output_File_Name, Chosen_Output_File_Name).c_str());
}

// Converts the files named in the two fields under the wait cursor and reports
// the outcome. The window stays open and the fields keep their text.
void TMainWindow::Ok(TMessage& Msg) {
  HCURSOR hcurSave;
  long result;
  char s[80];

  if (Msg.LP.Hi != BN_CLICKED) return;
  EditInputFileName->GetText(Input_File_Name, FILE_NAME_SIZE);
  EditOutputFileName->GetText(Output_File_Name, FILE_NAME_SIZE);

  hcurSave = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  result = ProcessFile();
  SetCursor(hcurSave);

  if (const char* failure = FailureReportText(result)) {
    MessageBox(HWindow, failure, "System Error", MB_ICONSTOP);
  } else {
    std::snprintf(s, sizeof s, kReportLinesProcessedFormat, result);
    MessageBox(HWindow, s, "Conversion Complete", MB_ICONINFORMATION);
  }
}
