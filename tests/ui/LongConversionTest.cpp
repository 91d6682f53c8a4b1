// A conversion that takes long runs while the window's thread goes on with
// its events (the box driver here runs on it); after a delay (a second; a
// fiftieth here) a progress box owned by the main window shows how far it has
// come, and Stop or Esc abandons it: no report, the old output unchanged, no
// file left behind. Stop ends every wait, in the kernel too: a FIFO with no
// other end, a write nobody takes. A quick one shows no box within the
// program's second.
#include "ConversionFilesFixture.h"

#include "conversion/ConversionProgressBox.h"
#include "conversion/WatchedConversion.h"
#include "windows/control_classes.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Feeds a FIFO one line every 20 ms until told to stop or the reader goes.
class SlowFeeder {
 public:
  explicit SlowFeeder(const QString& fifo) : thread_([this, path = fifo.toStdString()] { Feed(path); }) {}
  ~SlowFeeder() {
    stop_ = true;
    thread_.join();
  }

 private:
  void Feed(const std::string& path) {
    int fd = -1;
    while (!stop_ && fd < 0) {  // no reader yet: try again
      fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) std::this_thread::sleep_for(5ms);
    }
    while (!stop_ && ::write(fd, "a line  \n", 9) == 9) std::this_thread::sleep_for(20ms);
    if (fd >= 0) ::close(fd);
  }

  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class LongConversionTest : public ConversionFilesFixture {
 protected:
  void SetUp() override {
    std::signal(SIGPIPE, SIG_IGN);  // the feeder outlives its reader
    ConversionFilesFixture::SetUp();
  }
  void TearDown() override {
    SetProgressBoxDelay(kProgressBoxDelayMs);
    ConversionFilesFixture::TearDown();
  }
};

// The progress box, once it shows the first bytes done.
bool IsProgressBoxWithBytes(QWidget* modal) {
  if (modal->windowTitle() != "Converting") return false;
  auto* text = modal->findChild<QLabel*>("status");
  return text && !text->text().startsWith("0 bytes");
}

TEST_F(LongConversionTest, EscOnTheProgressBoxAbandonsTheConversionWithoutAReport) {
  const QString fifo = PathOf("slow");
  ASSERT_EQ(::mkfifo(fifo.toUtf8().constData(), 0600), 0);
  Write("out", "old output");
  SetFieldText(ID_INPUT_FILE_NAME, fifo);
  SetFieldText(ID_OUTPUT_FILE_NAME, PathOf("out"));
  SlowFeeder feeder(fifo);
  SetProgressBoxDelay(20);

  QString text;
  bool ownedByMain = false, mainEnabled = true, announcedAsDialog = false;
  QWidget* main = WidgetOfWindow(hwnd);
  auto press = [&](QWidget* modal) {
    if (!IsProgressBoxWithBytes(modal) || QApplication::focusWidget() == nullptr) return false;
    text = modal->findChild<QLabel*>("status")->text();
    ownedByMain = modal->parentWidget() == main;
    mainEnabled = IsWindowEnabled(hwnd);
    const QAccessibleInterface* announced = QAccessible::queryAccessibleInterface(modal);
    announcedAsDialog = announced && announced->role() == QAccessible::Dialog;
    QTest::keyClick(modal, Qt::Key_Escape);
    return true;
  };
  std::vector<BoxSeen> reports;
  auto noReport = Answer(reports, QMessageBox::Ok);
  ModalDriver driver({press, noReport});
  Command(IDOK);
  EXPECT_FALSE(driver.Finished()) << "the progress box was answered, and no report followed";
  EXPECT_TRUE(reports.empty());

  EXPECT_TRUE(text.contains("bytes at")) << text.toStdString();
  EXPECT_TRUE(ownedByMain);
  EXPECT_TRUE(announcedAsDialog);
  EXPECT_FALSE(mainEnabled) << "the main window takes no input meanwhile";
  EXPECT_TRUE(IsWindowEnabled(hwnd)) << "and again afterwards";
  EXPECT_EQ(Read("out"), "old output");
  EXPECT_EQ(Files(), (QStringList{"out", "slow"})) << "no file left behind";
}

