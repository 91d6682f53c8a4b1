/*
 * Keeps one table from class name to widget maker, which RegisterControlWidget fills and
 * ControlWidgetMaker reads; both refuse class names given as numbers.
 */
#include "windows/control_widget_registry.h"

#include "windows/class_name_key.h"

#include <map>
#include <string>

namespace {

// The table is built on first use, so a library may register from a static initialiser in whatever
// order those run.
std::map<std::string, CONTROLWIDGETPROC>& Makers() {
  static std::map<std::string, CONTROLWIDGETPROC> makers;
  return makers;
}

}  // namespace

BOOL RegisterControlWidget(LPCSTR className, CONTROLWIDGETPROC makeWidget) {
  if (!className || IS_INTRESOURCE(className) || !makeWidget) return FALSE;
  // An existing entry is not replaced: the first maker of a name stays.
  return Makers().try_emplace(ClassNameKey(className), makeWidget).second ? TRUE : FALSE;
}

CONTROLWIDGETPROC ControlWidgetMaker(LPCSTR className) {
  if (!className || IS_INTRESOURCE(className)) return nullptr;
  auto it = Makers().find(ClassNameKey(className));
  return it == Makers().end() ? nullptr : it->second;
}
