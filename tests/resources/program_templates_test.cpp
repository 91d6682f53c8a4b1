// The program's two dialog templates, field by field, as the build compiled
// them: read back from the linked resources through the template reader.
#include "program_resource_bytes.h"

#include "windows/dialog_template.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr WORD NO_ID = 0xFFFF;  // static texts carry -1

// Filled by position in the tests below; the four SHORTs are the place and size in dialog units.
struct ExpectedHeader {
  DWORD style;
  SHORT x, y, cx, cy;
  std::string className;
  std::string caption;
  WORD pointSize;
  std::string faceName;
};

struct ExpectedControl {
  std::string className;
  WORD id;
  std::string text;  // ignored for the About dialog's credit lines (see below)
  SHORT x, y, cx, cy;
  DWORD style;
};

DialogTemplate ProgramTemplate(LPCSTR name) {
  std::optional<DialogTemplate> dialog = ReadDialogTemplate(ProgramResourceBytes(name, RT_DIALOG));
  // EXPECT rather than ASSERT, because the function returns a value. An unreadable template comes
  // back default-made, so the field checks report their differences and no empty optional is read.
  EXPECT_TRUE(dialog) << name;
  return dialog.value_or(DialogTemplate{});
}

// EXPECT throughout, so one run lists every field that differs.
void ExpectHeader(const DialogTemplate& actual, const ExpectedHeader& expected) {
  EXPECT_EQ(actual.style, expected.style);
  EXPECT_EQ(actual.x, expected.x);
  EXPECT_EQ(actual.y, expected.y);
  EXPECT_EQ(actual.cx, expected.cx);
  EXPECT_EQ(actual.cy, expected.cy);
  EXPECT_EQ(actual.menu, NameOrOrdinal{});  // no menu
  EXPECT_EQ(actual.className, expected.className);
  EXPECT_EQ(actual.caption, expected.caption);
  EXPECT_EQ(actual.pointSize, expected.pointSize);
  EXPECT_EQ(actual.faceName, expected.faceName);
}

void ExpectControl(const DialogItemTemplate& actual, const ExpectedControl& expected) {
  EXPECT_EQ(actual.className, expected.className);
  EXPECT_EQ(actual.id, expected.id);
  // The text must be a string here, so a control that names its text by number, as the About icon
  // does, needs checks of its own.
  EXPECT_FALSE(actual.text.isOrdinal);
  EXPECT_EQ(actual.text.name, expected.text);
  EXPECT_EQ(actual.x, expected.x);
  EXPECT_EQ(actual.y, expected.y);
  EXPECT_EQ(actual.cx, expected.cx);
  EXPECT_EQ(actual.cy, expected.cy);
  EXPECT_EQ(actual.style, expected.style);
  EXPECT_TRUE(actual.extra.empty());
}

// The IDs of the controls that Tab visits, in template order.
std::vector<WORD> TabStops(const DialogTemplate& dialog) {
  // WS_TABSTOP is 0x00010000: a style of 0x50010000 has it, while 0x50020002 has WS_GROUP instead
  // and is left out.
  std::vector<WORD> ids;
  for (const DialogItemTemplate& item : dialog.items)
    if (item.style & WS_TABSTOP) ids.push_back(item.id);
  return ids;
}

}  // namespace