// Waits the kernel makes: opening an input FIFO that has no writer, an output
// FIFO that has no reader (also after an input FIFO's writer has written),
// and writing into a FIFO whose reader never reads.
// The box names the input and says what it waits for; meanwhile the main
// window's controls are reported disabled. Esc on the box ends each; the
// window takes input again, and the directory is as it was.
TEST_F(LongConversionTest, EscEndsAConversionThatWaitsInTheKernel) {
  const QString fifo = PathOf("fifo");
  ASSERT_EQ(::mkfifo(fifo.toUtf8().constData(), 0600), 0);
  const QString written = PathOf("written");  // a FIFO whose writer has written
  ASSERT_EQ(::mkfifo(written.toUtf8().constData(), 0600), 0);
  Write("in", QByteArray(3 << 20, 'x') + "\n");  // more than the pipe and one block hold
  Write("out", "old output");
  struct Case {
    const char* what;
    QString input;
    QString output;
    bool readerThatNeverReads;
    QString waiting;
  } cases[] = {
      {"input FIFO, no writer", fifo, PathOf("out"), false, "Waiting for a program to write to " + fifo},
      {"output FIFO, no reader", PathOf("in"), fifo, false, "Waiting for a program to read from " + fifo},
      {"output FIFO, a reader that never reads", PathOf("in"), fifo, true, "Waiting for a program to read from " + fifo},
      {"two FIFOs, the input's writer has written, no reader", written, fifo, false,
       "Waiting for a program to read from " + fifo},
  };
  // Open for reading and writing, it neither waits nor ends: its bytes wait for the conversion.
  const int writer = ::open(written.toUtf8().constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::write(writer, "text\n", 5), 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int idleReader = c.readerThatNeverReads ? ::open(fifo.toUtf8().constData(), O_RDONLY | O_NONBLOCK) : -1;
    SetFieldText(ID_INPUT_FILE_NAME, c.input);
    SetFieldText(ID_OUTPUT_FILE_NAME, c.output);
    QString file;
    std::vector<QString> disabledControls;
    auto esc = [&](QWidget* box) {
      if (box->windowTitle() != "Converting" || box->findChild<QLabel*>("status")->accessibleName() != c.waiting) {
        return false;
      }
      file = box->findChild<QLabel*>("file")->accessibleName();
      for (int id : {IDOK, IDCANCEL, ID_ABOUT, ID_INPUT_FILE_NAME, ID_OUTPUT_FILE_NAME}) {
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(WidgetOfWindow(GetDlgItem(hwnd, id)));
        if (control && control->state().disabled) disabledControls.push_back(control->text(QAccessible::Name));
      }
      QTest::keyClick(box, Qt::Key_Escape);
      return true;
    };
    // The box may still be up a moment after Esc: then it says so.
    auto sawStopping = [](QWidget* box) {
      if (box->windowTitle() == "Converting") {
        EXPECT_EQ(box->findChild<QLabel*>("status")->text(), QStringLiteral("Stopping\u2026"));
      }
      return true;
    };
    std::vector<BoxSeen> reports;
    ModalDriver driver({esc, sawStopping, Answer(reports, QMessageBox::Ok)});
    Command(IDOK);
    if (idleReader >= 0) ::close(idleReader);
    EXPECT_EQ(file, "Converting " + c.input);
    EXPECT_EQ(disabledControls.size(), 5u) << "OK, Cancel, About and both fields";
    QAccessibleInterface* ok = QAccessible::queryAccessibleInterface(WidgetOfWindow(GetDlgItem(hwnd, IDOK)));
    EXPECT_FALSE(ok->state().disabled) << "and enabled again afterwards";
    EXPECT_TRUE(reports.empty()) << "no report after a stop";
    EXPECT_TRUE(IsWindowEnabled(hwnd));
    EXPECT_EQ(Read("out"), "old output");
    EXPECT_EQ(Files(), (QStringList{"fifo", "in", "out", "written"})) << "no file left behind";
  }
  ::close(writer);
}

// An output that another program holds locked, by either kind of lock (a
// record lock through fcntl, or flock(2)): the conversion waits to put it
// in place, the box says so, and once the lock is let go it goes on.
TEST_F(LongConversionTest, AnOutputLockedByAnotherProgramIsWaitedForAndSaidSo) {
  for (const bool by_flock : {false, true}) {
    SCOPED_TRACE(by_flock ? "flock" : "fcntl");
    Write("in", "line  \n");
    Write("out", "old output");
    const int holder = ::open(PathOf("out").toUtf8().constData(), O_RDWR | O_CLOEXEC);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(by_flock ? ::flock(holder, LOCK_EX | LOCK_NB) : ::fcntl(holder, F_OFD_SETLK, &lock), 0);
    SetFieldText(ID_INPUT_FILE_NAME, PathOf("in"));
    SetFieldText(ID_OUTPUT_FILE_NAME, PathOf("out"));
    SetProgressBoxDelay(20);
    QString waiting;
    auto release = [&](QWidget* box) {
      if (box->windowTitle() != "Converting") return false;
      waiting = box->findChild<QLabel*>("status")->accessibleName();
      if (!waiting.startsWith("Waiting")) return false;
      ::close(holder);
      return true;
    };
    std::vector<BoxSeen> reports;
    CommandWith(IDOK, {release, Answer(reports, QMessageBox::Ok)});
    EXPECT_EQ(waiting, "Waiting for another program to release " + PathOf("out"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].text, "Total Lines Processed = 1\n\n" + PathOf("out"));
    EXPECT_EQ(Read("out"), "line\r\n");
  }
}

