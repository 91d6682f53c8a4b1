// The program's own "Main_Dialog" template, with stand-ins for the control
// library's classes: its keyboard cycle and Enter/Esc routing with no default
// button.
#include "test_support.h"

#include "windows/resources.h"

#include <QApplication>
#include <QFrame>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

QWidget* MakeStandInButton(const CONTROL_CREATE& create, QWidget* parent) {
  auto* button = new QPushButton(QString::number(create.id), parent);
  // A push button in a QDialog is auto-default unless told otherwise, and could then take Enter as
  // the default button.
  button->setAutoDefault(false);
  return button;
}

QWidget* MakeStandInShade(const CONTROL_CREATE&, QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  return line;
}

bool RegisterStandIns() {
  WNDCLASS wc;
  // One WNDCLASS serves three registrations: the dialog frame class gets DefDlgProc, the two
  // control classes DefWindowProc. RegisterControlWidget then ties each control class to the
  // function that makes its widget.
  wc.lpfnWndProc = DefDlgProc;
  wc.lpszClassName = "BorDlg_01";
  RegisterClass(&wc);
  wc.lpfnWndProc = DefWindowProc;
  for (const char* name : {"BorBtn", "BorShade"}) {
    wc.lpszClassName = name;
    RegisterClass(&wc);
  }
  RegisterControlWidget("BorBtn", MakeStandInButton);
  RegisterControlWidget("BorShade", MakeStandInShade);
  return true;
}

class MainDialogKeyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    // The static local runs the registration once per process, although SetUp runs before each
    // test. It has to come before the dialog is created from a template that uses these classes.
    static const bool registered = RegisterStandIns();
    ASSERT_TRUE(registered);
    DialogRecorder::Reset();
    hDlg = CreateDialogParam(ModuleInstance(ProgramResources), "Main_Dialog", nullptr, DialogRecorder::Procedure, 0);
    ASSERT_NE(hDlg, nullptr);
    ShowAndActivate(hDlg);
    ASSERT_TRUE(WidgetOfWindow(hDlg)->isActiveWindow());
  }
  void TearDown() override { DestroyAndFlush(hDlg); }

  int FocusedId() { return GetDlgCtrlID(GetFocus()); }

  HWND hDlg = nullptr;
};

TEST_F(MainDialogKeyboard, WindowHasTheTemplatesSizeInPixelsOfTheStandInFont) {
  EXPECT_EQ(WidgetOfWindow(hDlg)->size(), QSize(460, 233));
  EXPECT_EQ(WidgetOfWindow(hDlg)->windowTitle(), "Vesprel - Line End Character Converter");
}

TEST_F(MainDialogKeyboard, TabCyclesInTemplateOrderBothWays) {
  const std::vector<int> cycle{IDOK, 101, 102, 104, 105, IDCANCEL, 501};
  ASSERT_EQ(FocusedId(), IDOK);
  // Focus starts at position 0, so Tab number 1 must reach position 1, and Tab number 7 wraps to 7
  // % 7 = 0, back on IDOK.
  for (std::size_t i = 1; i <= cycle.size(); ++i) {
    PressKey(hDlg, Qt::Key_Tab);
    EXPECT_EQ(FocusedId(), cycle[i % cycle.size()]) << "Tab number " << i;
  }
  // The forward round ended on IDOK, so the first Shift+Tab must wrap to position 6 (501) and the
  // last one reach position 0 again.
  for (std::size_t i = cycle.size(); i-- > 0;) {
    PressKey(hDlg, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusedId(), cycle[i]) << "Shift+Tab to position " << i;
  }
}

TEST_F(MainDialogKeyboard, EnterGivesOkOrPressesTheFocusedButtonAndEscGivesCancel) {
  for (int id : {101, 102}) {
    auto* button = qobject_cast<QPushButton*>(WidgetOfWindow(GetDlgItem(hDlg, id)));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isDefault() || button->autoDefault()) << id;
  }
  struct Case {
    int focus;
    int key;
    int command;
  };
  // With the focus on 104 or 105 Enter gives IDOK; on the other controls it gives the control's
  // own ID. Esc gives IDCANCEL even while 501 has the focus.
  for (const Case& c : {Case{104, Qt::Key_Return, IDOK}, Case{105, Qt::Key_Return, IDOK},
                        Case{104, Qt::Key_Escape, IDCANCEL}, Case{105, Qt::Key_Escape, IDCANCEL},
                        Case{101, Qt::Key_Return, 101}, Case{102, Qt::Key_Return, 102},
                        Case{501, Qt::Key_Return, 501}, Case{IDCANCEL, Qt::Key_Return, IDCANCEL},
                        Case{501, Qt::Key_Escape, IDCANCEL}}) {
    DialogRecorder::Reset();
    SetFocus(GetDlgItem(hDlg, c.focus));
    PressKey(hDlg, c.key);
    // The whole record must be this one command, so a key that both pressed the button and gave
    // IDOK would fail.
    const std::vector<std::pair<int, int>> expected{{c.command, 0}};
    EXPECT_EQ(DialogRecorder::Commands(), expected) << "focus " << c.focus << ", key " << c.key;
  }
}

}  // namespace
