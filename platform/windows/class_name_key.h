// Class names are matched without regard to letter case: the window-class
// registry and the control widget makers both key them by this form.
#pragma once

#include "windows/windows.h"

#include <string>

// The name in capitals.
std::string ClassNameKey(LPCSTR name);
