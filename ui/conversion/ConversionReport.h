#pragma once
// The texts of the boxes that tell the user how a conversion ended: the
// report line, and below it the file and why it failed, or where the
// converted text now is, in the words vesprel-convert prints too
// (report/ConversionReport.h).

#include "system/Failure.h"

#include <cstdint>
#include <string>

// The report line for a failure, then, after a blank line, the failure in
// words as vesprel-convert tells it, with the file's whole path ("cannot
// open '/home/ann/in.txt': No such file or directory"), or what was missing
// when a field was empty; then where the converted text was kept when it
// could not take the output's place, also by its whole path.
std::string FailureReport(const Failure& failure);

// "Total Lines Processed = N", then, after a blank line, the output's path,
// absolute so that it says which folder it is in.
std::string SuccessReport(std::int32_t lines, const std::string& output);
