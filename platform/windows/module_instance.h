// Module instances: the handle of a module stands for its resources.
#pragma once

#include "windows/resources.h"

struct HINSTANCE__ {
  const MODULE_RESOURCES* resources = nullptr;
};

// The resources of a module instance made by ModuleInstance; nullptr for
// anything else (a library, a failed load, 0).
const MODULE_RESOURCES* ResourcesOfInstance(HINSTANCE hInstance);
