// The main window's OK command and the conversion it runs.
#include "engine/ConversionReports.h"
#include "output/FileConversion.h"
#include "conversion/FileNameMatch.h"
#include "TMainWindow.h"
#include "conversion/WatchedConversion.h"

#include <cstdio>
#include <string>

// Converts the file named in Input_File_Name into the one named in
// Output_File_Name. A chosen path is taken as it is; a typed name is matched
// to the files there without regard to letter case. -1 .. -4 for a failure,
// kResultStopped when the user stopped it, else the number of lines. The work
// runs on a worker thread, so the window keeps painting; a long one shows its
// progress with a Stop button.
long TMainWindow::ProcessFile() {
  const std::string input = FileForFieldName(Input_File_Name, Chosen_Input_File_Name);
  const std::string output = FileForFieldName(Output_File_Name, Chosen_Output_File_Name);
  Kept_Copy.clear();
  return RunWatchedConversion(HWindow, [this, &input, &output](const ConversionOptions& options) {
    return ConvertNamedFiles(input.c_str(), output.c_str(), options, &Kept_Copy).Result();
  });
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
  if (result == kResultStopped) return;  // the user stopped it: nothing to report

  if (const char* failure = FailureReportText(result)) {
    const std::string text =
        Kept_Copy.empty() ? std::string(failure) : std::string(failure) + "\n\nThe converted text is kept in " + Kept_Copy;
    MessageBox(HWindow, text.c_str(), "System Error", MB_ICONSTOP);
  } else {
    std::snprintf(s, sizeof s, kReportLinesProcessedFormat, result);
    MessageBox(HWindow, s, "Conversion Complete", MB_ICONINFORMATION);
  }
}
