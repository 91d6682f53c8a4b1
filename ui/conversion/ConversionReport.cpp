#include "conversion/ConversionReport.h"

#include "engine/ConversionReports.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

std::string AbsolutePath(const std::string& name) {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(name, error);
  return error ? name : path.string();
}

// The failure in words, with the whole path of the file it is about, so
// that it says which folder the program tried; a field left empty names no
// file, so what is missing is said instead.
std::string FailureInWords(const Failure& failure) {
  if (failure.file.empty() && failure.step == Step::kOpen) return "No input file was named";
  if (failure.file.empty() && failure.step == Step::kCreate) return "No output file was named";
  Failure whole = failure;
  whole.file = AbsolutePath(failure.file);
  return DescribeFailure(whole);
}

}  // namespace

std::string FailureReport(std::int32_t result, const Failure& failure, const std::string& keptCopy) {
  std::string text = std::string(FailureReportText(result)) + "\n\n" + FailureInWords(failure);
  if (!keptCopy.empty()) text += "\n\nThe converted text is kept in " + AbsolutePath(keptCopy);
  return text;
}

std::string SuccessReport(std::int32_t lines, const std::string& output) {
  char line[80];
  std::snprintf(line, sizeof line, kReportLinesProcessedFormat, static_cast<long>(lines));
  return std::string(line) + "\n\n" + AbsolutePath(output);
}
