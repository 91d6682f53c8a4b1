#pragma once
// vesprel-convert INPUT OUTPUT: one conversion; "-" names standard input or
// standard output.

#include <chrono>

// Converts and reports; returns the exit status (ExitStatusFor). A wait for
// another program's lock on the output lasts at most `lock_limit`.
[[nodiscard]] int RunTwoNameForm(const char* input_name, const char* output_name, std::chrono::milliseconds lock_limit);
