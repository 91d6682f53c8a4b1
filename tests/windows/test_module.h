// A small module of test resources: dialog templates written with
// WriteDialogTemplate, and one icon.
#pragma once

#include "windows/resources.h"

namespace test_module {

constexpr WORD IconId = 7;
constexpr WORD HiddenButtonId = 106;   // WS_TABSTOP, but not WS_VISIBLE
constexpr WORD NoTabStopButtonId = 107;
constexpr WORD IconControlId = 601;
constexpr WORD UpperCaseFieldId = 104;  // ES_UPPERCASE, no ES_AUTOHSCROLL
constexpr WORD ScrollingFieldId = 105;  // ES_AUTOHSCROLL

// The knob: a control of a class that the tests register themselves.
constexpr const char* KnobClassName = "Test_Knob";
constexpr WORD KnobId = 300;
constexpr const char* ClassedDialogClassName = "Test_Dialog_Class";

// Templates, by name (the name table holds them in capitals):
//  "Test_Dialog"     230 x 124 units, "System" 10, hidden; in template order:
//                    label, OK (1), field 104, field 105, Cancel (2), icon 601,
//                    hidden button 106, button 107 without a tab stop
//  "Visible_Dialog"  WS_VISIBLE, one OK button
//  "Knob_Dialog"     one knob control (class Test_Knob), then OK
//  "Classed_Dialog"  window class Test_Dialog_Class, one OK button
//  "Damaged"         Test_Dialog's bytes cut in half
//  "Foreign_Class"   window class that nobody registers
//  "Odd_Control"     a control of a class that nobody registers
//  "Negative_Dialog" at -10, -6 units, with OK at -4, -2 and a label of size
//                    -5 x -1: signed positions and sizes
HINSTANCE Instance();

}  // namespace test_module
