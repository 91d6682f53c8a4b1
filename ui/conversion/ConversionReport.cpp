#include "conversion/ConversionReport.h"

#include "report/ConversionReport.h"

#include <filesystem>
#include <system_error>

namespace {

// The failure's line as vesprel-convert prints it; a field left empty names
// no file, so what is missing is said instead.
std::string FailureInWords(const Failure& failure, const FailureTelling& telling) {
  if (failure.file.empty() && failure.step == Step::kOpen) return "No input file was named";
  if (failure.file.empty() && failure.step == Step::kCreate) return "No output file was named";
  return telling.line;
}

// A sentence of its own in the box.
std::string Capitalised(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

std::string AbsolutePath(const std::string& name) {
  // With an error_code, a failed lookup of the current directory is reported here instead of
  // thrown, and the name is shown as given. In /tmp, "out.txt" becomes "/tmp/out.txt".
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(name, error);
  return error ? name : path.string();
}

// The names with their whole paths, so that the box says which folder the
// program tried.
Failure WithWholePaths(Failure failure) {
  if (!failure.file.empty()) failure.file = AbsolutePath(failure.file);
  if (!failure.kept_copy.empty()) failure.kept_copy = AbsolutePath(failure.kept_copy);
  return failure;
}

}  // namespace

std::string FailureReport(const Failure& named) {
  const Failure failure = WithWholePaths(named);
  const FailureTelling telling = TellFailure(failure);
  std::string text = std::string(telling.report) + "\n\n" + FailureInWords(failure, telling);
  if (!telling.kept_copy.empty()) text += "\n\n" + Capitalised(telling.kept_copy);
  return text;
}

std::string SuccessReport(std::int32_t lines, const std::string& output) {
  return LinesProcessed(lines) + "\n\n" + AbsolutePath(output);
}