TEST(ProgramTemplates, MainDialogHoldsEveryFieldInOrder) {
  DialogTemplate dialog = ProgramTemplate("Main_Dialog");
  ExpectHeader(dialog, {0x80CA0040, 18, 18, 230, 124, "BorDlg_01", "Vesprel - Line End Character Converter", 10,
                        "System"});
  // The same style spelled out: 0x80000000 + 0x00C00000 + 0x00080000 + 0x00020000 + 0x40 =
  // 0x80CA0040.
  EXPECT_EQ(dialog.style, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_SETFONT);

  // The order matters as well as the content, since Tab moves through a Windows dialog in template
  // order.
  const std::vector<ExpectedControl> controls{
      {"STATIC", NO_ID, "Input File:", 13, 46, 35, 8, 0x50020002},
      {"STATIC", NO_ID, "Output File:", 8, 66, 40, 8, 0x50020002},
      {"BorBtn", 1, "Button", 99, 97, 32, 20, 0x50010000},
      {"BUTTON", 101, "Select Input File", 22, 12, 63, 14, 0x50010020},
      {"BUTTON", 102, "Select Output File", 138, 12, 70, 14, 0x50010020},
      {"EDIT", 104, "", 56, 42, 165, 12, 0x50810088},
      {"EDIT", 105, "", 56, 62, 165, 12, 0x50810088},
      {"BorShade", 103, "", 0, 90, 230, 1, 0x50000002},
      {"BorBtn", 2, "Button", 175, 97, 32, 20, 0x50010000},
      {"BorBtn", 501, "Button", 23, 97, 32, 20, 0x50010000},
  };
  // ASSERT, since the loop indexes dialog.items up to the size of controls.
  ASSERT_EQ(dialog.items.size(), controls.size());
  for (std::size_t i = 0; i < controls.size(); ++i) {
    SCOPED_TRACE("control #" + std::to_string(i + 1));
    ExpectControl(dialog.items[i], controls[i]);
  }
  EXPECT_EQ(TabStops(dialog), (std::vector<WORD>{1, 101, 102, 104, 105, 2, 501}));
}

TEST(ProgramTemplates, AboutDialogHoldsEveryFieldInOrder) {
  DialogTemplate dialog = ProgramTemplate("About_Dialog");
  ExpectHeader(dialog, {0x80C800C0, 15, 22, 142, 116, "BorDlg", "About Vesprel", 10, "System"});
  EXPECT_EQ(dialog.style, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);

  // Zero-based positions of the five lines after "By", whose text in the table is left empty.
  constexpr std::size_t FIRST_CREDIT = 3, LAST_CREDIT = 7;  // their text is the program's own choice
  const std::vector<ExpectedControl> controls{
      {"STATIC", NO_ID, "Vesprel", 46, 5, 78, 8, 0x50020001},
      {"STATIC", NO_ID, "Version 1.00", 46, 15, 78, 8, 0x50020001},
      {"STATIC", NO_ID, "By", 11, 38, 119, 8, 0x50020001},
      {"STATIC", NO_ID, "", 11, 46, 119, 8, 0x50020001},
      {"STATIC", NO_ID, "", 11, 54, 119, 8, 0x50020001},
      {"STATIC", NO_ID, "", 11, 62, 119, 8, 0x50020001},
      {"STATIC", NO_ID, "", 11, 70, 119, 8, 0x50020001},
      {"STATIC", NO_ID, "", 11, 78, 119, 8, 0x50020001},
      {"BorShade", 101, "", 0, 29, 142, 2, 0x50000002},
      {"BorBtn", 1, "Button", 55, 91, 32, 20, 0x50010000},
  };
  // One more than the table: the icon control comes last and is checked separately below, because
  // ExpectControl accepts no numbered text.
  ASSERT_EQ(dialog.items.size(), controls.size() + 1);
  for (std::size_t i = 0; i < controls.size(); ++i) {
    SCOPED_TRACE("control #" + std::to_string(i + 1));
    // A copy, so that clearing a credit's text leaves the dialog itself unchanged.
    DialogItemTemplate item = dialog.items[i];
    if (i >= FIRST_CREDIT && i <= LAST_CREDIT) {
      // A credit line must say something; its text is then cleared to equal the table's empty one,
      // and its other fields are still compared.
      EXPECT_FALSE(item.text.name.empty());
      item.text.name.clear();
    }
    ExpectControl(item, controls[i]);
  }

  // The icon control names icon 601 by its number.
  const DialogItemTemplate& icon = dialog.items.back();
  EXPECT_EQ(icon.className, "STATIC");
  EXPECT_EQ(icon.id, 601);
  EXPECT_EQ(icon.text, (NameOrOrdinal{true, 601, ""}));
  EXPECT_EQ(std::vector<SHORT>({icon.x, icon.y, icon.cx, icon.cy}), std::vector<SHORT>({15, 8, 16, 16}));
  // WS_CHILD and WS_VISIBLE give 0x50000000, and SS_ICON adds 3.
  EXPECT_EQ(icon.style, 0x50000003u);
  EXPECT_TRUE(icon.extra.empty());

  // Only the button with ID 1 has WS_TABSTOP; the texts carry WS_GROUP, which is no stop.
  EXPECT_EQ(TabStops(dialog), std::vector<WORD>{1});
}
