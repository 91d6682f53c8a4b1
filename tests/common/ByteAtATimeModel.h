#pragma once
// The conversion rules written as plainly as possible, one byte at a time: the
// reference that the block converter is checked against.

#include <cstdint>
#include <string>
#include <string_view>

struct ModelResult {
  std::string output;
  std::int64_t line_count = 0;
};

inline bool ModelIsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

inline ModelResult ConvertByteAtATime(std::string_view input) {
  ModelResult result;
  std::size_t i = 0;
  while (i < input.size()) {
    std::string line;
    while (i < input.size() && input[i] != '\r' && input[i] != '\n') line += input[i++];
    if (i < input.size() && input[i] == '\r') ++i;
    if (i < input.size() && input[i] == '\n') ++i;
    while (!line.empty() && ModelIsBlank(line.back())) line.pop_back();
    result.output += line;
    result.output += "\r\n";
    ++result.line_count;
  }
  return result;
}
