// A fault in a resource source file, reported as "file:line: message" (or
// "file: message" for the file as a whole, line 0).
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

class SourceError : public std::runtime_error {
 public:
  SourceError(const std::filesystem::path& file, int line, const std::string& message)
      : std::runtime_error(file.string() + (line > 0 ? ":" + std::to_string(line) : "") + ": " + message) {}
};
