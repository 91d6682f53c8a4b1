#pragma once
// vesprel-convert INPUT OUTPUT: one conversion; "-" names standard input or
// standard output.

// Converts and reports; returns the exit status (ExitStatusFor).
[[nodiscard]] int RunTwoNameForm(const char* input_name, const char* output_name);
