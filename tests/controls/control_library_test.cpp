// The control library as programs meet it: loaded by name, its classes
// registered, its entries creating dialogs of its class whose controls are the
// library's widgets and whose clicks reach the dialog procedure.
#include "controls/bitmap_button.h"
#include "controls/control_library.h"
#include "controls/control_look.h"
#include "controls/shade_control.h"
#include "controls_test_module.h"
#include "pixel_census.h"

#include "ModalDriver.h"

#include "windows/control_classes.h"
#include "windows/library_table.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives the library through its entries and checks both the widgets it makes and the messages it
// sends. RecordingDialogProc writes to the global dialogLog, as a plain function pointer carries
// no state of its own, so a test that reads the log has to start from a fresh one. The
// LibraryDialog fixture resets the log, creates a dialog and destroys it afterwards, and
// ControlWidget finds the widget behind a control. The other tests cover loading, class
// registration and a modal dialog.
const char* const LibraryClasses[] = {"BorDlg", "BorBtn", "BorShade"};

// What the dialog procedure of the tests saw.
struct DialogLog {
  // No test passes -1, so finding it here means that WM_INITDIALOG never came.
  LPARAM initParam = -1;
  QColor backgroundAtInit;
  std::vector<std::pair<WPARAM, WORD>> commands;  // control ID, notification code
  int endOnCommand = 0;                           // EndDialog when this control sends a command
};
DialogLog dialogLog;

BOOL RecordingDialogProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    dialogLog.initParam = lParam;
    // Taken while WM_INITDIALOG is handled, so it shows the look the dialog had before the
    // procedure could change anything.
    if (QWidget* dialog = WidgetOfWindow(hDlg)) dialogLog.backgroundAtInit = dialog->palette().color(QPalette::Window);
    return TRUE;
  }
  if (message == WM_COMMAND) {
    // This is the 16-bit layout of WM_COMMAND, with the notification code in the high word of
    // lParam; Win32 packs it into wParam beside the ID.
    dialogLog.commands.emplace_back(wParam, HIWORD(lParam));
    // Comes after the logging, so the command that ends the dialog is recorded too. The control's
    // ID becomes the dialog's result.
    if (dialogLog.endOnCommand != 0 && static_cast<int>(wParam) == dialogLog.endOnCommand) EndDialog(hDlg, static_cast<int>(wParam));
    return TRUE;
  }
  return FALSE;
}

template <class Widget>
Widget* ControlWidget(HWND hDlg, int id) {
  // A widget of another class gives null, so a non-null result also proves the control's class.
  return qobject_cast<Widget*>(WidgetOfWindow(GetDlgItem(hDlg, id)));
}

class LibraryDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before the creation, during which WM_INITDIALOG already writes to the log.
    dialogLog = DialogLog{};
    dialog = ControlLibrary::CreateDialogParam(ControlsTestModule(), ShadedDialogName, nullptr, RecordingDialogProc, 42);
    ASSERT_NE(dialog, nullptr);
  }
  void TearDown() override {
    // TearDown runs even when the assertion in SetUp has failed, and then there is no dialog to
    // destroy.
    if (dialog) DestroyWindow(dialog);
  }

  HWND dialog = nullptr;
};

TEST(ControlLibraryLoad, LoadsUnderItsNameInAnyLetterCaseAndRegistersItsClasses) {
  for (const char* name : {"bwcc.dll", "BWCC.DLL", "Bwcc.Dll"}) {
    const HINSTANCE library = LoadLibrary(name);
    EXPECT_FALSE(IsLoadFailure(library)) << name;
    // The count is asked for under one spelling whichever was loaded, so 1 shows that the
    // spellings share an entry and that the previous round released its load.
    EXPECT_EQ(LibraryLoadCount("bwcc.dll"), 1) << name;
    for (const char* className : LibraryClasses) {
      WNDCLASS wc;
      EXPECT_TRUE(GetClassInfo(nullptr, className, &wc)) << className;
    }
    FreeLibrary(library);
    EXPECT_EQ(LibraryLoadCount("bwcc.dll"), 0) << name;
  }
}

