/*
 * Keeps one number per process, 0 until SetWindowPlace changes it.
 */
#include "WindowPlace.h"

namespace {
int windowPlace = 0;
}

int WindowPlace() { return windowPlace; }
void SetWindowPlace(int place) { windowPlace = place; }
