#pragma once
// Text of about a given size whose every line ends in blanks and LF, so
// that its conversion differs from it on every line.

#include <cstddef>
#include <string>

inline std::string LinesOfText(std::size_t bytes, char letter = 'a') {
  const std::string line = std::string(60, letter) + "   \n";
  std::string text;
  text.reserve(bytes + line.size());
  while (text.size() < bytes) text += line;
  return text;
}
