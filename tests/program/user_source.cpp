// What another program on the desktop gives the program under test, as a
// user's other programs do: text on the clipboard, or files dragged from a
// file manager. Shows a small window while it offers it.
//   user_source clipboard TEXT   owns the clipboard with TEXT (as given)
//   user_source drag URI-LIST    starts dragging the URI list (its bytes, a
//                                file: URI per line) when the window is pressed
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>

#include <cstring>

namespace {

class DragSource : public QWidget {
 public:
  explicit DragSource(QByteArray uriList) : uriList_(std::move(uriList)) { setWindowTitle(QStringLiteral("Drag Source")); }

 protected:
  void mousePressEvent(QMouseEvent*) override {
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/uri-list"), uriList_);
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
  }

 private:
  QByteArray uriList_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 3) return 64;
  if (std::strcmp(argv[1], "clipboard") == 0) {
    QWidget window;
    window.setWindowTitle(QStringLiteral("Clipboard Source"));
    window.resize(200, 100);
    window.show();
    QApplication::clipboard()->setText(QString::fromUtf8(argv[2]));
    return application.exec();
  }
  if (std::strcmp(argv[1], "drag") == 0) {
    DragSource window{QByteArray(argv[2])};
    window.resize(200, 100);
    window.move(0, 0);
    window.show();
    return application.exec();
  }
  return 64;
}
