/*
 * Cuts a script line into tokens in one left-to-right pass and turns unquoted tokens into
 * range-checked numbers. Tokenize owns the index, and the two token readers move it past what they
 * take, so its loop always advances. Failures come back as nullopt, without a reason.
 */
#include "script_tokens.h"

#include <charconv>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Reads a quoted string that starts at line[i] (the opening quote); moves i
// past the closing quote.
std::optional<Token> QuotedToken(std::string_view line, std::size_t& i) {
  Token token{"", true};
  for (++i; i < line.size(); ++i) {
    char c = line[i];
    if (c == '"') {
      ++i;
      return token;
    }
    // A backslash yields the next character as it is: \n gives n, and \" does not end the string.
    if (c == '\\' && i + 1 < line.size()) c = line[++i];
    token.text.push_back(c);
  }
  return std::nullopt;
}

Token WordToken(std::string_view line, std::size_t& i) {
  std::size_t start = i;
  while (i < line.size() && !IsBlank(line[i])) ++i;
  return Token{std::string(line.substr(start, i - start)), false};
}

}  // namespace

std::optional<std::vector<Token>> Tokenize(std::string_view line) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    // Tested only where a token would start, so a#b stays one word.
    if (i == line.size() || line[i] == '#') return tokens;
    if (line[i] == '"') {
      std::optional<Token> quoted = QuotedToken(line, i);
      if (!quoted) return std::nullopt;
      tokens.push_back(*quoted);
    } else {
      tokens.push_back(WordToken(line, i));
    }
  }
}

std::optional<long long> ParseNumber(const Token& token, long long lowest, long long highest) {
  if (token.quoted || token.text.empty()) return std::nullopt;
  std::string_view text = token.text;
  bool negative = text.front() == '-';
  if (negative) text.remove_prefix(1);
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  // from_chars accepts a minus sign itself, so --5 and 0x-5 would otherwise pass.
  if (text.empty() || text.front() == '-') return std::nullopt;
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // The value is not negative before this, so negating cannot overflow; -0x10 gives -16.
  if (negative) value = -value;
  if (value < lowest || value > highest) return std::nullopt;
  return value;
}
