#include "FileClaims.h"

std::optional<std::string> FileClaims::ClaimInTurn(std::size_t index, const struct stat& file,
                                                   const std::string& name) {
  std::unique_lock lock(mutex_);
  turn_passed_.wait(lock, [&] { return next_turn_ == index; });
  // Should the claim find no memory, the turn is still open: ClaimTurn passes it.
  std::optional<std::string> earlier = ClaimLocked(file, name);
  PassLocked(index);
  return earlier;
}

std::optional<std::string> FileClaims::Claim(const struct stat& file, const std::string& name) {
  const std::lock_guard lock(mutex_);
  return ClaimLocked(file, name);
}

void FileClaims::Pass(std::size_t index) {
  const std::lock_guard lock(mutex_);
  PassLocked(index);
}

std::optional<std::string> FileClaims::ClaimLocked(const struct stat& file, const std::string& name) {
  const auto [claimed, taken] = names_.try_emplace({file.st_dev, file.st_ino}, name);
  if (taken) return std::nullopt;
  return claimed->second;
}

// Later indices may have passed already, out of order: the next turn is the
// lowest that has not.
void FileClaims::PassLocked(std::size_t index) {
  passed_[index] = true;
  if (index != next_turn_) return;
  while (next_turn_ < passed_.size() && passed_[next_turn_]) ++next_turn_;
  turn_passed_.notify_all();
}
