#pragma once
// The converted copy that vesprel-convert names on standard error when the
// converted text could not take the output's place.

#include <string>

inline constexpr char kKeptPrefix[] = "vesprel-convert: the converted text is kept in ";

// The path that the command's standard error names as the kept copy, or "".
inline std::string KeptCopyIn(const std::string& errors) {
  const std::size_t at = errors.find(kKeptPrefix);
  if (at == std::string::npos) return "";
  const std::size_t start = at + sizeof kKeptPrefix - 1;
  return errors.substr(start, errors.find('\n', start) - start);
}
