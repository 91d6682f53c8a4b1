// The binary dialog template: a header (style, number of controls, x, y, cx,
// cy, menu, class, caption, and with DS_SETFONT the font size and face) and one
// record per control (x, y, cx, cy, id, style, class, text, extra bytes).
// Positions and sizes are signed 16-bit numbers of dialog units. No Qt here: the resource compiler
// writes this form and the dialog manager reads it.
#pragma once

#include "windows.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

// Predefined control classes are one byte in the binary form.
constexpr BYTE CLASS_BUTTON = 0x80;
constexpr BYTE CLASS_EDIT = 0x81;
constexpr BYTE CLASS_STATIC = 0x82;

// A string or a number, as names and texts in templates may be either.
struct NameOrOrdinal {
  bool isOrdinal = false;
  WORD ordinal = 0;
  std::string name;
  bool operator==(const NameOrOrdinal&) const = default;
};

struct DialogItemTemplate {
  SHORT x = 0, y = 0, cx = 0, cy = 0;  // signed: a control may start left of or above the client area
  WORD id = 0;
  DWORD style = 0;
  std::string className;  // "BUTTON", "EDIT", "STATIC" for the predefined classes
  NameOrOrdinal text;
  std::vector<BYTE> extra;
  bool operator==(const DialogItemTemplate&) const = default;
};

struct DialogTemplate {
  DWORD style = 0;
  SHORT x = 0, y = 0, cx = 0, cy = 0;  // signed: a control may start left of or above the client area
  NameOrOrdinal menu;      // empty name: no menu
  std::string className;   // empty: the system's dialog class
  std::string caption;
  WORD pointSize = 0;      // with DS_SETFONT only
  std::string faceName;
  std::vector<DialogItemTemplate> items;
  bool operator==(const DialogTemplate&) const = default;
};

// Reads a template; nullopt when the bytes are damaged, end too soon or go on
// after the last control record.
[[nodiscard]] std::optional<DialogTemplate> ReadDialogTemplate(std::span<const BYTE> bytes);
// Writes the binary form. Empty when the template does not fit it so as to read
// back the same: more than 255 controls or 255 extra bytes, a NUL inside a
// string, a string menu or text starting with 0xFF, a class name written as a
// string starting with a predefined class's code.
[[nodiscard]] std::vector<BYTE> WriteDialogTemplate(const DialogTemplate& dialog);
