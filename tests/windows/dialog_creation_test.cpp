/*
 * Checks how dialog templates become Qt windows with handles. The tests create a dialog by its
 * template name and look at it from three sides: the handles, the widgets behind them and the
 * messages collected by DialogRecorder. The recorder is shared static state, so the fixture clears
 * it before each test, and it destroys the listed dialogs afterwards. Tests that destroy a dialog
 * themselves keep it off that list. The last two tests also need window classes that are
 * registered during static initialisation.
 */
#include "test_module.h"
#include "test_support.h"

#include "windows/dialog_units.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using test_module::Instance;

class DialogCreation : public ::testing::Test {
 protected:
  void SetUp() override { DialogRecorder::Reset(); }
  void TearDown() override {
    for (HWND hwnd : created) DestroyAndFlush(hwnd);
  }
  HWND Create(const char* name, HWND owner = nullptr) {
    HWND hDlg = CreateRecordedDialog(name, owner);
    // The newest goes to the front, so TearDown destroys an owned dialog before its owner. In the
    // other order the owner would take the owned dialog with it and leave a dead handle in the
    // list.
    if (hDlg) created.insert(created.begin(), hDlg);
    return hDlg;
  }
  std::vector<HWND> created;
};

TEST_F(DialogCreation, FoundByNameInAnyLetterCaseAndInitialisedBeforeShowing) {
  const HWND hDlg = CreateDialogParam(Instance(), "test_DIALOG", nullptr, DialogRecorder::Procedure, 1234);
  ASSERT_NE(hDlg, nullptr);
  // Made without Create, so it is listed by hand for TearDown to destroy.
  created.push_back(hDlg);

  const auto inits = DialogRecorder::Of(WM_INITDIALOG);
  ASSERT_EQ(inits.size(), 1u);
  EXPECT_EQ(inits[0].hwnd, hDlg);
  EXPECT_EQ(inits[0].lParam, 1234);
  // wParam names the control that is to get the focus, here OK as the first tab stop.
  EXPECT_EQ(inits[0].wParam, reinterpret_cast<WPARAM>(GetDlgItem(hDlg, IDOK)));
  EXPECT_FALSE(inits[0].dialogVisible);

  EXPECT_FALSE(WidgetOfWindow(hDlg)->isVisible()) << "no WS_VISIBLE: created hidden";
  EXPECT_EQ(WidgetOfWindow(hDlg)->focusWidget(), ControlWidget(hDlg, IDOK)) << "focus to the first tab stop";

  char caption[64];
  EXPECT_EQ(GetWindowText(hDlg, caption, sizeof caption), 11);
  EXPECT_STREQ(caption, "Test Dialog");
}

TEST_F(DialogCreation, VisibleTemplateIsShownAfterInitialisation) {
  const HWND hDlg = Create("Visible_Dialog");
  ASSERT_NE(hDlg, nullptr);
  EXPECT_TRUE(WidgetOfWindow(hDlg)->isVisible());
  ASSERT_EQ(DialogRecorder::Of(WM_INITDIALOG).size(), 1u);
  EXPECT_FALSE(DialogRecorder::Of(WM_INITDIALOG)[0].dialogVisible);
}

