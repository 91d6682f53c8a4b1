// The 32-bit result code of a conversion.

#include <gtest/gtest.h>

#include "engine/ConversionResult.h"

namespace {

TEST(ConversionOutcome, ResultKeepsFailuresApartFromHugeCounts) {
  EXPECT_EQ((ConversionOutcome::Failed(ConversionStatus::CannotOpenInput, Failure{}, 5).Result()), -1);
  EXPECT_EQ((ConversionOutcome::Failed(ConversionStatus::CannotReadInput, Failure{}, 5).Result()), -3);
  EXPECT_EQ((ConversionOutcome::Converted(7).Result()), 7);
  // More lines than 32 bits hold: the largest count, never a negative code.
  EXPECT_EQ((ConversionOutcome::Converted(std::int64_t{1} << 32).Result()), 2147483647);
}

}  // namespace
