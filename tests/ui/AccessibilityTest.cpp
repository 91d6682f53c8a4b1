// What a screen reader is told about each control: its role and its name. The
// buttons by the word on their face, the fields by their labels, both dialogs
// as dialogs with their captions, and a report by its whole text.
#include "ConversionFilesFixture.h"

#include "report/ReportTexts.h"
#include "windows/control_classes.h"

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <utility>
#include <vector>

namespace {

struct Announced {
  QAccessible::Role role;
  QString name;
  // Role and name both have to match, so a button announced under the wrong word fails the
  // EXPECT_EQ checks below.
  bool operator==(const Announced&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a failed comparison as
// role and quoted name.
void PrintTo(const Announced& a, std::ostream* out) { *out << a.role << " \"" << a.name.toStdString() << '"'; }

Announced AnnouncedOf(QObject* object) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
  // A null object or one without an accessible interface yields this placeholder, so the test
  // fails on a readable mismatch instead of dereferencing null.
  if (!face) return {QAccessible::NoRole, QStringLiteral("(nothing)")};
  return {face->role(), face->text(QAccessible::Name)};
}

Announced AnnouncedOf(HWND hwnd) { return AnnouncedOf(WidgetOfWindow(hwnd)); }

using AccessibilityTest = MainWindowFixture;

TEST_F(AccessibilityTest, MainWindowControlsHaveTheirRolesAndNames) {
  const std::vector<std::pair<int, Announced>> expected{
      {IDOK, {QAccessible::Button, "OK"}},
      {IDCANCEL, {QAccessible::Button, "Cancel"}},
      {ID_ABOUT, {QAccessible::Button, "About"}},
      {ID_SELECT_INPUT_FILE, {QAccessible::Button, "Select Input File"}},
      {ID_SELECT_OUTPUT_FILE, {QAccessible::Button, "Select Output File"}},
      {ID_INPUT_FILE_NAME, {QAccessible::EditableText, "Input File:"}},
      {ID_OUTPUT_FILE_NAME, {QAccessible::EditableText, "Output File:"}},
  };
  for (const auto& [id, announced] : expected) EXPECT_EQ(AnnouncedOf(GetDlgItem(hwnd, id)), announced) << id;
  // The parentheses keep the macro from splitting the braced value at its comma.
  EXPECT_EQ(AnnouncedOf(hwnd), (Announced{QAccessible::Dialog, "Vesprel - Line End Character Converter"}));
}

TEST_F(AccessibilityTest, AboutDialogIsADialogWithANamedOkButton) {
  // Filled while the dialog is up and compared after the command returns; if the step never
  // matches, the empty names fail both checks.
  Announced dialog{}, ok{};
  auto look = [&](QWidget* modal) {
    if (modal->windowTitle() != "About Vesprel") return false;
    const HWND about = WindowFromWidget(modal);
    dialog = AnnouncedOf(about);
    ok = AnnouncedOf(GetDlgItem(about, IDOK));
    // Sent only after both readings, since it presses the dialog's OK. The id travels in wParam,
    // the notification code in the high word of lParam.
    SendMessage(about, WM_COMMAND, IDOK, MAKELPARAM(0, BN_CLICKED));
    return true;
  };
  CommandWith(ID_ABOUT, {look});
  EXPECT_EQ(dialog, (Announced{QAccessible::Dialog, "About Vesprel"}));
  EXPECT_EQ(ok, (Announced{QAccessible::Button, "OK"}));
}

// A report is read out with its whole text: the report line, then the file
// and the reason, or the output's path. The box's label carries it.
using ReportAccessibilityTest = ConversionFilesFixture;

TEST_F(ReportAccessibilityTest, EachReportIsReadWithItsFileAndReason) {
  Write("in.txt", "a\n");
  struct Case {
    QString input;
    QString output;
    QString caption;
    QString text;
  } cases[] = {
      {PathOf("NO/SUCH/DIR/IN.TXT"), PathOf("out.txt"), "System Error",
       QString(kReportCannotOpenInput) + "\n\ncannot open '" + PathOf("NO/SUCH/DIR/IN.TXT") +
           "': No such file or directory"},
      {PathOf("in.txt"), "", "System Error", QString(kReportCannotCreateOutput) + "\n\nNo output file was named"},
      {PathOf("in.txt"), PathOf("out.txt"), "Conversion Complete",
       "Total Lines Processed = 1\n\n" + PathOf("out.txt")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    SetFieldText(ID_INPUT_FILE_NAME, c.input);
    SetFieldText(ID_OUTPUT_FILE_NAME, c.output);
    QStringList heard;
    auto listen = [&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      if (!box) return false;
      heard << AnnouncedOf(box).name;
      for (QObject* child : box->findChildren<QWidget*>()) heard << AnnouncedOf(child).name;
      box->button(QMessageBox::Ok)->click();
      return true;
    };
    CommandWith(IDOK, {listen});
    ASSERT_FALSE(heard.isEmpty());
    EXPECT_EQ(heard.front(), c.caption);
    EXPECT_TRUE(heard.contains(c.text)) << heard.join('|').toStdString();
  }
}

// A name a terminal or a reader could take for something else (a quote, an
// escape sequence, a tab) is read as vesprel-convert prints it: quoted and
// escaped as the shell reads it back. (A field keeps no line end: a pasted
// one ends the name.)
TEST_F(ReportAccessibilityTest, AReportedNameIsQuotedAsTheCommandLineQuotesIt) {
  const QString name = PathOf("it's\033[31m\t.txt");
  SetFieldText(ID_INPUT_FILE_NAME, name);
  SetFieldText(ID_OUTPUT_FILE_NAME, PathOf("out.txt"));
  QStringList heard;
  auto listen = [&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box) return false;
    for (QObject* child : box->findChildren<QWidget*>()) heard << AnnouncedOf(child).name;
    box->button(QMessageBox::Ok)->click();
    return true;
  };
  CommandWith(IDOK, {listen});
  const QString quoted = "'" + PathOf("it") + "'\\''s'$'\\033''[31m'$'\\t''.txt'";
  const QString text = QString(kReportCannotOpenInput) + "\n\ncannot open " + quoted + ": No such file or directory";
  EXPECT_TRUE(heard.contains(text)) << heard.join('|').toStdString();
}

}  // namespace
