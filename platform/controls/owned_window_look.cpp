#include "owned_window_look.h"

#include "control_look.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

constexpr char kLookProperty[] = "controlLibraryLook";

// Whether `window` has the library's look, its own or its owner's.
bool HasLibraryLook(const QWidget* window) { return window->property(kLookProperty).toBool(); }

// Gives a window owned by one of the library's look that look, before it is
// first shown (Polish comes first), with every control already in it.
class OwnedWindowLook : public QObject {
 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() != QEvent::Polish || !object->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(object);
    if (!window->isWindow() || HasLibraryLook(window)) return false;
    const QWidget* owner = window->parentWidget();
    if (owner != nullptr && HasLibraryLook(owner->window())) TakeLook(window);
    return false;
  }

 private:
  static void TakeLook(QWidget* window) {
    window->setProperty(kLookProperty, true);
    window->setPalette(ControlLook::DialogPalette());
    // The controls take the plain style, the window keeps its own, as a
    // dialog of the library does: a message box lays itself out anew when
    // its own style changes, and would lose the room it made for its caption.
    QStyle* style = ControlLook::ClassicStyle();
    if (style == nullptr) return;
    for (QWidget* child : window->findChildren<QWidget*>()) child->setStyle(style);
  }
};

}  // namespace

namespace ControlLook {

void LeadOwnedWindows(QWidget* dialog) {
  static OwnedWindowLook* filter = [] {
    auto* made = new OwnedWindowLook;
    made->setParent(qApp);
    qApp->installEventFilter(made);
    return made;
  }();
  (void)filter;
  dialog->setProperty(kLookProperty, true);
}

}  // namespace ControlLook
