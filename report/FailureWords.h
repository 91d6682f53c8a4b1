#pragma once
// A failure in words, as both front ends tell it: the verb of its step, the
// file quoted as the shell reads it back (QuotedName), and the reason.

#include <string>

#include "system/Failure.h"

// The failure as one line of words, without the program's name:
//   cannot open 'x.txt': No such file or directory
//   cannot write 'x.txt': the file was replaced by another program
//   cannot open 'a'$'\n''b': No such file or directory
std::string DescribeFailure(const Failure& failure);
// Only the reason's words: "No such file or directory".
std::string DescribeReason(const Failure& failure);
