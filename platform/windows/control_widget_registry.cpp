#include "windows/control_widget_registry.h"

#include <QString>

#include <map>
#include <string>

namespace {

std::string ClassKey(LPCSTR name) { return QString::fromUtf8(name).toUpper().toStdString(); }

std::map<std::string, CONTROLWIDGETPROC>& Makers() {
  static std::map<std::string, CONTROLWIDGETPROC> makers;
  return makers;
}

}  // namespace

BOOL RegisterControlWidget(LPCSTR className, CONTROLWIDGETPROC makeWidget) {
  if (!className || IS_INTRESOURCE(className) || !makeWidget) return FALSE;
  return Makers().try_emplace(ClassKey(className), makeWidget).second ? TRUE : FALSE;
}

CONTROLWIDGETPROC ControlWidgetMaker(LPCSTR className) {
  if (!className || IS_INTRESOURCE(className)) return nullptr;
  auto it = Makers().find(ClassKey(className));
  return it == Makers().end() ? nullptr : it->second;
}
