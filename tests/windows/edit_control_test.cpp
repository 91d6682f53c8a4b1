#include "test_module.h"
#include "test_support.h"

#include "windows/edit_control.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

using test_module::ScrollingFieldId;
using test_module::UpperCaseFieldId;

class EditControlTest : public ActiveTestDialogFixture {
 protected:
  QLineEdit* Field(int id) { return qobject_cast<QLineEdit*>(ControlWidget(hDlg, id)); }
  void Type(int id, const QString& keys) {
    Field(id)->setFocus();
    QTest::keyClicks(Field(id), keys);
  }
  std::string Text(int id) {
    char text[256];
    GetWindowText(GetDlgItem(hDlg, id), text, sizeof text);
    return text;
  }
};

TEST_F(EditControlTest, UpperCaseFieldTurnsTypedAndSetLettersIntoCapitals) {
  Type(UpperCaseFieldId, QStringLiteral("c:\\docs\\readme.txt 1-2_x"));
  EXPECT_EQ(Text(UpperCaseFieldId), "C:\\DOCS\\README.TXT 1-2_X");

  SetWindowText(GetDlgItem(hDlg, UpperCaseFieldId), "/tmp/Mixed Case.txt");
  EXPECT_EQ(Text(UpperCaseFieldId), "/TMP/MIXED CASE.TXT");

  Type(ScrollingFieldId, QStringLiteral("lower"));
  EXPECT_EQ(Text(ScrollingFieldId), "lower") << "a field without ES_UPPERCASE keeps the letters";
}

TEST_F(EditControlTest, TypingStopsWhenTheTextFillsTheVisibleWidth) {
  const QString many(200, QLatin1Char('W'));
  Type(UpperCaseFieldId, many);
  auto* field = static_cast<EditControl*>(Field(UpperCaseFieldId));
  const QString text = field->text();
  EXPECT_GT(text.size(), 5);
  EXPECT_LT(text.size(), 200);
  EXPECT_TRUE(field->fitsVisibleWidth(text));
  EXPECT_FALSE(field->fitsVisibleWidth(text + QLatin1Char('W'))) << "stops only when full";
  EXPECT_LE(field->fontMetrics().horizontalAdvance(text), field->width());

  QTest::keyClicks(field, QStringLiteral("ii"));
  EXPECT_EQ(field->text(), text) << "nothing more goes in, not even narrow letters";

  Type(ScrollingFieldId, many);
  EXPECT_EQ(Field(ScrollingFieldId)->text(), many) << "ES_AUTOHSCROLL scrolls instead";
}

TEST_F(EditControlTest, TextSetWiderThanTheFieldIsKeptButTakesNoMoreTyping) {
  const std::string wide(60, 'W');
  SetWindowText(GetDlgItem(hDlg, UpperCaseFieldId), wide.c_str());
  EXPECT_EQ(Text(UpperCaseFieldId), wide);
  QLineEdit* field = Field(UpperCaseFieldId);
  field->setFocus();
  field->end(false);
  QTest::keyClicks(field, QStringLiteral("ab"));
  EXPECT_EQ(Text(UpperCaseFieldId), wide);
  QTest::keyClick(field, Qt::Key_Backspace);
  EXPECT_EQ(Text(UpperCaseFieldId), std::string(59, 'W')) << "deleting still works";
}

TEST_F(EditControlTest, TextLimitAppliesBesidesTheWidth) {
  SendMessage(GetDlgItem(hDlg, UpperCaseFieldId), EM_LIMITTEXT, 3, 0);
  SendMessage(GetDlgItem(hDlg, ScrollingFieldId), EM_LIMITTEXT, 79, 0);
  Type(UpperCaseFieldId, QStringLiteral("abcdef"));
  EXPECT_EQ(Text(UpperCaseFieldId), "ABC");
  Type(ScrollingFieldId, QString(100, QLatin1Char('x')));
  EXPECT_EQ(Text(ScrollingFieldId), std::string(79, 'x'));
}

// The limit counts the bytes of the text in UTF-8, so a text within it fits a
// byte buffer of that size whole.
TEST_F(EditControlTest, TextLimitCountsBytes) {
  SendMessage(GetDlgItem(hDlg, ScrollingFieldId), EM_LIMITTEXT, 5, 0);
  QLineEdit* field = Field(ScrollingFieldId);
  field->setFocus();
  for (int i = 0; i < 3; ++i)
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_Eacute, QStringLiteral("\u00e9"), Qt::NoModifier);
  QTest::keyClicks(field, QStringLiteral("xy"));
  EXPECT_EQ(Text(ScrollingFieldId), "\u00e9\u00e9x");
}

TEST_F(EditControlTest, GetWindowTextCutsToTheBuffer) {
  SetWindowText(GetDlgItem(hDlg, ScrollingFieldId), "abcdefgh");
  char small[5] = "####";
  EXPECT_EQ(GetWindowText(GetDlgItem(hDlg, ScrollingFieldId), small, sizeof small), 4);
  EXPECT_STREQ(small, "abcd");
  EXPECT_EQ(GetWindowTextLength(GetDlgItem(hDlg, ScrollingFieldId)), 8);
}

}  // namespace
