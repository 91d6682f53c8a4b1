/*
 * Runs a FileChooser modally and copies the accepted path into the caller's buffer. The buffer is
 * kept by pointer, so it must last until Execute returns; it is read for the starting name and
 * written only on OK.
 */
#include "framework/TFileDialog.h"

#include "framework/FileChooser.h"
#include "framework/FrameworkErrors.h"
#include "windows/control_classes.h"

#include <cstring>

TFileDialog::TFileDialog(PTWindowsObject AParent, int AnId, LPSTR AFilePath, PTModule AModule)
    : TDialog(AParent, MAKEINTRESOURCE(static_cast<WORD>(AnId)), AModule), Form(AnId), FilePath(AFilePath) {}

BOOL TFileDialog::Create() {
  Status = EM_INVALIDWINDOW;
  return FALSE;
}

int TFileDialog::Execute() {
  if (Form != SD_FILEOPEN && Form != SD_FILESAVE) {
    Status = EM_INVALIDWINDOW;
    return Status;
  }
  IsModal = TRUE;
  HWND owner = OwnerWindow();
  FileChooser chooser(WidgetOfWindow(owner), Form == SD_FILEOPEN ? FileChooser::Form::Open : FileChooser::Form::Save,
                      QFile::decodeName(FilePath), PathBufferSize - 1, QByteArray::fromStdString(StartFolder));
  if (owner != nullptr) EnableWindow(owner, FALSE);
  bool chosen = chooser.exec() == QDialog::Accepted;
  // Enabled again before the result is looked at, so Cancel restores the owner too.
  if (owner != nullptr) EnableWindow(owner, TRUE);
  if (!chosen) return IDCANCEL;
  const QByteArray& path = chooser.ChosenPath();
  // The chooser was given PathBufferSize - 1 as its limit, so the longest path still leaves one
  // byte for the NUL.
  std::memcpy(FilePath, path.constData(), static_cast<std::size_t>(path.size()));
  FilePath[path.size()] = '\0';
  return IDOK;
}
