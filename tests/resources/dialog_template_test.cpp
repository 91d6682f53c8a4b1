// Reading and writing the binary dialog template: what is written reads back
// the same, and damaged bytes are rejected without a crash.
#include "program_resource_bytes.h"

#include "windows/dialog_template.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A template that uses every variant the form has: a numbered menu, the
// system's class, no font, predefined and named classes, numbered and empty
// texts, extra bytes.
DialogTemplate EveryVariant() {
  DialogTemplate dialog;
  dialog.style = WS_POPUP | WS_CAPTION;
  dialog.x = 1;
  dialog.y = 2;
  dialog.cx = 300;
  // A negative height checks that the sign survives writing and reading.
  dialog.cy = -1;
  dialog.menu = NameOrOrdinal{true, 7, ""};
  dialog.caption = "Caption";
  dialog.items = {
      {10, 20, 30, 40, 0xFFFF, WS_CHILD | SS_RIGHT, "STATIC", {false, 0, "label"}, {}},
      {0, 0, 1, 1, 1, WS_CHILD | WS_TABSTOP, "BUTTON", {false, 0, ""}, {}},
      {0, 0, 1, 1, 104, WS_CHILD | ES_UPPERCASE, "EDIT", {false, 0, "text"}, {}},
      {5, 6, 7, 8, 601, WS_CHILD | SS_ICON, "Custom.Class", {true, 601, ""}, {0xAB, 0x00, 0xCD}},
  };
  return dialog;
}

std::vector<std::vector<BYTE>> ProgramTemplates() {
  std::vector<std::vector<BYTE>> templates;
  // Tests pick templates by position: 0 is MAIN_DIALOG and 1 is ABOUT_DIALOG.
  for (const char* name : {"MAIN_DIALOG", "ABOUT_DIALOG"}) {
    std::span<const BYTE> bytes = ProgramResourceBytes(name, RT_DIALOG);
    templates.emplace_back(bytes.begin(), bytes.end());
  }
  return templates;
}

}  // namespace

TEST(DialogTemplate, WhatIsWrittenReadsBackTheSame) {
  DialogTemplate withFont = EveryVariant();
  // The font fields belong to the template only with this style bit, so it has to be set for the
  // size and face name to come back.
  withFont.style |= DS_SETFONT;
  withFont.pointSize = 8;
  withFont.faceName = "Face";
  withFont.menu = NameOrOrdinal{false, 0, "MenuName"};
  withFont.className = "DialogClass";
  // The default template adds the smallest case: no controls and nothing but empty names.
  for (const DialogTemplate& dialog : {EveryVariant(), withFont, DialogTemplate{}}) {
    std::vector<BYTE> bytes = WriteDialogTemplate(dialog);
    // An empty result is how the writer refuses a template, so this tells a refusal from a reading
    // error.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(ReadDialogTemplate(bytes), dialog);
  }
}

TEST(DialogTemplate, TheProgramTemplatesAreWrittenBackByteForByte) {
  for (const std::vector<BYTE>& bytes : ProgramTemplates()) {
    ASSERT_FALSE(bytes.empty());
    std::optional<DialogTemplate> dialog = ReadDialogTemplate(bytes);
    ASSERT_TRUE(dialog);
    // Comparing bytes is stricter than comparing structures: it also shows that reading loses
    // nothing and that the writer picks the same encoding as the resource.
    EXPECT_EQ(WriteDialogTemplate(*dialog), bytes);
  }
}

TEST(DialogTemplate, EveryTruncationIsRejected) {
  for (const std::vector<BYTE>& bytes : ProgramTemplates()) {
    // Runs through every proper prefix, from no bytes up to one byte short; the full length is
    // left out because it is valid.
    for (std::size_t length = 0; length < bytes.size(); ++length)
      EXPECT_FALSE(ReadDialogTemplate(std::span(bytes).first(length))) << "length " << length;
  }
}

TEST(DialogTemplate, ACountThatDisagreesWithTheRecordsIsRejected) {
  constexpr std::size_t COUNT_OFFSET = 4;  // after the style
  std::vector<BYTE> bytes = ProgramTemplates()[0];
  // Guards the cases below, which are chosen around a true count of 10.
  ASSERT_EQ(bytes[COUNT_OFFSET], 10);
  // With 11 or 255 the reader runs out of bytes looking for further records; with 9 or 0 it stops
  // early and bytes are left over. Both must be rejected.
  for (BYTE count : {BYTE{11}, BYTE{255}, BYTE{9}, BYTE{0}}) {
    std::vector<BYTE> damaged = bytes;
    damaged[COUNT_OFFSET] = count;
    EXPECT_FALSE(ReadDialogTemplate(damaged)) << "count " << int(count);
  }
}

TEST(DialogTemplate, ExtraBytesAreCountedAndNothingMayFollowTheLastRecord) {
  std::vector<BYTE> bytes = ProgramTemplates()[1];
  ASSERT_EQ(bytes.back(), 0);  // the last control's count of extra bytes
  // The last control now claims three extra bytes that are not there. Appending exactly three
  // makes the template valid again, and one more byte is then left over.
  bytes.back() = 3;
  EXPECT_FALSE(ReadDialogTemplate(bytes));
  bytes.insert(bytes.end(), {1, 2, 3});
  EXPECT_TRUE(ReadDialogTemplate(bytes));
  bytes.push_back(0);  // a byte after the last record
  EXPECT_FALSE(ReadDialogTemplate(bytes));
}

TEST(DialogTemplate, TemplatesTheFormCannotCarryAreNotWritten) {
  // The control count and the extra-byte count are single bytes, so 255 is the limit for each. A
  // NUL inside a caption would end it early, and the two marker bytes would make a text or class
  // name read back as something else.
  const std::vector<std::pair<const char*, std::function<void(DialogTemplate&)>>> faults{
      {"256 controls", [](DialogTemplate& d) { d.items.resize(256, d.items[0]); }},
      {"256 extra bytes", [](DialogTemplate& d) { d.items[0].extra.resize(256); }},
      {"NUL in the caption", [](DialogTemplate& d) { d.caption = std::string("a\0b", 3); }},
      {"text starting with 0xFF", [](DialogTemplate& d) { d.items[0].text.name = "\xFFx"; }},
      {"class name starting with a class code", [](DialogTemplate& d) { d.items[3].className = "\x80x"; }},
  };
  for (const auto& [what, fault] : faults) {
    // Each fault is applied to a fresh, writable template, so a refusal can only come from that
    // one change.
    DialogTemplate dialog = EveryVariant();
    fault(dialog);
    EXPECT_TRUE(WriteDialogTemplate(dialog).empty()) << what;
  }
}
