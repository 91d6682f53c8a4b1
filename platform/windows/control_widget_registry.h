// The widget makers of control classes that libraries register.
#pragma once

#include "windows/control_classes.h"

// The widget maker registered for a class name (letter case ignored), or 0.
CONTROLWIDGETPROC ControlWidgetMaker(LPCSTR className);
