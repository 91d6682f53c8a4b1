/*
 * Builds a resource module in memory for the windowing tests. Dialog descriptions are turned into
 * template bytes by WriteDialogTemplate, and the icon is put together byte by byte. Module::Add
 * stores the bytes and enters them in the resource table and, if they have a name, in the name
 * table. Instance builds all this on its first call and hands the result to ModuleInstance.
 */
#include "test_module.h"

#include "TestTemplates.h"
#include "windows/dialog_template.h"
#include "windows/module_resources.h"

#include <deque>
#include <vector>

namespace test_module {
namespace {

constexpr DWORD ChildVisible = WS_CHILD | WS_VISIBLE;
constexpr DWORD DialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_SETFONT;

// Gives the test dialogs a common position and size, so that they differ just in caption, style,
// items and class.
DialogTemplate Dialog(const char* caption, DWORD style, std::vector<DialogItemTemplate> items,
                      const char* className = "") {
  return DialogOf(caption, style, 18, 18, 230, 124, std::move(items), className);
}

DialogItemTemplate OkButton() { return ControlItem("BUTTON", IDOK, ChildVisible | WS_TABSTOP, 99, 97, 32, 20, "OK"); }

DialogTemplate TestDialog() {
  DialogItemTemplate icon = ControlItem("STATIC", IconControlId, ChildVisible | SS_ICON, 15, 8, 16, 16, "");
  // An ordinal in place of a text makes the control refer to the icon resource with that number.
  icon.text.isOrdinal = true;
  icon.text.ordinal = IconId;
  return Dialog("Test Dialog", DialogStyle,
                {ControlItem("STATIC", 0xFFFF, ChildVisible | WS_GROUP | SS_RIGHT, 8, 46, 40, 8, "Name:"),
                 OkButton(),
                 ControlItem("EDIT", UpperCaseFieldId, ChildVisible | WS_BORDER | WS_TABSTOP | ES_UPPERCASE, 56, 42, 165, 12, ""),
                 ControlItem("EDIT", ScrollingFieldId, ChildVisible | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 56, 62, 165, 12, ""),
                 ControlItem("BUTTON", IDCANCEL, ChildVisible | WS_TABSTOP, 175, 97, 32, 20, "Cancel"),
                 icon,
                 ControlItem("BUTTON", HiddenButtonId, WS_CHILD | WS_TABSTOP, 0, 0, 20, 10, "Hidden"),
                 ControlItem("BUTTON", NoTabStopButtonId, ChildVisible, 23, 97, 32, 20, "No stop")});
}

// A 32 x 32 icon of 16 colours with an all-zero mask.
std::vector<BYTE> IconDib() {
  std::vector<BYTE> out;
  auto dword = [&](DWORD value) {
    // Writes the lowest byte first: 40 becomes 28 00 00 00 in hex.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(value >> (8 * i)));
  };
  dword(40);
  dword(32);
  dword(64);  // colour rows and mask rows
  out.insert(out.end(), {1, 0, 4, 0});  // planes, bits per pixel
  // Six zero fields fill the header up to its 40 bytes: 12 for the first three values, 4 for
  // planes and depth, 24 here.
  for (int i = 0; i < 6; ++i) dword(0);
  // Sixteen greys, from 0 for colour 0 to 0x00F0F0F0 for colour 15.
  for (int colour = 0; colour < 16; ++colour) dword(colour * 0x00101010u);
  // Each byte holds two pixels of 4 bits, so 16 bytes make a row of 32. The high half is the row,
  // the low half the pair: row 2, pair 5 gives 0x25.
  for (int row = 0; row < 32; ++row)
    for (int pair = 0; pair < 16; ++pair) out.push_back(static_cast<BYTE>((row % 16) << 4 | pair % 16));
  // One mask bit per pixel makes 4 bytes for each of the 32 rows.
  out.insert(out.end(), 32 * 4, 0);
  return out;
}

// Owns the bytes that its resource table points to, so it must live as long as the table is used.
struct Module {
  std::deque<std::vector<BYTE>> data;  // each resource's bytes, kept in place
  std::vector<RESOURCE> resources;
  std::vector<RESOURCE_NAME> names;
  MODULE_RESOURCES module;

  void Add(LPCSTR type, WORD id, std::vector<BYTE> bytes, const char* name = nullptr) {
    // The pointer is taken from the stored vector, after the move. Later additions at the end of a
    // deque leave its elements where they are.
    const std::vector<BYTE>& kept = data.emplace_back(std::move(bytes));
    resources.push_back({type, id, kept.data(), kept.size()});
    if (name) names.push_back({name, type, id});
  }
};

Module MakeModule() {
  Module m;
  std::vector<BYTE> test = WriteDialogTemplate(TestDialog());
  // Has to be copied before the next line moves the full template away.
  std::vector<BYTE> damaged(test.begin(), test.begin() + static_cast<std::ptrdiff_t>(test.size() / 2));
  m.Add(RT_DIALOG, 10, std::move(test), "TEST_DIALOG");
  m.Add(RT_DIALOG, 11, WriteDialogTemplate(Dialog("Visible", DialogStyle | WS_VISIBLE, {OkButton()})),
        "VISIBLE_DIALOG");
  m.Add(RT_DIALOG, 12,
        WriteDialogTemplate(Dialog("Knob", DialogStyle,
                                   {ControlItem(KnobClassName, KnobId, ChildVisible | WS_TABSTOP | 0x5, 10, 10, 40, 16, "Knob"),
                                    OkButton()})),
        "KNOB_DIALOG");
  m.Add(RT_DIALOG, 13, WriteDialogTemplate(Dialog("Classed", DialogStyle, {OkButton()}, ClassedDialogClassName)),
        "CLASSED_DIALOG");
  m.Add(RT_DIALOG, 14, std::move(damaged), "DAMAGED");
  m.Add(RT_DIALOG, 15, WriteDialogTemplate(Dialog("Foreign", DialogStyle, {OkButton()}, "No_Such_Class")),
        "FOREIGN_CLASS");
  m.Add(RT_DIALOG, 16,
        WriteDialogTemplate(Dialog("Odd", DialogStyle, {OkButton(), ControlItem("No_Such_Control", 5, ChildVisible, 0, 0, 9, 9, "")})),
        "ODD_CONTROL");
  m.Add(RT_DIALOG, 17,
        WriteDialogTemplate(DialogOf("Negative", DialogStyle, -10, -6, 100, 50,
                                     {ControlItem("BUTTON", IDOK, ChildVisible | WS_TABSTOP, -4, -2, 32, 20, "OK"),
                                      ControlItem("STATIC", 0xFFFF, ChildVisible, 10, 10, -5, -1, "x")})),
        "NEGATIVE_DIALOG");
  m.Add(RT_ICON, IconId, IconDib());
  // Set after the last Add, so that it covers all resources and names.
  m.module = {m.resources, m.names};
  return m;
}

}  // namespace

HINSTANCE Instance() {
  // Built once and kept until the program ends, so the resource pointers stay valid between tests.
  static const Module module = MakeModule();
  return ModuleInstance(module.module);
}

}  // namespace test_module