TEST(ControlLibraryLoad, DialogClassUsesTheLibrarysWindowProcedure) {
  // Nothing is loaded here, so the test registers the classes itself instead of relying on an
  // earlier test.
  ControlLibrary::EnsureClassesRegistered();
  WNDCLASS wc;
  ASSERT_TRUE(GetClassInfo(nullptr, "BorDlg", &wc));
  EXPECT_EQ(wc.lpfnWndProc, &BWCCDefDlgProc);
  // A window class for dialogs has to reserve this many extra bytes for the dialog manager's own
  // data.
  EXPECT_EQ(wc.cbWndExtra, DLGWINDOWEXTRA);
}

TEST(ControlLibraryLoad, ReleasingEveryLoadLeavesDialogsWorking) {
  const HINSTANCE first = LoadLibrary("bwcc.dll");
  const HINSTANCE second = LoadLibrary("bwcc.dll");
  EXPECT_EQ(LibraryLoadCount("bwcc.dll"), 2);
  FreeLibrary(second);
  EXPECT_EQ(LibraryLoadCount("bwcc.dll"), 1);
  FreeLibrary(first);
  EXPECT_EQ(LibraryLoadCount("bwcc.dll"), 0);
  // The count is back at 0 here, so this shows that the entries and classes do not depend on a
  // load being held.
  HWND dialog = ControlLibrary::CreateDialogParam(ControlsTestModule(), ShadedDialogName, nullptr, RecordingDialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_NE(ControlWidget<BitmapButton>(dialog, IDOK), nullptr);
  DestroyWindow(dialog);
}

TEST_F(LibraryDialog, HasTheLibrarysLookBeforeTheDialogProcedureRuns) {
  EXPECT_EQ(dialogLog.initParam, 42);
  EXPECT_EQ(dialogLog.backgroundAtInit.name(), ControlLook::Face().name());
  const QImage shown = WidgetOfWindow(dialog)->grab().toImage();
  // Reads a painted pixel near the corner, since a palette alone would not prove that the
  // background is drawn with it.
  EXPECT_EQ(QColor(shown.pixel(2, 2)).name(), ControlLook::Face().name());
}

// Under a dark desktop theme a message box over the dialog, and the box that
// box owns, take the dialog's light look and plain style; a box of no such
// dialog keeps the desktop's.
TEST_F(LibraryDialog, BoxesItOwnsTakeItsLookWhateverTheDesktopsTheme) {
  // The application palette is shared by the whole process, so it is put back at the end. The
  // checks in between are EXPECT, not ASSERT, because a fatal failure would return before that.
  const QPalette desktop = QApplication::palette();
  QPalette dark = desktop;
  dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
  dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
  QApplication::setPalette(dark);
  QMessageBox owned(QMessageBox::Critical, "System Error", "Can NOT Open Input File", QMessageBox::Ok,
                    WidgetOfWindow(dialog));
  owned.show();
  // Owned by the box and not by the dialog directly, so the look has to pass down the chain of
  // owners.
  QMessageBox ownedByTheBox(QMessageBox::Warning, "Second", "text", QMessageBox::Ok, &owned);
  ownedByTheBox.show();
  QMessageBox alone(QMessageBox::Information, "Alone", "text", QMessageBox::Ok);
  alone.show();
  for (QMessageBox* box : {&owned, &ownedByTheBox}) {
    SCOPED_TRACE(box->windowTitle().toStdString());
    EXPECT_EQ(box->palette().color(QPalette::Window).name(), ControlLook::Face().name());
    EXPECT_EQ(box->palette().color(QPalette::WindowText).name(), ControlLook::Frame().name());
    EXPECT_EQ(box->grab().toImage().pixelColor(2, 2).name(), ControlLook::Face().name());
    for (QPushButton* button : box->findChildren<QPushButton*>()) EXPECT_EQ(button->style(), ControlLook::ClassicStyle());
  }
  // Shows that the dark palette really was in force; otherwise the light boxes above would prove
  // nothing.
  EXPECT_EQ(alone.palette().color(QPalette::Window).name(), "#202020");
  QApplication::setPalette(desktop);
}

// A box of the windowing system over the dialog takes the dialog's look and
// keeps the room it makes for its caption: its title shows whole.
TEST_F(LibraryDialog, AMessageBoxOverItTakesItsLookAndKeepsItsCaptionWhole) {
  QString window;
  int width = 0, captionWidth = 0;
  // MessageBox does not return until the box is closed, so the box is examined from this step
  // while it is up. The measurements are copied out for the checks that follow the call.
  ModalDriver driver({[&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box == nullptr || !box->isVisible()) return false;
    window = box->palette().color(QPalette::Window).name();
    width = box->width();
    captionWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
    // Closes the box, which lets MessageBox return IDOK.
    box->button(QMessageBox::Ok)->click();
    return true;
  }});
  EXPECT_EQ(MessageBox(dialog, "Total Lines Processed = 5", "Conversion Complete", MB_OK | MB_ICONINFORMATION), IDOK);
  EXPECT_TRUE(driver.Finished());
  EXPECT_EQ(window, ControlLook::Face().name());
  EXPECT_GT(width, captionWidth + 100) << "room for the caption beside the title bar's buttons";
}

