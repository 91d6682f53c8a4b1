#include "conversion/WatchedConversion.h"

#include "conversion/ConversionProgressBox.h"
#include "windows/control_classes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <memory>
#include <system_error>
#include <thread>

namespace {

constexpr int kProgressUpdateMs = 250;

std::atomic<int> progressBoxDelayMs{kProgressBoxDelayMs};

// The owner is disabled while the conversion runs, so the window cannot be
// closed from under the command that converts; like any disabled dialog, it
// takes no input either.
class OwnerBusy {
 public:
  explicit OwnerBusy(HWND owner)
      : owner_(owner), wasEnabled_(owner && !EnableWindow(owner, FALSE)) {}
  ~OwnerBusy() {
    if (wasEnabled_ && IsWindow(owner_)) EnableWindow(owner_, TRUE);
  }
  OwnerBusy(const OwnerBusy&) = delete;
  OwnerBusy& operator=(const OwnerBusy&) = delete;

 private:
  HWND owner_;
  bool wasEnabled_;
};

// Handles window events until `finished`; once the delay has passed, shows
// the progress box, and a rejected box asks the conversion to stop.
void WatchUntilFinished(HWND owner, ConversionProgress& progress, const std::atomic<bool>& finished,
                        QEventLoop& loop) {
  QElapsedTimer clock;
  clock.start();
  std::unique_ptr<ConversionProgressBox> box;
  QTimer tick;
  tick.setInterval(kProgressUpdateMs);
  auto update = [&] {
    if (finished.load()) return;
    if (!box) {
      box = std::make_unique<ConversionProgressBox>(WidgetOfWindow(owner));
      QObject::connect(box.get(), &QDialog::rejected, [&] { progress.RequestStop(); });
      box->show();
    }
    if (!progress.StopRequested())
      box->ShowProgress(progress.BytesRead(), progress.InputSize(), clock.elapsed() / 1000.0);
  };
  QObject::connect(&tick, &QTimer::timeout, update);
  QTimer::singleShot(progressBoxDelayMs.load(), &tick, [&] {
    update();
    tick.start();
  });
  if (!finished.load()) loop.exec();
  tick.stop();
  if (box) {
    box->hide();
    if (QWidget* window = WidgetOfWindow(owner); window && window->isVisible()) window->activateWindow();
  }
}

}  // namespace

void SetProgressBoxDelay(int milliseconds) { progressBoxDelayMs.store(milliseconds); }

std::int32_t RunWatchedConversion(HWND owner, const WatchedJob& job) {
  ConversionProgress progress;
  ConversionOptions options;
  options.progress = &progress;
  std::atomic<bool> finished{false};
  std::int32_t result = 0;
  QEventLoop loop;
  std::thread worker;
  try {
    worker = std::thread([&] {
      result = job(options);
      finished.store(true);
      QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
  } catch (const std::system_error&) {
    return job(ConversionOptions{});
  }
  {
    OwnerBusy busy(owner);
    WatchUntilFinished(owner, progress, finished, loop);
  }
  worker.join();
  return result;
}
