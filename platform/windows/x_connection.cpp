/*
 * Asks Qt for its own X connection, giving null unless the running platform plugin is xcb.
 */
#include "windows/x_connection.h"

#include <QGuiApplication>

xcb_connection_t* XConnection() {
#if QT_CONFIG(xcb)
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
#else
  return nullptr;
#endif
}
