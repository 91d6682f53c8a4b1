// Finding a resource among a module's resources, by number or by name. No Qt
// here: the windowing layer's FindResource and the tests both use it.
#pragma once

#include "resources.h"

// The resource `name` of `type` in `resources`: `name` is a number made with
// MAKEINTRESOURCE, or a string looked up in the name table without regard to
// letter case. nullptr when there is none.
const RESOURCE* FindModuleResource(const MODULE_RESOURCES& resources, LPCSTR name, LPCSTR type);
