// Module instances: the handle of a module stands for its resources.
#pragma once

#include "windows/resources.h"

struct HINSTANCE__ {
  const MODULE_RESOURCES* resources = nullptr;
};
