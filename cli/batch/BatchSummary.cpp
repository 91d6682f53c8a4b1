#include "BatchSummary.h"

std::string WithThousands(std::size_t number) {
  std::string digits = std::to_string(number);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

std::string BatchSummary::Text(bool check) const {
  const auto count = [&](Way way) { return counts_[static_cast<std::size_t>(way)]; };
  const std::size_t changed = count(Way::kChanged);
  std::string text = WithThousands(changed) + (changed == 1 ? " file" : " files") +
                     (check ? " would be changed" : " converted");
  const struct {
    Way way;
    const char* words;
  } others[] = {{Way::kInForm, " already in form"},
                {Way::kSkippedBinary, " skipped as binary"},
                {Way::kSkippedSpecial, " skipped as not regular"},
                {Way::kFailed, " failed"}};
  for (const auto& other : others) {
    if (count(other.way) != 0) text += ", " + WithThousands(count(other.way)) + other.words;
  }
  return text;
}
