#pragma once
// vesprel-convert INPUT OUTPUT: one conversion; "-" names standard input or
// standard output.

// Converts and reports; returns the exit status (0, or 1 .. 4 for the
// result -1 .. -4).
[[nodiscard]] int RunTwoNameForm(const char* input_name, const char* output_name);
