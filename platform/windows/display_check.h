// Whether a window system can be reached before the toolkit tries, which
// would abort the program with a message of several lines: the display or the
// Wayland compositor that the environment names must take a connection.
#pragma once

#include <optional>
#include <string>

// Why no window can be shown, in words ("no display: neither DISPLAY nor
// WAYLAND_DISPLAY is set"), or nothing when one can be. A platform named in
// QT_QPA_PLATFORM other than X11 or Wayland (offscreen, for tests) is taken
// as it is.
std::optional<std::string> WhyNoDisplay();

// With QT_QPA_PLATFORM unset, a Wayland compositor that answers and no X
// server that does: the platform to use, "wayland", so that a Wayland-only
// desktop gets a window whatever the toolkit's default is. Empty otherwise.
std::string PlatformOnlyWaylandOffers();
