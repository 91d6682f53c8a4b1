// A conversion that takes long runs while the window's thread goes on with
// its events (the box driver here runs on it); after a delay (a second; a
// fiftieth here) a progress box owned by the main window shows how far it has
// come, and Stop or Esc abandons it: no report, the old output unchanged, no
// file left behind. A quick one shows no box within the program's second.
#include "ConversionFilesFixture.h"

#include "conversion/ConversionProgressBox.h"
#include "conversion/WatchedConversion.h"
#include "windows/control_classes.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <fcntl.h>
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
  auto* text = modal->findChild<QLabel*>();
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
    text = modal->findChild<QLabel*>()->text();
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
