// The framework's error codes: negative values of an object's or the
// application's Status, reported in the error box (TModule::Error).
#pragma once

constexpr int EM_INVALIDCHILD = -1;       // a child object found no control with its ID
constexpr int EM_INVALIDMAINWINDOW = -3;  // the main window is missing or could not be created
constexpr int EM_INVALIDMODULE = -4;      // the framework could not set itself up
constexpr int EM_INVALIDWINDOW = -5;      // a window could not be created (e.g. no such template)
constexpr int EM_OUTOFMEMORY = -6;        // the memory reserve is used up
