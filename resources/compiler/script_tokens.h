// Splitting a line of the resource script into words and quoted strings.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Token {
  std::string text;     // without the quotes, escapes resolved
  bool quoted = false;
};

// Words are separated by blanks; "a quoted string" may hold blanks, \" and \\;
// a # outside quotes starts a comment that runs to the end of the line.
// nullopt when a quoted string is not closed.
std::optional<std::vector<Token>> Tokenize(std::string_view line);

// A whole number in decimal (optionally negative) or 0x-hexadecimal, within
// [lowest, highest]; nullopt otherwise.
std::optional<long long> ParseNumber(const Token& token, long long lowest, long long highest);
