// The window-class registry: one name space for the system's classes and the
// classes that programs and libraries register, names compared without regard
// to letter case.
#include "windows/class_name_key.h"
#include "windows/system_classes.h"

#include <QString>

#include <map>
#include <string>

namespace {

struct RegisteredClass {
  WNDCLASS wc;
  std::string name;      // wc.lpszClassName points here
  std::string menuName;  // and wc.lpszMenuName here, when the menu is named
};

// Nodes of a std::map stay put, so the names that records point to stay valid.
std::map<std::string, RegisteredClass>& Classes() {
  static std::map<std::string, RegisteredClass> classes;
  return classes;
}

[[nodiscard]] bool Register(const WNDCLASS& wc) {
  auto [it, inserted] = Classes().try_emplace(ClassNameKey(wc.lpszClassName));
  if (!inserted) return false;
  RegisteredClass& entry = it->second;
  entry.wc = wc;
  entry.name = wc.lpszClassName;
  entry.wc.lpszClassName = entry.name.c_str();
  if (wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName)) {
    entry.menuName = wc.lpszMenuName;
    entry.wc.lpszMenuName = entry.menuName.c_str();
  }
  return true;
}

void RegisterSystemClass(LPCSTR name, WNDPROC procedure, int windowExtra) {
  WNDCLASS wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = procedure;
  wc.cbWndExtra = windowExtra;
  wc.lpszClassName = name;
  static_cast<void>(Register(wc));  // each is registered once, before any other class: it cannot be taken
}

void EnsureSystemClasses() {
  static const bool registered = [] {
    RegisterSystemClass(WC_DIALOG, DefDlgProc, DLGWINDOWEXTRA);
    RegisterSystemClass("BUTTON", DefWindowProc, 0);
    RegisterSystemClass("EDIT", EditWindowProc, 0);
    RegisterSystemClass("STATIC", DefWindowProc, 0);
    return true;
  }();
  (void)registered;
}

bool IsUsableName(LPCSTR name) { return name && !IS_INTRESOURCE(name) && *name != '\0'; }

}  // namespace

std::string ClassNameKey(LPCSTR name) { return QString::fromUtf8(name).toUpper().toStdString(); }

BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* wc) {
  EnsureSystemClasses();
  if (!IsUsableName(className)) return FALSE;
  auto it = Classes().find(ClassNameKey(className));
  if (it == Classes().end()) return FALSE;
  if (wc) *wc = it->second.wc;
  return TRUE;
}

BOOL RegisterClass(const WNDCLASS* wc) {
  EnsureSystemClasses();
  if (!wc || !IsUsableName(wc->lpszClassName)) return FALSE;
  return Register(*wc) ? TRUE : FALSE;
}
