/*
 * Hands opening and converting to the core and returns its outcome together with the name of a
 * kept copy.
 */
#include "SafeReplacement.h"

#include <utility>

#include "output/FileConversion.h"

FdResult OpenInputForConversion(const char* input_name) { return OpenInputFile(input_name); }

ReplacementOutcome ConvertIntoFileSafely(UniqueFd input, const std::string& input_shown, const char* opened_as,
                                         const char* output_name, const ConversionOptions& options) {
  ReplacementOutcome result;
  result.outcome = ConvertIntoNamedFile(std::move(input), output_name, options, &result.kept_copy, opened_as);
  // Only a read failure is renamed; for other failures the file stays as the core reported it.
  if (result.outcome.status == ConversionStatus::CannotReadInput) result.outcome.failure.file = input_shown;
  return result;
}

