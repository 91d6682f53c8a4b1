/*
 * Converts dialog templates between their packed bytes and DialogTemplate, with the same field
 * order both ways. Reading runs straight through one ByteReader and asks about failure only
 * between control records and at the end. Writing first checks with the Writable overloads that
 * the strings and counts fit the form, and gives an empty vector if they do not.
 */
#include "windows/dialog_template.h"

#include "windows/byte_reader.h"
#include "windows/byte_writer.h"

#include <algorithm>
#include <array>

namespace {

// Marks a number instead of a string where a template allows either.
constexpr BYTE ORDINAL_MARK = 0xFF;

struct PredefinedClass {
  BYTE code;
  const char* name;
};
constexpr std::array<PredefinedClass, 3> PREDEFINED_CLASSES{{
    {CLASS_BUTTON, "BUTTON"},
    {CLASS_EDIT, "EDIT"},
    {CLASS_STATIC, "STATIC"},
}};

const PredefinedClass* PredefinedByCode(BYTE code) {
  auto it = std::find_if(PREDEFINED_CLASSES.begin(), PREDEFINED_CLASSES.end(),
                         [code](const PredefinedClass& c) { return c.code == code; });
  return it == PREDEFINED_CLASSES.end() ? nullptr : &*it;
}

// The match is exact, so "Button" is not predefined: it is written as a string and keeps its
// spelling.
const PredefinedClass* PredefinedByName(const std::string& name) {
  auto it = std::find_if(PREDEFINED_CLASSES.begin(), PREDEFINED_CLASSES.end(),
                         [&name](const PredefinedClass& c) { return name == c.name; });
  return it == PREDEFINED_CLASSES.end() ? nullptr : &*it;
}

bool StartsWithByte(const std::string& text, BYTE value) {
  // Where char is signed, a 0xFF character is -1 and would not equal the BYTE 255 without the
  // cast.
  return !text.empty() && static_cast<BYTE>(text.front()) == value;
}

bool HasNul(const std::string& text) { return text.find('\0') != std::string::npos; }

// ---- Reading ----------------------------------------------------------------

// The menu or a control's text: the mark and a number, or a string. A lone
// NUL is the empty string (for the menu: none).
NameOrOrdinal ReadNameOrOrdinal(ByteReader& in) {
  NameOrOrdinal value;
  if (in.PeekByte() == ORDINAL_MARK) {
    in.Skip(1);
    value.isOrdinal = true;
    value.ordinal = in.Word();
  } else {
    value.name = in.String();
  }
  return value;
}

// The first byte tells the two forms apart: 0x81 gives "EDIT" and is used up alone, while 'S'
// (0x53) matches no code and stays as the first character of the string.
std::string ReadItemClass(ByteReader& in) {
  if (const PredefinedClass* predefined = PredefinedByCode(in.PeekByte())) {
    in.Skip(1);
    return predefined->name;
  }
  return in.String();
}

DialogItemTemplate ReadItem(ByteReader& in) {
  DialogItemTemplate item;
  item.x = in.Short();
  item.y = in.Short();
  item.cx = in.Short();
  item.cy = in.Short();
  item.id = in.Word();
  item.style = in.Dword();
  item.className = ReadItemClass(in);
  item.text = ReadNameOrOrdinal(in);
  // The length byte is read first, as the argument of Bytes: 02 41 42 gives the two bytes 41 42.
  // They are copied, so the item does not depend on the input buffer.
  std::span<const BYTE> extra = in.Bytes(in.Byte());
  item.extra.assign(extra.begin(), extra.end());
  return item;
}

// ---- Writing ----------------------------------------------------------------

void WriteNameOrOrdinal(ByteWriter& out, const NameOrOrdinal& value) {
  if (value.isOrdinal) {
    out.Byte(ORDINAL_MARK);
    out.Word(value.ordinal);
  } else {
    out.String(value.name);
  }
}

void WriteItem(ByteWriter& out, const DialogItemTemplate& item) {
  out.Short(item.x);
  out.Short(item.y);
  out.Short(item.cx);
  out.Short(item.cy);
  out.Word(item.id);
  out.Dword(item.style);
  if (const PredefinedClass* predefined = PredefinedByName(item.className))
    out.Byte(predefined->code);
  else
    out.String(item.className);
  WriteNameOrOrdinal(out, item.text);
  // Writable has limited the size to 255; 256 would be cut to 0, and the reader would take the
  // extra bytes for the next record.
  out.Byte(static_cast<BYTE>(item.extra.size()));
  out.Bytes(item.extra);
}

// A string the binary form can carry and read back as the same value.
bool Writable(const NameOrOrdinal& value) {
  return value.isOrdinal || (!HasNul(value.name) && !StartsWithByte(value.name, ORDINAL_MARK));
}

// A class name that is written as a string must not start with a class code.
bool ClassReadsBack(const std::string& name) {
  // A predefined name is written as its code, so the rules for strings do not apply to it.
  if (PredefinedByName(name)) return true;
  return !HasNul(name) && (name.empty() || !PredefinedByCode(static_cast<BYTE>(name.front())));
}

bool Writable(const DialogItemTemplate& item) {
  return ClassReadsBack(item.className) && Writable(item.text) && item.extra.size() <= 0xFF;
}

bool Writable(const DialogTemplate& dialog) {
  // The face name is written only with DS_SETFONT, so a NUL in it matters only then.
  bool fontReadsBack = !(dialog.style & DS_SETFONT) || !HasNul(dialog.faceName);
  return dialog.items.size() <= 0xFF && Writable(dialog.menu) && !HasNul(dialog.className) &&
         !HasNul(dialog.caption) && fontReadsBack &&
         std::all_of(dialog.items.begin(), dialog.items.end(),
                     [](const DialogItemTemplate& item) { return Writable(item); });
}

}  // namespace

