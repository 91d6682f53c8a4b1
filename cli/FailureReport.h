#pragma once
// How vesprel-convert tells of a file it could not convert, in the words of
// the report module (report/ConversionReport.h) that the window shows too:
// in the two-name form the report text, then one line naming the file and
// the reason, then where the converted text was kept, if it was:
//   Can NOT Open Input File
//   vesprel-convert: cannot open 'x.txt': No such file or directory

#include <cstdio>
#include <string>

#include "report/ConversionReport.h"

// Prints the report text and the lines below it for `failure`.
void PrintFailure(std::FILE* stream, const Failure& failure);
// The lines below the report text alone, for the forms that work on many
// files: the failure's, and the kept copy's when there is one.
void PrintFailureLine(std::FILE* stream, const Failure& failure);

// The one-line note with the program's name: "vesprel-convert: <text>".
void PrintNote(std::FILE* stream, const std::string& text);

// The note on standard error that a conversion of `name` waits for another
// program to release its lock on the file.
void PrintWaitingNote(const std::string& name);
