/*
 * Builds three small dialog templates in memory as binary resources and offers them under string
 * names through one module handle. The helpers fill in template structures, WriteDialogTemplate
 * turns these into bytes, and the resource tables point into those bytes. The definitions depend
 * on their order: the byte vectors must be initialized before the table that takes their addresses
 * and sizes.
 */
#include "TestResources.h"

#include "TestTemplates.h"
#include "windows/dialog_template.h"
#include "windows/resources.h"

#include <vector>

namespace {

DialogItemTemplate Control(const char* className, WORD id, DWORD style, WORD x, WORD y, WORD cx, WORD cy) {
  return ControlItem(className, id, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, x, y, cx, cy);
}

// Buttons share one row at y 40 and differ only in x; at a width of 40, positions 10 and 60 leave
// a gap of 20.
DialogItemTemplate Button(WORD id, const char* text, WORD x) {
  DialogItemTemplate button = Control("BUTTON", id, BS_PUSHBUTTON, x, 40, 40, 14);
  button.text.name = text;
  return button;
}

DialogItemTemplate Edit(WORD id) { return Control("EDIT", id, WS_BORDER | ES_AUTOHSCROLL, 10, 10, 150, 12); }

// An empty class name selects the system's dialog class.
DialogTemplate Dialog(const char* className, const char* caption, std::vector<DialogItemTemplate> items) {
  return DialogOf(caption, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 10, 10, 180, 60,
                  std::move(items), className);
}

const std::vector<BYTE> editDialog = WriteDialogTemplate(
    Dialog("", "Edit Dialog", {Edit(EditId), Button(IDOK, "OK", 10), Button(IDCANCEL, "Cancel", 60)}));
const std::vector<BYTE> buttonsDialog =
    WriteDialogTemplate(Dialog("", "Buttons Dialog", {Button(IDOK, "OK", 10), Button(IDCANCEL, "Cancel", 60)}));
const std::vector<BYTE> classDialog = WriteDialogTemplate(
    Dialog(TestClassName, "Class Dialog", {Button(IDOK, "OK", 10), Button(IDCANCEL, "Cancel", 60)}));

// Holds bare pointers into the vectors above, which therefore have to stay unchanged for as long
// as the module is used.
const RESOURCE resources[] = {
    {RT_DIALOG, 1, editDialog.data(), editDialog.size()},
    {RT_DIALOG, 2, buttonsDialog.data(), buttonsDialog.size()},
    {RT_DIALOG, 3, classDialog.data(), classDialog.size()},
};
// The last number must match a resource number in the table above; it is what ties a name to its
// bytes.
const RESOURCE_NAME names[] = {
    {"EDIT_DIALOG", RT_DIALOG, 1},
    {"BUTTONS_DIALOG", RT_DIALOG, 2},
    {"CLASS_DIALOG", RT_DIALOG, 3},
};
const MODULE_RESOURCES testResources{resources, names};

}  // namespace

HINSTANCE TestModule() { return ModuleInstance(testResources); }
