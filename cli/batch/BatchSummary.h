#pragma once
// The line that ends a run of vesprel-convert -i or --check on standard
// error: how many files went which way, as in
//   3 files converted, 2,604 already in form, 844 skipped as binary

#include <cstddef>
#include <string>

class BatchSummary {
 public:
  enum class Way { kChanged, kInForm, kSkippedBinary, kSkippedSpecial, kSkippedSymbolicLink, kSameFile, kFailed };

  void Count(Way way) { ++counts_[static_cast<std::size_t>(way)]; }
  // `check`: the files changed are the ones that "would be changed".
  [[nodiscard]] std::string Text(bool check) const;

 private:
  std::size_t counts_[7] = {};
};

// 2604 as "2,604".
[[nodiscard]] std::string WithThousands(std::size_t number);
