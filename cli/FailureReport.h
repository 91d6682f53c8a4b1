#pragma once
// How vesprel-convert tells of a file it could not convert: one line naming
// the file and the reason, after the report text the window shows in the
// two-name form, as
//   Can NOT Open Input File
//   vesprel-convert: cannot open 'x.txt': No such file or directory
// The name is quoted as the shell reads it back, control characters escaped
// (QuotedName).

#include <cstdio>
#include <string>

#include "engine/ConversionResult.h"

// Prints both lines for the failing `status`; `failure` names the file and
// the reason.
void PrintFailure(std::FILE* stream, ConversionStatus status, const Failure& failure);
// The second line alone, for the forms that work on many files.
void PrintFailureLine(std::FILE* stream, const Failure& failure);

// The one-line note with the program's name: "vesprel-convert: <text>".
void PrintNote(std::FILE* stream, const std::string& text);

// The note on standard error that a conversion of `name` waits for another
// program to release its lock on the file.
void PrintWaitingNote(const std::string& name);

// The two-name form's exit status for a conversion that ended with `status`:
// 0, or 1 .. 4 for the four failures.
int ExitStatusFor(ConversionStatus status);
