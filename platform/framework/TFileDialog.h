// The framework's file dialog, run modally (TModule::ExecDialog). Its open
// form starts from the name the buffer holds ("*.*" lists every file of the
// current directory), its save form from an empty name. A name with a wild
// card lists the matching files and a directory name changes into it; either
// way the dialog stays open, as it does, with a message box that says why, for
// a name that cannot be a file (a wild card in a directory part, a trailing
// backslash, a missing directory, a file used as a directory). On OK the
// chosen file's full path, as it was typed or picked, is written into the
// buffer; neither form checks that the file exists or asks before one is
// replaced. A path longer than the system takes (PATH_MAX) is refused the same
// way. Cancel leaves the buffer as it is.
#pragma once

#include "framework/TDialog.h"

#include <climits>
#include <string>

constexpr int SD_FILEOPEN = 32512;
constexpr int SD_FILESAVE = 32513;

class TFileDialog;
using PTFileDialog = TFileDialog*;

class TFileDialog : public TDialog {
 public:
  // The size of the path buffer: the longest path the system takes and a NUL.
  static constexpr int PathBufferSize = PATH_MAX;

  // AnId: SD_FILEOPEN or SD_FILESAVE. AFilePath: the path buffer, of
  // PathBufferSize bytes; it holds the starting name.
  TFileDialog(PTWindowsObject AParent, int AnId, LPSTR AFilePath, PTModule AModule = nullptr);

  // The file dialog runs modally only.
  BOOL Create() override;
  // IDOK when a path was written into the buffer, IDCANCEL otherwise;
  // EM_INVALIDWINDOW for a form that does not exist.
  int Execute() override;

  // Where the dialog opens the first time it is run: this folder when it is
  // not "" and exists, else the current folder. Later it opens where the same
  // form was last left.
  std::string StartFolder;

 private:
  int Form;
  LPSTR FilePath;
};
