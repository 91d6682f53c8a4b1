// The generated C++ source that links the compiled resources into a program as
// `const MODULE_RESOURCES ProgramResources` (windows/resources.h).
#pragma once

#include "resource_script.h"

#include <string>
#include <vector>

struct CompiledResource {
  ResourceKind kind = ResourceKind::Dialog;
  WORD id = 0;
  std::vector<BYTE> bytes;  // the binary form: dialog template or DIB
};

// `origin` names the script in the source's opening comment.
std::string ResourceSource(const std::vector<CompiledResource>& resources,
                           const std::vector<ResourceNameEntry>& names, const std::string& origin);