std::optional<DialogTemplate> ReadDialogTemplate(std::span<const BYTE> bytes) {
  ByteReader in(bytes);
  DialogTemplate dialog;
  dialog.style = in.Dword();
  BYTE count = in.Byte();
  dialog.x = in.Short();
  dialog.y = in.Short();
  dialog.cx = in.Short();
  dialog.cy = in.Short();
  dialog.menu = ReadNameOrOrdinal(in);
  dialog.className = in.String();
  dialog.caption = in.String();
  if (dialog.style & DS_SETFONT) {
    dialog.pointSize = in.Word();
    dialog.faceName = in.String();
  }
  // A failed read stops the loop, so a short template with a count of 255 does not add hundreds of
  // empty records. The record that failed is dropped with the whole result below.
  for (int i = 0; i < count && !in.Failed(); ++i) dialog.items.push_back(ReadItem(in));
  // Bytes left over mean the count and the records disagree: damaged.
  if (in.Failed() || !in.AtEnd()) return std::nullopt;
  return dialog;
}

std::vector<BYTE> WriteDialogTemplate(const DialogTemplate& dialog) {
  // An empty result can only mean failure, since a written template holds at least its style.
  if (!Writable(dialog)) return {};
  ByteWriter out;
  out.Dword(dialog.style);
  out.Byte(static_cast<BYTE>(dialog.items.size()));
  out.Short(dialog.x);
  out.Short(dialog.y);
  out.Short(dialog.cx);
  out.Short(dialog.cy);
  WriteNameOrOrdinal(out, dialog.menu);
  out.String(dialog.className);
  out.String(dialog.caption);
  // Must be the same condition as in ReadDialogTemplate, or the reader would take font bytes for
  // the first control record.
  if (dialog.style & DS_SETFONT) {
    out.Word(dialog.pointSize);
    out.String(dialog.faceName);
  }
  for (const DialogItemTemplate& item : dialog.items) WriteItem(out, item);
  return out.Take();
}
