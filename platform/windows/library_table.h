// The libraries a program can load by name. A library enters the table when
// it is linked in; loading it calls its attach step on the first load,
// releasing the last load calls its detach step.
#pragma once

#include "windows.h"

struct LIBRARY {
  const char* fileName;  // e.g. "name.dll"; matched without regard to letter case
  void (*attach)();
  void (*detach)();
};

// Adds a library to the table; returns true (for use in a static initialiser).
[[nodiscard]] bool RegisterLibrary(const LIBRARY& library);
// How many loads of the library are held now (0 when not loaded or unknown).
int LibraryLoadCount(LPCSTR fileName);
// Makes loads of the library fail, as when its file is missing, or work again.
// For trying a program without one of its libraries.
void SetLibraryMissing(LPCSTR fileName, bool missing);