TEST_F(DialogCreation, ControlsAreMadeWithTheirHandlesInTemplateOrder) {
  const HWND hDlg = Create("Test_Dialog");
  ASSERT_NE(hDlg, nullptr);
  const HWND field = GetDlgItem(hDlg, test_module::UpperCaseFieldId);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(GetDlgCtrlID(field), test_module::UpperCaseFieldId);
  EXPECT_EQ(GetParent(field), hDlg);
  // The link between handle and widget must hold in both directions.
  EXPECT_EQ(WindowFromWidget(WidgetOfWindow(field)), field);
  EXPECT_NE(qobject_cast<QLineEdit*>(WidgetOfWindow(field)), nullptr);

  const HWND label = GetDlgItem(hDlg, -1);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(GetDlgCtrlID(label), -1);
  auto* labelWidget = qobject_cast<QLabel*>(WidgetOfWindow(label));
  ASSERT_NE(labelWidget, nullptr);
  EXPECT_EQ(labelWidget->text(), "Name:");
  EXPECT_TRUE(labelWidget->alignment() & Qt::AlignRight);

  for (int id : {IDOK, IDCANCEL, int{test_module::NoTabStopButtonId}}) {
    auto* button = qobject_cast<QPushButton*>(ControlWidget(hDlg, id));
    ASSERT_NE(button, nullptr) << id;
    // Qt presses a default button on Enter by itself; with neither flag set, Enter is left to the
    // dialog's own key handling.
    EXPECT_FALSE(button->isDefault() || button->autoDefault()) << id;
  }
  // isHidden tells the control's own state. isVisible would be false for both buttons, because the
  // dialog around them is not shown.
  EXPECT_TRUE(ControlWidget(hDlg, test_module::HiddenButtonId)->isHidden());
  EXPECT_FALSE(ControlWidget(hDlg, IDOK)->isHidden());
  EXPECT_EQ(GetDlgItem(hDlg, 999), nullptr);
}

// "System" 10 stands as DejaVu Sans 13 px: 8 px per 4 horizontal units, 15 px
// per 8 vertical units.
TEST_F(DialogCreation, DialogUnitsBecomePixelsOfTheTemplateFont) {
  const HWND hDlg = Create("Test_Dialog");
  ASSERT_NE(hDlg, nullptr);
  QWidget* dialog = WidgetOfWindow(hDlg);
  const DialogBaseUnits units = BaseUnitsOf(dialog->font());
  EXPECT_EQ(units.x, 8);
  EXPECT_EQ(units.y, 15);
  EXPECT_EQ(dialog->size(), QSize(460, 233));
  // Across, 18 * 8 / 4 = 36 px; down, 18 * 15 / 8 = 33.75, which rounds to 34.
  EXPECT_EQ(dialog->geometry().topLeft(), QPoint(36, 34)) << "18, 18 units from the screen's corner";

  EXPECT_EQ(ControlWidget(hDlg, test_module::UpperCaseFieldId)->geometry(), QRect(112, 79, 330, 23));
  EXPECT_EQ(ControlWidget(hDlg, IDOK)->geometry(), QRect(198, 182, 64, 38));
  EXPECT_EQ(ControlWidget(hDlg, -1)->geometry(), QRect(16, 86, 80, 15));
  EXPECT_EQ(ControlWidget(hDlg, test_module::IconControlId)->geometry(), QRect(30, 15, 32, 32))
      << "an icon control takes the icon's own size";
}

// Template positions are signed 16-bit numbers: -4 units is 8 pixels to the
// left, not 65532 units to the right.
TEST_F(DialogCreation, NegativePositionsLeftOfAndAboveTheOrigin) {
  const HWND hDlg = Create("Negative_Dialog");
  ASSERT_NE(hDlg, nullptr);
  EXPECT_EQ(WidgetOfWindow(hDlg)->geometry().topLeft(), QPoint(-20, -11));
  EXPECT_EQ(ControlWidget(hDlg, IDOK)->geometry(), QRect(-8, -4, 64, 38));
  EXPECT_EQ(ControlWidget(hDlg, -1)->size(), QSize(0, 0)) << "a negative size is an empty one";
}

TEST_F(DialogCreation, OwnedDialogIsPlacedRelativeToTheOwnersClientArea) {
  const HWND owner = Create("Test_Dialog");
  ASSERT_NE(owner, nullptr);
  // Moved off the screen's corner, so that an offset counted from the corner cannot pass for one
  // counted from the owner.
  WidgetOfWindow(owner)->move(100, 50);
  const HWND owned = Create("Test_Dialog", owner);
  ASSERT_NE(owned, nullptr);
  EXPECT_EQ(GetParent(owned), owner);
  const QPoint ownerClient = WidgetOfWindow(owner)->mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(WidgetOfWindow(owned)->geometry().topLeft(), ownerClient + QPoint(36, 34));
}

