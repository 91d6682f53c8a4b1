#include "SafeReplacement.h"

#include <utility>

#include "output/FileConversion.h"

FdResult OpenInputForConversion(const char* input_name) { return OpenInputFile(input_name); }

ReplacementOutcome ConvertIntoFileSafely(UniqueFd input, const std::string& input_name, const char* output_name) {
  ReplacementOutcome result;
  result.outcome = ConvertIntoNamedFile(std::move(input), output_name, {}, &result.kept_copy);
  if (result.outcome.status == ConversionStatus::CannotReadInput) result.outcome.failure.file = input_name;
  return result;
}
