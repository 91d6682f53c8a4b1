/*
 * Opens real message boxes and answers them from inside their own event loop. MessageBox blocks
 * until the box is closed, so each test first hands WhenModalAppears a callback, which notes what
 * the box shows and then clicks or presses a key. The return value and the notes are checked once
 * MessageBox has returned.
 */
#include "test_module.h"
#include "test_support.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Copies taken while the box is up, since the expectations run after it has closed.
struct SeenBox {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
};

// Drops the mnemonic mark, so that "&Yes" compares equal to "Yes". The button keeps its own text.
QString ButtonText(const QAbstractButton* button) { return button->text().remove(QLatin1Char('&')); }

TEST(MessageBoxTest, ShowsTextCaptionIconAndButtonsAndReturnsThePressedOne) {
  struct Case {
    UINT style;
    QMessageBox::Icon icon;
    QStringList buttons;
    const char* press;
    int result;
  };
  // MB_OK is 0, so a style with just an icon flag, as in the second case, still gets the OK
  // button.
  for (const Case& c : {Case{MB_OK | MB_ICONSTOP, QMessageBox::Critical, {"OK"}, "OK", IDOK},
                        Case{MB_ICONINFORMATION, QMessageBox::Information, {"OK"}, "OK", IDOK},
                        Case{MB_YESNO | MB_ICONSTOP, QMessageBox::Critical, {"Yes", "No"}, "Yes", IDYES},
                        Case{MB_YESNO | MB_ICONQUESTION, QMessageBox::Question, {"Yes", "No"}, "No", IDNO},
                        Case{MB_OK | MB_ICONEXCLAMATION, QMessageBox::Warning, {"OK"}, "OK", IDOK},
                        Case{MB_OK, QMessageBox::NoIcon, {"OK"}, "OK", IDOK}}) {
    SeenBox seen;
    WhenModalAppears([&](QWidget* widget) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      seen.caption = box->windowTitle();
      seen.text = box->text();
      seen.icon = box->icon();
      for (QAbstractButton* button : box->buttons()) seen.buttons << ButtonText(button);
      // A second loop, so that all button texts are noted before the click closes the box.
      for (QAbstractButton* button : box->buttons())
        if (ButtonText(button) == QLatin1String(c.press)) QTest::mouseClick(button, Qt::LeftButton);
    });
    EXPECT_EQ(MessageBox(nullptr, "Error received: error code = -5\nOK to proceed ?", "Vesprel", c.style), c.result)
        << c.style;
    EXPECT_EQ(seen.caption, "Vesprel");
    EXPECT_EQ(seen.text, "Error received: error code = -5\nOK to proceed ?");
    EXPECT_EQ(seen.icon, c.icon) << c.style;
    // QMessageBox orders its buttons by platform convention, so both lists are sorted: {"Yes",
    // "No"} is compared as {"No", "Yes"}.
    seen.buttons.sort();
    QStringList expected = c.buttons;
    expected.sort();
    EXPECT_EQ(seen.buttons, expected) << c.style;
  }
}

TEST(MessageBoxTest, OwnedBoxDisablesItsOwnerMeanwhile) {
  DialogRecorder::Reset();
  const HWND owner = CreateRecordedDialog("Test_Dialog");
  ASSERT_NE(owner, nullptr);
  ShowAndActivate(owner);
  QWidget* seenParent = nullptr;
  // Starts as TRUE so that the check below fails if the callback never runs.
  BOOL ownerEnabled = TRUE;
  WhenModalAppears([&](QWidget* widget) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    seenParent = box->parentWidget();
    ownerEnabled = IsWindowEnabled(owner);
    QTest::keyClick(box, Qt::Key_Return);
  });
  // The owner passed is the OK button, not the dialog; the box must still belong to the dialog.
  EXPECT_EQ(MessageBox(GetDlgItem(owner, IDOK), "Total Lines Processed = 3", "Conversion Complete", MB_ICONINFORMATION),
            IDOK);
  EXPECT_EQ(seenParent, WidgetOfWindow(owner)) << "owned by the control's dialog";
  EXPECT_FALSE(ownerEnabled);
  EXPECT_TRUE(IsWindowEnabled(owner));
  DestroyAndFlush(owner);
}

}  // namespace
