/*
 * Builds the closing line from the counts: the changed files come first, even when there are none,
 * then the other ways in a fixed order, leaving out those at zero.
 */
#include "BatchSummary.h"

std::string WithThousands(std::size_t number) {
  std::string digits = std::to_string(number);
  // Goes from right to left, so an insertion never shifts the places still to come: 1234567
  // becomes 1234,567 and then 1,234,567.
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

std::string BatchSummary::Text(bool check) const {
  const auto count = [&](Way way) { return counts_[static_cast<std::size_t>(way)]; };
  const std::size_t changed = count(Way::kChanged);
  std::string text = WithThousands(changed) + (changed == 1 ? " file" : " files") +
                     (check ? " would be changed" : " converted");
  // A null words_for_one means that words reads right for one file too.
  const struct {
    Way way;
    const char* words;
    const char* words_for_one;
  } others[] = {{Way::kInForm, " already in form", nullptr},
                {Way::kSkippedBinary, " skipped as binary", nullptr},
                {Way::kSkippedSpecial, " skipped as not regular", nullptr},
                {Way::kSkippedSymbolicLink, " skipped as symbolic links", " skipped as a symbolic link"},
                {Way::kSameFile, " skipped as named before", nullptr},
                {Way::kFailed, " failed", nullptr}};
  for (const auto& other : others) {
    const std::size_t number = count(other.way);
    if (number == 0) continue;
    text += ", " + WithThousands(number) + (number == 1 && other.words_for_one ? other.words_for_one : other.words);
  }
  return text;
}
