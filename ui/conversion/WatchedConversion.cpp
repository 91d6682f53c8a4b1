#include "conversion/WatchedConversion.h"

#include "conversion/ConversionProgressBox.h"
#include "conversion/ConversionWait.h"
#include "windows/control_classes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <functional>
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

// A close request for the owner while it converts: the owner, disabled, would
// ignore it. It is remembered, the conversion asked to stop, and the owner
// closes once the conversion has ended.
class CloseRequestWatch : public QObject {
 public:
  CloseRequestWatch(QWidget* owner, std::function<void()> onClose) : onClose_(std::move(onClose)) {
    if (owner) owner->installEventFilter(this);
  }
  [[nodiscard]] bool Requested() const { return requested_; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Close) return false;
    event->ignore();
    requested_ = true;
    onClose_();
    return true;
  }

 private:
  std::function<void()> onClose_;
  bool requested_ = false;
};

// Handles window events until `finished`; once the delay has passed, shows
// the progress box. Stop in the box or a close request for the owner asks the
// conversion to stop; the box then says so and stays until the conversion has
// ended. True when the owner was asked to close meanwhile.
[[nodiscard]] bool WatchUntilFinished(HWND owner, const WatchedFiles& files, ConversionProgress& progress,
                                      const std::atomic<bool>& finished, QEventLoop& loop) {
  ConversionWait wait(files.input, files.output);
  QElapsedTimer clock;
  clock.start();
  std::unique_ptr<ConversionProgressBox> box;
  auto stop = [&] {
    progress.RequestStop();
    if (box) box->ShowStopping();
  };
  CloseRequestWatch closeRequest(WidgetOfWindow(owner), stop);
  QTimer tick;
  tick.setInterval(kProgressUpdateMs);
  auto update = [&] {
    if (finished.load()) return;
    if (!box) {
      box = std::make_unique<ConversionProgressBox>(WidgetOfWindow(owner), ShownFileName(files.input),
                                                    [&] { progress.RequestStop(); });
      if (progress.StopRequested()) box->ShowStopping();
    }
    // One count for the wait, the text and the bar, which then agree.
    const std::uint64_t done = progress.BytesRead();
    const QString waiting = wait.Describe(done, progress.WaitingForLock(), progress.WaitingForReader());
    if (!waiting.isEmpty()) {
      box->ShowWaiting(waiting);
    } else {
      box->ShowProgress(done, progress.InputSize(), clock.elapsed() / 1000.0);
    }
    // Shown once it has its first text and bar.
    if (!box->isVisible()) box->show();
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
  return closeRequest.Requested();
}

}  // namespace

void SetProgressBoxDelay(int milliseconds) { progressBoxDelayMs.store(milliseconds); }

std::int32_t RunWatchedConversion(HWND owner, const WatchedFiles& files, const WatchedJob& job) {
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
  bool closeRequested = false;
  {
    OwnerBusy busy(owner);
    closeRequested = WatchUntilFinished(owner, files, progress, finished, loop);
  }
  worker.join();
  if (!closeRequested) return result;
  // Closed by the message loop once the command that converts has returned;
  // whatever the conversion came to, the user is not asked to read it.
  PostMessage(owner, WM_CLOSE, 0, 0);
  return kResultStopped;
}