TEST_F(DialogCreation, StyleGivesTheWindowsButtons) {
  const HWND hDlg = Create("Test_Dialog");
  ASSERT_NE(hDlg, nullptr);
  const Qt::WindowFlags flags = WidgetOfWindow(hDlg)->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowTitleHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
}

TEST_F(DialogCreation, TemplatesThatCannotBeBuiltGiveNoWindow) {
  // A handle that was valid once; as an owner it must make creation fail too.
  const HWND gone = CreateRecordedDialog("Test_Dialog");
  ASSERT_NE(gone, nullptr);
  DestroyAndFlush(gone);
  // Drops the messages of the dialog just destroyed, so that the check for an empty list below
  // covers the failed ones alone.
  DialogRecorder::Reset();
  const auto widgetsBefore = QApplication::topLevelWidgets().size();

  struct Case {
    LPCSTR name;
    HWND owner;
    const char* why;
  };
  for (const Case& c : {Case{"Damaged", nullptr, "template cut in half"},
                        Case{"Foreign_Class", nullptr, "window class not registered"},
                        Case{"Odd_Control", nullptr, "control class not registered"},
                        Case{"No_Such_Template", nullptr, "no such name"},
                        Case{MAKEINTRESOURCE(999), nullptr, "no such number"},
                        Case{nullptr, nullptr, "no name"},
                        Case{"Test_Dialog", gone, "owner destroyed"}}) {
    // The reason is printed and not the name, because the name may be null or a number in place of
    // a pointer to text.
    EXPECT_EQ(CreateRecordedDialog(c.name, c.owner), nullptr) << c.why;
    EXPECT_EQ(DialogBoxParam(Instance(), c.name, c.owner, DialogRecorder::Procedure, 0), -1) << c.why;
  }
  EXPECT_EQ(CreateDialogParam(nullptr, "Test_Dialog", nullptr, DialogRecorder::Procedure, 0), nullptr);
  EXPECT_TRUE(DialogRecorder::messages.empty()) << "no procedure heard of a failed dialog";
  // Runs the pending deferred deletions, so that widgets given up halfway are gone before they are
  // counted.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(QApplication::topLevelWidgets().size(), widgetsBefore);
}

