// The framework's file dialog, run modally (TModule::ExecDialog). Its open
// form starts from the name the buffer holds ("*.*" lists every file of the
// current directory), its save form from an empty name. A name with a wild
// card lists the matching files and a directory name changes into it; either
// way the dialog stays open, as it does, with a beep, for a name that cannot
// be a file (a wild card in a directory part, a trailing backslash, a missing
// directory). On OK the chosen file's full path, as it was typed or picked, is
// written into the buffer; neither form checks that the file exists or asks
// before one is replaced. A path that does not fit the buffer is refused with
// a message and the dialog stays open. Cancel leaves the buffer as it is.
#pragma once

#include "framework/TDialog.h"

constexpr int SD_FILEOPEN = 32512;
constexpr int SD_FILESAVE = 32513;

class TFileDialog;
using PTFileDialog = TFileDialog*;

class TFileDialog : public TDialog {
 public:
  // The size of the path buffer: a path of at most 79 characters and a NUL.
  static constexpr int PathBufferSize = 80;

  // AnId: SD_FILEOPEN or SD_FILESAVE. AFilePath: the path buffer, of
  // PathBufferSize bytes; it holds the starting name.
  TFileDialog(PTWindowsObject AParent, int AnId, LPSTR AFilePath, PTModule AModule = nullptr);

  // The file dialog runs modally only.
  BOOL Create() override;
  // IDOK when a path was written into the buffer, IDCANCEL otherwise;
  // EM_INVALIDWINDOW for a form that does not exist.
  int Execute() override;

 private:
  int Form;
  LPSTR FilePath;
};
