/*
 * Both functions forward straight to the core and hand its result back unchanged, failures
 * included.
 */
#include "SafeReplacement.h"

#include <utility>

#include "output/FileConversion.h"

FdResult OpenInputForConversion(const char* input_name) { return OpenInputFile(input_name); }

ConversionOutcome ConvertIntoFileSafely(UniqueFd input, const char* opened_as, const char* output_name,
                                        const ConversionOptions& options) {
  // Moved, so that the core can close the input before the replacement; `opened_as` goes last
  // here, not second.
  return ConvertIntoNamedFile(std::move(input), output_name, options, opened_as);
}
