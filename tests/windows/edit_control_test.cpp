#include "test_module.h"
#include "test_support.h"

#include "windows/edit_control.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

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
  QImage Drawn(int id, const QString& text) {
    Field(id)->clearFocus();
    SetWindowText(GetDlgItem(hDlg, id), text.toUtf8().constData());
    return Field(id)->grab().toImage();
  }
  // Whether each prefix of `unit` repeated fits the field, up to a few
  // characters past the first that does not.
  std::vector<bool> FitsByLength(int id, const QString& unit) {
    auto* field = static_cast<EditControl*>(Field(id));
    QString text;
    while (field->fitsVisibleWidth(text)) text += unit;
    text += unit;
    std::vector<bool> fits;
    for (qsizetype length = 1; length <= text.size(); ++length)
      fits.push_back(field->fitsVisibleWidth(text.left(length)));
    return fits;
  }
};

// The field shows capitals; its text keeps the letters as typed or set, so a
// name read from it names the same file on a file system where case matters.
TEST_F(EditControlTest, UpperCaseFieldShowsCapitalsButKeepsTheLettersAsGiven) {
  Type(UpperCaseFieldId, QStringLiteral("c:\\docs\\readme.txt 1-2_x"));
  EXPECT_EQ(Text(UpperCaseFieldId), "c:\\docs\\readme.txt 1-2_x");

  // "\u0250" is 2 bytes and its capital 3; "\u00df" has no one-letter capital.
  for (const char* name : {"/tmp/Mixed Case.txt", "/tmp/\u0250\u0250.txt", "/tmp/stra\u00dfe"}) {
    SCOPED_TRACE(name);
    SetWindowText(GetDlgItem(hDlg, UpperCaseFieldId), name);
    EXPECT_EQ(Text(UpperCaseFieldId), name);
    EXPECT_EQ(GetWindowTextLength(GetDlgItem(hDlg, UpperCaseFieldId)), static_cast<int>(std::strlen(name)));
  }
  // Shown and measured letter for letter: "\u0250" as "\u2C6F", "\u00df" as itself.
  const QString name = QStringLiteral("c:\\a\u0250\u00df.txt");
  const QString capitals = QStringLiteral("C:\\A\u2C6F\u00df.TXT");
  EXPECT_EQ(Drawn(UpperCaseFieldId, name), Drawn(UpperCaseFieldId, capitals));
  EXPECT_EQ(FitsByLength(UpperCaseFieldId, name), FitsByLength(UpperCaseFieldId, capitals))
      << "a name fits exactly as far as its capitals do";
  EXPECT_EQ(FitsByLength(UpperCaseFieldId, name), FitsByLength(ScrollingFieldId, capitals))
      << "as far as the capitals fit a field of the same size that shows letters as they are";

  Type(ScrollingFieldId, QStringLiteral("lower"));
  EXPECT_EQ(Text(ScrollingFieldId), "lower");
  EXPECT_NE(Drawn(ScrollingFieldId, "lower"), Drawn(ScrollingFieldId, "LOWER"))
      << "a field without ES_UPPERCASE shows the letters as they are";
  EXPECT_NE(FitsByLength(ScrollingFieldId, "lower"), FitsByLength(ScrollingFieldId, "LOWER"))
      << "and measures them as they are";
}

// What is drawn: a lower-case text looks exactly like its capitals.
TEST_F(EditControlTest, UpperCaseFieldDrawsLettersAsCapitals) {
  QLineEdit* field = Field(UpperCaseFieldId);
  field->clearFocus();
  auto drawn = [&](const char* text) {
    SetWindowText(GetDlgItem(hDlg, UpperCaseFieldId), text);
    return field->grab().toImage();
  };
  const QImage lower = drawn("/tmp/readme.txt");
  EXPECT_EQ(lower, drawn("/TMP/README.TXT"));
  EXPECT_NE(lower, drawn("/TMP/READMX.TXT")) << "the text is drawn at all";
}

// Typing, undo and the cursor work on the text as typed.
TEST_F(EditControlTest, UpperCaseFieldKeepsUndoAndCursor) {
  QLineEdit* field = Field(UpperCaseFieldId);
  Type(UpperCaseFieldId, QStringLiteral("abc"));
  QTest::keyClick(field, Qt::Key_Left);
  QTest::keyClick(field, Qt::Key_Left);
  QTest::keyClicks(field, QStringLiteral("X"));
  EXPECT_EQ(Text(UpperCaseFieldId), "aXbc");
  QTest::keyClick(field, Qt::Key_Backspace);
  EXPECT_EQ(Text(UpperCaseFieldId), "abc");
  QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(UpperCaseFieldId), "aXbc");
  QTest::keyClick(field, Qt::Key_Home, Qt::ShiftModifier);
  EXPECT_EQ(field->selectedText(), "aX");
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

  // The width counts what is shown: lower-case letters take their capitals' room.
  field->clear();
  Type(UpperCaseFieldId, QString(200, QLatin1Char('w')));
  EXPECT_EQ(field->text(), text.toLower());
}

