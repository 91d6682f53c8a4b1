// Dialog templates for test modules, built field by field.
#pragma once

#include "windows/dialog_template.h"

#include <vector>

DialogItemTemplate ControlItem(const char* className, WORD id, DWORD style, SHORT x, SHORT y, SHORT cx, SHORT cy,
                               const char* text = "");

// A dialog in the font "System", 10 points.
DialogTemplate DialogOf(const char* caption, DWORD style, SHORT x, SHORT y, SHORT cx, SHORT cy,
                        std::vector<DialogItemTemplate> items, const char* className = "");
