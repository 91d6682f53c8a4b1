// The resource script: the program's dialog templates, the name table and the
// images, as a readable text the build turns into binary resources.
//
//   dialog 2                         a template; its lines run to "end"
//     style   0x80CA0040             header fields, one per line
//     box     18 18 230 124          x y cx cy, in dialog units
//     menu    none                   none, "name" or @number
//     class   "BorDlg_01"            "" for the system's dialog class
//     caption "..."
//     font    10 "System"            with DS_SETFONT in the style only
//     control CLASS ID "text" X Y CX CY STYLE   one per control, in order;
//                                    CLASS is BUTTON, EDIT, STATIC or "Name",
//                                    the text "..." or @number
//   end
//   name   MAIN_DIALOG dialog 2      the name table (names kept in capitals)
//   icon   601  "grid.txt" export "file.ico"    pixel grids, see pixel_grid.h
//   bitmap 1501 "grid.txt" export "file.bmp"
//
// Numbers are decimal (-1 is 0xFFFF in a 16-bit field) or 0x-hexadecimal; # starts a comment.
#pragma once

#include "windows/dialog_template.h"

#include <filesystem>
#include <string>
#include <vector>

enum class ResourceKind { Dialog, Icon, Bitmap };

struct DialogResource {
  WORD id = 0;
  DialogTemplate dialog;
};

struct ImageResource {
  WORD id = 0;
  std::filesystem::path grid;  // relative paths resolved against the script's folder
  std::string exportFile;      // the image as a file of its own; empty: none
};

struct ResourceNameEntry {
  std::string name;  // in capitals
  ResourceKind kind = ResourceKind::Dialog;
  WORD id = 0;
};

struct ResourceScript {
  std::vector<DialogResource> dialogs;
  std::vector<ImageResource> icons;
  std::vector<ImageResource> bitmaps;
  std::vector<ResourceNameEntry> names;
};

// Reads and checks a script; throws SourceError at the first fault.
ResourceScript ReadResourceScript(const std::filesystem::path& file);