// The box stays after Stop, saying so, until its owner closes it once the
// conversion has ended; a second Stop or Esc asks nothing more.
TEST(ConversionProgressBox, StopShowsStoppingAndAsksOnce) {
  int stops = 0;
  ConversionProgressBox box(nullptr, "in.txt", [&] { ++stops; });
  box.show();
  box.ShowProgress(1000, 4000, 1);
  auto* label = box.findChild<QLabel*>("status");
  auto* stop = box.findChild<QPushButton*>();
  EXPECT_EQ(label->text(), "1 KB of 4 KB at 1 KB/s");
  stop->click();
  QTest::keyClick(&box, Qt::Key_Escape);
  box.close();
  EXPECT_EQ(stops, 1);
  EXPECT_TRUE(box.isVisible());
  EXPECT_FALSE(stop->isEnabled());
  EXPECT_EQ(label->text(), QStringLiteral("Stopping\u2026"));
  box.ShowProgress(2000, 4000, 1);
  EXPECT_EQ(label->text(), QStringLiteral("Stopping\u2026")) << "progress no longer shows";
}

// A screen reader speaks the status line whenever its name changes: the text
// changes at every update, the name at most once a second; a wait and a stop
// are said at once. The bar carries the share done; the file's line names the
// whole input, however long.
TEST(ConversionProgressBox, TheStatusIsSaidAtMostOnceASecondAndAWaitAtOnce) {
  const QString longName = "/a/long/folder/" + QString(100, u'n') + ".txt";
  ConversionProgressBox box(nullptr, longName, [] {});
  auto* label = box.findChild<QLabel*>("status");
  QAccessibleInterface* name = QAccessible::queryAccessibleInterface(label);
  QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(box.findChild<QProgressBar*>());
  QAccessibleInterface* file = QAccessible::queryAccessibleInterface(box.findChild<QLabel*>("file"));
  ASSERT_TRUE(name && bar && bar->valueInterface() && file);
  EXPECT_EQ(file->text(QAccessible::Name), "Converting " + longName);
  EXPECT_TRUE(box.findChild<QLabel*>("file")->text().contains(u'\u2026')) << "shown shortened";
  box.ShowProgress(1000, 4000, 1);
  const QString first = name->text(QAccessible::Name);
  EXPECT_EQ(first, "1 KB of 4 KB at 1 KB/s") << "the first count is said at once, as the bar shows it";
  EXPECT_EQ(bar->valueInterface()->currentValue().toInt(), 250);
  box.ShowProgress(2000, 4000, 1);
  EXPECT_EQ(label->text(), "2 KB of 4 KB at 2 KB/s");
  EXPECT_EQ(name->text(QAccessible::Name), first) << "not again within the second";
  EXPECT_GT(bar->valueInterface()->currentValue().toDouble(), 0);
  EXPECT_EQ(bar->valueInterface()->maximumValue().toInt(), 1000);
  box.ShowWaiting("Waiting for a program to write to in.fifo");
  EXPECT_EQ(name->text(QAccessible::Name), "Waiting for a program to write to in.fifo") << "a wait is said at once";
  box.ShowStopping();
  EXPECT_EQ(name->text(QAccessible::Name), QStringLiteral("Stopping\u2026")) << "a stop is said at once";
}

TEST_F(LongConversionTest, QuickConversionShowsNoProgressBox) {
  Write("in", "one\ntwo\n");
  SetFieldText(ID_INPUT_FILE_NAME, PathOf("in"));
  SetFieldText(ID_OUTPUT_FILE_NAME, PathOf("out"));
  std::vector<BoxSeen> boxes;
  CommandWith(IDOK, {Answer(boxes, QMessageBox::Ok)});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Conversion Complete") << "the first modal box is the report";
}

TEST(ByteCountText, SaysBytesKilobytesMegabytesAndGigabytes) {
  const std::vector<std::pair<std::uint64_t, QString>> cases{
      {0, "0 bytes"}, {999, "999 bytes"}, {1500, "2 KB"}, {12'345'678, "12.3 MB"}, {1'250'000'000, "1.25 GB"}};
  for (const auto& [bytes, text] : cases) EXPECT_EQ(ByteCountText(bytes), text) << bytes;
}

}  // namespace
