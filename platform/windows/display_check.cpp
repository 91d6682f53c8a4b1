/*
 * Decides whether a window can be shown by connecting to the local sockets that the environment
 * names and closing them at once. Each check returns the reason for a failure, or nullopt when
 * there is no objection, so an empty answer is the good one. The public functions combine the X
 * and Wayland checks according to QT_QPA_PLATFORM. Nothing is kept between calls: variables and
 * sockets are consulted afresh.
 */
#include "windows/display_check.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// A connection to the local socket at `path` ('@' first: Linux's abstract
// name space): 0 when it takes one, else the errno of the failing call.
int ConnectError(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Equality is refused too, which leaves at least one zero byte after the name.
  if (path.size() >= sizeof address.sun_path) return ENAMETOOLONG;
  std::memcpy(address.sun_path, path.data(), path.size());
  if (path[0] == '@') address.sun_path[0] = '\0';
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return errno;
  // Counts only the bytes of the name. In the abstract name space trailing zeros belong to the
  // name, so passing the size of the whole structure would ask for a different socket.
  const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
  // errno is saved here because close() may overwrite it.
  const int error = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 ? 0 : errno;
  ::close(fd);
  return error;
}

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The local sockets of an X display ":N", ":N.S" or "unix:N"; none for a
// display on another host or in a form this does not know, which the
// toolkit is left to try.
std::vector<std::string> XSocketsOf(const std::string& display) {
  std::string_view rest = display;
  // Removes four characters of the five, keeping the colon: "unix:0.1" becomes ":0.1", and the
  // number below "0".
  if (rest.starts_with("unix:")) rest.remove_prefix(4);
  if (!rest.starts_with(':')) return {};
  rest.remove_prefix(1);
  const std::string number(rest.substr(0, rest.find('.')));
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return {};
  return {"/tmp/.X11-unix/X" + number, "@/tmp/.X11-unix/X" + number};
}

std::optional<std::string> WhyNoXServer() {
  const std::string display = Variable("DISPLAY");
  if (display.empty()) return "no X display: DISPLAY is not set";
  const std::vector<std::string> sockets = XSocketsOf(display);
  int error = 0;
  for (const std::string& socket : sockets) {
    error = ConnectError(socket);
    if (error == 0) return std::nullopt;
  }
  // No socket to try means no verdict, which counts as no objection. Otherwise the last socket's
  // error is reported.
  if (sockets.empty()) return std::nullopt;
  return "cannot reach the X display '" + display + "': " + std::strerror(error);
}

std::optional<std::string> WhyNoWaylandCompositor() {
  if (!Variable("WAYLAND_SOCKET").empty()) return std::nullopt;  // a connection handed over
  const std::string name = Variable("WAYLAND_DISPLAY");
  if (name.empty()) return "no Wayland compositor: WAYLAND_DISPLAY is not set";
  const std::string runtime = Variable("XDG_RUNTIME_DIR");
  // Only a relative name needs the runtime directory; an absolute one is the socket's path
  // already.
  if (name[0] != '/' && runtime.empty()) return "no Wayland compositor: XDG_RUNTIME_DIR is not set";
  const std::string path = name[0] == '/' ? name : runtime + "/" + name;
  const int error = ConnectError(path);
  if (error == 0) return std::nullopt;
  return "cannot reach the Wayland compositor '" + path + "': " + std::strerror(error);
}

bool IsWaylandPlatform(std::string_view name) { return name.starts_with("wayland"); }

}  // namespace

std::optional<std::string> WhyNoDisplay() {
  const std::string platforms = Variable("QT_QPA_PLATFORM");
  if (platforms.empty()) {
    const std::optional<std::string> noX = WhyNoXServer();
    const std::optional<std::string> noWayland = WhyNoWaylandCompositor();
    if (!noX || !noWayland) return std::nullopt;
    if (Variable("DISPLAY").empty() && Variable("WAYLAND_DISPLAY").empty())
      return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    // At least one variable is set here. With DISPLAY unset it is the Wayland one, so its failure
    // tells more.
    return Variable("DISPLAY").empty() ? noWayland : noX;
  }
  // A list such as "wayland;xcb": the first that answers is used.
  std::optional<std::string> why;
  std::string_view rest = platforms;
  while (!rest.empty()) {
    const std::string_view name = rest.substr(0, rest.find(';'));
    // Drops the name and its semicolon; the last name has none, hence the minimum. "wayland;xcb"
    // loses 8 characters, then the remaining 3.
    rest.remove_prefix(std::min(rest.size(), name.size() + 1));
    if (name == "xcb") {
      why = WhyNoXServer();
    } else if (IsWaylandPlatform(name)) {
      why = WhyNoWaylandCompositor();
    } else {
      // Any other name, an empty one included, ends the search without objection, even after
      // earlier failures.
      return std::nullopt;
    }
    if (!why) return std::nullopt;
  }
  return why;
}

std::string PlatformOnlyWaylandOffers() {
  if (!Variable("QT_QPA_PLATFORM").empty()) return {};
  // A DISPLAY that yields no local socket to test counts as an X server, so the answer is then
  // empty.
  return !WhyNoWaylandCompositor() && WhyNoXServer() ? "wayland" : "";
}
