/*
 * Gives each resource table a handle and resolves it back for lookups. ModuleInstance fills a map
 * keyed by the table's address; FindResource searches that map for the handle, then leaves the
 * name matching to FindModuleResource.
 */
#include "windows/module_instance.h"

#include "windows/module_resources.h"

#include <map>
#include <memory>

namespace {

using InstanceTable = std::map<const MODULE_RESOURCES*, std::unique_ptr<HINSTANCE__>>;

InstanceTable& Instances() {
  static InstanceTable instances;
  return instances;
}

// The resources of a module instance made by ModuleInstance; nullptr for
// anything else (a library, a failed load, 0).
const MODULE_RESOURCES* ResourcesOfInstance(HINSTANCE hInstance) {
  // Compares pointer values without dereferencing hInstance, so a load-failure code simply matches
  // nothing.
  for (const auto& [resources, instance] : Instances())
    if (instance.get() == hInstance) return resources;
  return nullptr;
}

}  // namespace

HINSTANCE ModuleInstance(const MODULE_RESOURCES& resources) {
  auto& slot = Instances()[&resources];
  if (!slot) slot = std::make_unique<HINSTANCE__>(HINSTANCE__{&resources});
  return slot.get();
}

std::span<const BYTE> FindResource(HINSTANCE hInstance, LPCSTR name, LPCSTR type) {
  const MODULE_RESOURCES* resources = ResourcesOfInstance(hInstance);
  if (!resources) return {};
  const RESOURCE* resource = FindModuleResource(*resources, name, type);
  if (!resource) return {};
  // Views the module's own bytes; nothing is copied.
  return {resource->data, resource->size};
}