TEST_F(LibraryDialog, ControlsAreTheLibrarysWidgets) {
  auto* ok = ControlWidget<BitmapButton>(dialog, IDOK);
  auto* cancel = ControlWidget<BitmapButton>(dialog, IDCANCEL);
  auto* shade = ControlWidget<ShadeControl>(dialog, ShadeId);
  ASSERT_TRUE(ok && cancel && shade);
  EXPECT_GT(CountPixels(ok->grab().toImage(), IsGreen), 30);
  EXPECT_GT(CountPixels(cancel->grab().toImage(), IsRed), 30);
  EXPECT_EQ(shade->Type(), 2);
  EXPECT_GE(shade->height(), 2) << "both lines of the dip show";
}

TEST_F(LibraryDialog, ButtonShowsTheModulesPictureForItsId) {
  auto* button = ControlWidget<BitmapButton>(dialog, PictureButtonId);
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->HasPicture());
  const QImage picture = PictureOfButton501();
  const QImage shown = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  // The factor comes from the width alone, and the size check then confirms it for both
  // directions: a 30 by 20 picture shown at 60 by 40 gives 2, while 61 by 40 also gives 2 but
  // fails.
  const int scale = shown.width() / picture.width();
  ASSERT_GE(scale, 1);
  ASSERT_EQ(shown.size(), picture.size() * scale) << "fitted to the picture";
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      ASSERT_EQ(shown.pixel(x, y), picture.pixel(x / scale, y / scale)) << x << "," << y;
}

TEST_F(LibraryDialog, ClickOnAButtonIsACommandOfItsId) {
  ShowWindow(dialog, SW_SHOWNORMAL);
  auto* button = ControlWidget<BitmapButton>(dialog, PictureButtonId);
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
  // Exactly one command may arrive for a click; the assertion also guards the access to the first
  // entry below.
  ASSERT_EQ(dialogLog.commands.size(), 1u);
  EXPECT_EQ(dialogLog.commands[0], std::make_pair(WPARAM(PictureButtonId), BN_CLICKED));
}

TEST(ControlLibraryModal, DialogBoxRunsUntilTheDialogEnds) {
  dialogLog = DialogLog{};
  // Set before the dialog runs, as the call below returns only when the procedure has ended it.
  dialogLog.endOnCommand = IDCANCEL;
  QObject scope;  // ends the timers with the test
  // A timer fires only once an event loop runs, here the one inside DialogBoxParam, so the click
  // comes when the dialog exists. The test has no handle to it yet and searches all top-level
  // widgets.
  QTimer::singleShot(0, &scope, [] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      for (auto* button : top->findChildren<BitmapButton*>()) {
        if (button->Id() == IDCANCEL) button->click();
      }
    }
  });
  // Should the click not end it, end the dialog anyway so the test fails
  // instead of waiting for ever.
  QTimer::singleShot(10000, &scope, [] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (HWND window = WindowFromWidget(top)) EndDialog(window, -99);
    }
  });
  EXPECT_EQ(ControlLibrary::DialogBoxParam(ControlsTestModule(), ShadedDialogName, nullptr, RecordingDialogProc, 7),
            IDCANCEL);
  EXPECT_EQ(dialogLog.initParam, 7);
}

}  // namespace