TEST_F(DialogCreation, DestroyingEndsTheHandlesOfTheDialogAndItsControls) {
  const HWND owner = CreateRecordedDialog("Test_Dialog");
  const HWND owned = CreateRecordedDialog("Visible_Dialog", owner);
  ASSERT_TRUE(owner && owned);
  const HWND field = GetDlgItem(owner, test_module::UpperCaseFieldId);
  // A QPointer turns null when its widget is deleted, so the end of the widget can be seen without
  // touching freed memory.
  QPointer<QWidget> widget = WidgetOfWindow(owner);

  EXPECT_TRUE(DestroyWindow(owner));
  const auto destroys = DialogRecorder::Of(WM_DESTROY);
  // Both dialogs report to the same recorder, so one list shows the order in which they went.
  ASSERT_EQ(destroys.size(), 2u);
  EXPECT_EQ(destroys[0].hwnd, owned) << "owned dialogs go first";
  EXPECT_EQ(destroys[1].hwnd, owner);
  for (HWND hwnd : {owner, owned, field}) EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(GetDlgItem(owner, test_module::UpperCaseFieldId), nullptr);
  EXPECT_EQ(WidgetOfWindow(field), nullptr);
  EXPECT_FALSE(DestroyWindow(owner));
  // The widget is hidden at once but lives on until its deferred deletion is run, which the next
  // line forces.
  EXPECT_FALSE(widget->isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(widget.isNull());
}

// Classes of the program's own: the class's window procedure gets every
// message, and library controls are made by their registered widget makers.
LRESULT ClassedProcedure(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  // Adding 0x10000 marks a message as seen by the window procedure. WM_INITDIALOG, 0x110, is
  // recorded here as 0x10110 and again as plain 0x110 when DefDlgProc hands it to the dialog
  // procedure.
  DialogRecorder::messages.push_back({hDlg, message + 0x10000, wParam, lParam, false});
  return DefDlgProc(hDlg, message, wParam, lParam);
}

CONTROL_CREATE lastKnob{};

// Keeps a copy of what it was given, so a test can check it after the dialog is built. The
// button's own text "knob" differs from the template's "Knob", which shows whether the template's
// text was applied.
QWidget* MakeKnob(const CONTROL_CREATE& create, QWidget* parent) {
  lastKnob = create;
  return new QPushButton(QStringLiteral("knob"), parent);
}

// Runs once, before main, and keeps the result for the tests to assert. The && stops at the first
// registration that fails, so a false value can mean that later ones were not tried.
const bool classesRegistered = [] {
  WNDCLASS dialog;
  dialog.lpfnWndProc = ClassedProcedure;
  dialog.lpszClassName = test_module::ClassedDialogClassName;
  WNDCLASS knob;
  knob.lpfnWndProc = DefWindowProc;
  knob.lpszClassName = test_module::KnobClassName;
  return RegisterClass(&dialog) && RegisterClass(&knob) && RegisterControlWidget("TEST_KNOB", MakeKnob);
}();

TEST_F(DialogCreation, TemplatesWindowClassSuppliesTheWindowProcedure) {
  ASSERT_TRUE(classesRegistered);
  const HWND hDlg = Create("Classed_Dialog");
  ASSERT_NE(hDlg, nullptr);
  ASSERT_GE(DialogRecorder::messages.size(), 2u);
  EXPECT_EQ(DialogRecorder::messages[0].message, WM_INITDIALOG + 0x10000) << "window procedure first";
  EXPECT_EQ(DialogRecorder::messages[1].message, WM_INITDIALOG) << "then, through DefDlgProc, the dialog procedure";
}

TEST_F(DialogCreation, CustomControlIsMadeByItsClassesWidgetMaker) {
  ASSERT_TRUE(classesRegistered);
  // The maker registered at start-up already holds this name, so a second registration is refused.
  EXPECT_FALSE(RegisterControlWidget(test_module::KnobClassName, MakeKnob)) << "a maker per name";
  const HWND hDlg = Create("Knob_Dialog");
  ASSERT_NE(hDlg, nullptr);
  EXPECT_EQ(lastKnob.hInstance, Instance());
  EXPECT_EQ(lastKnob.hwndDialog, hDlg);
  EXPECT_EQ(lastKnob.id, test_module::KnobId);
  // The style reaches the maker whole, with the low bits 0x5 that belong to the control class.
  EXPECT_EQ(lastKnob.style, WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0x5);
  // The size arrives in pixels, already converted from dialog units, and equals that of the
  // finished widget below.
  EXPECT_EQ(lastKnob.width, 80);
  EXPECT_EQ(lastKnob.height, 30);

  const HWND knob = GetDlgItem(hDlg, test_module::KnobId);
  char text[16];
  GetWindowText(knob, text, sizeof text);
  EXPECT_STREQ(text, "Knob") << "the template's text is the window text";
  EXPECT_EQ(WidgetOfWindow(knob)->geometry(), QRect(20, 19, 80, 30));

  QTest::mouseClick(WidgetOfWindow(knob), Qt::LeftButton);
  const std::vector<std::pair<int, int>> clicked{{test_module::KnobId, BN_CLICKED}};
  EXPECT_EQ(DialogRecorder::Commands(), clicked) << "every button control reports its clicks";
}

}  // namespace
