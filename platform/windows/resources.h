// A module's resources: numbered or named data of a type (dialog templates,
// icons, bitmaps), linked into the program the way a resource file is bound
// to an executable. Found by the number or by the name table, letter case
// ignored.
#pragma once

#include "windows.h"

#include <span>

inline LPCSTR RT_BITMAP = MAKEINTRESOURCE(2);
inline LPCSTR RT_ICON = MAKEINTRESOURCE(3);   // the icon's DIB: header (height doubled), palette, colour bits, mask
inline LPCSTR RT_DIALOG = MAKEINTRESOURCE(5); // the dialog template's binary form

struct RESOURCE {
  LPCSTR type;  // RT_BITMAP, RT_ICON or RT_DIALOG
  WORD id;
  const BYTE* data;
  std::size_t size;
};

// Maps a name, held in capitals, to a numbered resource of a type.
struct RESOURCE_NAME {
  const char* name;
  LPCSTR type;
  WORD id;
};

struct MODULE_RESOURCES {
  std::span<const RESOURCE> resources;
  std::span<const RESOURCE_NAME> names;
};

// The program's own resources, defined by the program's generated resource
// source and linked into it; the entry point hands them over as hInstance.
extern const MODULE_RESOURCES ProgramResources;

// The bytes of the resource `name` (a number made with MAKEINTRESOURCE, or a
// name) of `type` in the module hInstance; empty when there is none.
std::span<const BYTE> FindResource(HINSTANCE hInstance, LPCSTR name, LPCSTR type);

// The instance handle of a module with these resources (stable for its life).
HINSTANCE ModuleInstance(const MODULE_RESOURCES& resources);
