#pragma once
// How vesprel-convert tells of a file it could not convert: a line naming the
// file and the system's reason, after the report text the window shows in
// the two-name form, as
//   Can NOT Open Input File
//   vesprel-convert: cannot open 'x.txt': No such file or directory
// The name is quoted as the shell reads it back, control characters escaped.

#include <cstdint>
#include <cstdio>
#include <string>

// In place of a system error number: the output is the input file itself.
inline constexpr int kReasonIsTheInputFile = -1;

// Prints both lines for the result -1 .. -4 about `name` on `stream`;
// `error` is the system's error number, kReasonIsTheInputFile, or 0 to leave
// the reason out (the system gave none).
void PrintFailure(std::FILE* stream, std::int32_t result, const std::string& name, int error);
// The second line alone, for the forms that work on many files.
void PrintFailureLine(std::FILE* stream, std::int32_t result, const std::string& name, int error);

// The one-line note with the program's name: "vesprel-convert: <text>".
void PrintNote(std::FILE* stream, const std::string& text);
