#pragma once
// How vesprel-convert tells of a file it could not convert: the report text
// the window shows, then one line naming the file and the reason, as
//   Can NOT Open Input File
//   vesprel-convert: cannot open 'x.txt': No such file or directory

#include <cstdio>
#include <string>

#include "engine/ConversionResult.h"

// Prints both lines for the failing `status`; `failure` names the file and
// the reason (DescribeFailure).
void PrintFailure(std::FILE* stream, ConversionStatus status, const Failure& failure);

// The one-line note with the program's name: "vesprel-convert: <text>".
void PrintNote(std::FILE* stream, const std::string& text);

// The exit status for a conversion that ended with `status`: 0 when
// converted, 1 .. 4 for CannotOpenInput .. CannotWriteOutput.
int ExitStatusFor(ConversionStatus status);