TEST_F(EditControlTest, TextSetWiderThanTheFieldIsKeptShownFromItsStartButTakesNoMoreTyping) {
  HWND hwnd = GetDlgItem(hDlg, UpperCaseFieldId);
  QLineEdit* field = Field(UpperCaseFieldId);
  field->clearFocus();
  const QRect start(0, 0, field->width() / 3, field->height());
  SetWindowText(hwnd, std::string(60, 'W').c_str());
  const QImage allWs = field->grab().toImage().copy(start);
  SetWindowText(hwnd, (std::string(20, 'W') + std::string(40, 'I')).c_str());
  EXPECT_EQ(field->grab().toImage().copy(start), allWs) << "the field never scrolls: its start shows";

  const std::string wide(60, 'W');
  SetWindowText(hwnd, wide.c_str());
  EXPECT_EQ(Text(UpperCaseFieldId), wide);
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
  EXPECT_EQ(Text(UpperCaseFieldId), "abc");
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

// A paste that would pass the limit changes nothing, not even in part: a
// name cut short would name another file. One that fits goes in whole.
TEST_F(EditControlTest, APastePastTheLimitChangesNothing) {
  SendMessage(GetDlgItem(hDlg, ScrollingFieldId), EM_LIMITTEXT, 10, 0);
  QLineEdit* field = Field(ScrollingFieldId);
  Type(ScrollingFieldId, QStringLiteral("abc"));
  field->insert(QStringLiteral("/defghijk"));
  EXPECT_EQ(Text(ScrollingFieldId), "abc");
  field->insert(QStringLiteral("/defghi"));
  EXPECT_EQ(Text(ScrollingFieldId), "abc/defghi");
}

// A file manager offers a URI list, often with the URIs as text besides:
// the field takes the first file's local path in place of its text, decoded;
// a drop of anything but a local file changes nothing.
TEST_F(EditControlTest, ADroppedFileGivesItsPath) {
  struct Case {
    QList<QUrl> urls;
    const char* expected;
  } cases[] = {
      {{QUrl::fromLocalFile("/tmp/A Folder/n\u00e9w.txt"), QUrl::fromLocalFile("/tmp/second")}, "/tmp/A Folder/n\u00e9w.txt"},
      {{QUrl(QStringLiteral("file:///tmp/with%20space"))}, "/tmp/with space"},
      {{QUrl(QStringLiteral("https://example.org/x.txt"))}, "old"},
      {{QUrl(QStringLiteral("https://example.org/x.txt")), QUrl::fromLocalFile("/tmp/x")}, "old"},
  };
  QLineEdit* field = Field(ScrollingFieldId);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    SetWindowText(GetDlgItem(hDlg, ScrollingFieldId), "old");
    QMimeData data;
    data.setUrls(c.urls);
    QString uriText;
    for (const QUrl& url : c.urls) uriText += url.toString() + QStringLiteral("\r\n");
    data.setText(uriText);
    const QPoint inside = field->rect().center();
    QDragEnterEvent enter(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
    QDropEvent drop(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &drop);
    EXPECT_EQ(Text(ScrollingFieldId), c.expected);
  }
}

// A name whose bytes are not UTF-8 (Latin-1 here) is dropped, or set, by its
// bytes: the field shows a replacement mark and gives back the very bytes
// until its text is edited; then it gives the text it shows, in UTF-8.
TEST_F(EditControlTest, ANameInAnotherEncodingKeepsItsBytes) {
  const HWND field = GetDlgItem(hDlg, ScrollingFieldId);
  QMimeData data;
  data.setData(QStringLiteral("text/uri-list"), "# from a file manager\r\nfile:///tmp/caf%E9.txt\r\nfile:///tmp/x\r\n");
  const QPoint inside = Field(ScrollingFieldId)->rect().center();
  QDragEnterEvent enter(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Field(ScrollingFieldId), &enter);
  QDropEvent drop(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Field(ScrollingFieldId), &drop);
  EXPECT_EQ(Text(ScrollingFieldId), "/tmp/caf\xe9.txt");
  EXPECT_EQ(Field(ScrollingFieldId)->text(), QStringLiteral("/tmp/caf\uFFFD.txt"));
  EXPECT_EQ(GetWindowTextLength(field), 13);

  SetWindowText(field, "/tmp/na\xefve");
  EXPECT_EQ(Text(ScrollingFieldId), "/tmp/na\xefve");
  Field(ScrollingFieldId)->end(false);
  Type(ScrollingFieldId, QStringLiteral("2"));
  EXPECT_EQ(Text(ScrollingFieldId), "/tmp/na\xef\xbf\xbdve2") << "edited: the text as shown";
}

// Pasted or dropped text is taken up to its first line end (CR, LF or CR LF),
// where it goes: at the cursor, in place of a selection.
TEST_F(EditControlTest, APasteTakesItsFirstLine) {
  struct Case {
    QString before;
    int selectFrom, selectLength;
    QString pasted;
    const char* after;
  } cases[] = {
      {"", 0, 0, "out.txt\n", "out.txt"},
      {"", 0, 0, "first\r\nsecond\r\n", "first"},
      {"", 0, 0, "first\rsecond", "first"},
      {"abcd", 2, 0, "X\nY", "abXcd"},
      {"abcd", 1, 2, "XY\r\nZ", "aXYd"},
      {"abcd", 4, 0, "\nnext", "abcd"},
  };
  QLineEdit* field = Field(ScrollingFieldId);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pasted.toStdString());
    SetWindowText(GetDlgItem(hDlg, ScrollingFieldId), c.before.toUtf8().constData());
    field->setSelection(c.selectFrom, c.selectLength);
    if (c.selectLength == 0) field->setCursorPosition(c.selectFrom);
    QApplication::clipboard()->setText(c.pasted);
    field->paste();
    EXPECT_EQ(Text(ScrollingFieldId), c.after);
  }
}

TEST_F(EditControlTest, GetWindowTextCutsToTheBuffer) {
  SetWindowText(GetDlgItem(hDlg, ScrollingFieldId), "abcdefgh");
  char small[5] = "####";
  EXPECT_EQ(GetWindowText(GetDlgItem(hDlg, ScrollingFieldId), small, sizeof small), 4);
  EXPECT_STREQ(small, "abcd");
  EXPECT_EQ(GetWindowTextLength(GetDlgItem(hDlg, ScrollingFieldId)), 8);
}

}  // namespace
