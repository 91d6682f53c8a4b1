// A fault in a resource source file, reported as "file:line: message".
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

class SourceError : public std::runtime_error {
 public:
  SourceError(const std::filesystem::path& file, int line, const std::string& message)
      : std::runtime_error(file.string() + ":" + std::to_string(line) + ": " + message) {}
};
