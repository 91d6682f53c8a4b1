#include "FileClaims.h"

#include <sched.h>

namespace {

// About as long as a few opens of a small file take: an outcome that comes
// sooner costs no sleep and no wake-up.
constexpr int kLooksBeforeSleep = 64;

}  // namespace

void FileClaims::Publish(std::size_t index, const struct stat& file) {
  Slot& slot = slots_[index];
  slot.file = FileId::Of(file);
  slot.state.store(kPublished);
  DecideInOrder();
}

void FileClaims::Pass(std::size_t index) {
  slots_[index].state.store(kPassed);
  DecideInOrder();
}

// One thread at a time decides; a claim published while it does finds it
// deciding and leaves the claim to it, so it looks once more after it has
// stopped (every access here is sequentially consistent, so that look sees
// any claim whose thread found it deciding).
void FileClaims::DecideInOrder() {
  for (;;) {
    if (deciding_.exchange(true)) return;
    const bool decided = DecidePublished();
    deciding_.store(false);
    const std::size_t next = next_turn_.load();
    if (!decided || next >= count_ || slots_[next].state.load() == kEmpty) return;
  }
}

// Decides the claims from the next turn on, up to the first name that has
// not claimed or passed yet. False when it found no memory (the claims then
// stay open; a later call tries again).
bool FileClaims::DecidePublished() {
  std::size_t turn = next_turn_.load();
  try {
    const std::lock_guard lock(files_mutex_);
    for (; turn < count_; ++turn) {
      Slot& slot = slots_[turn];
      const int state = slot.state.load();
      if (state == kEmpty) break;
      if (state != kPublished) continue;
      if (const std::optional<std::size_t> earlier = ClaimLocked(turn, slot.file)) {
        slot.earlier = *earlier;
        slot.state.store(kDecidedEarlier);
      } else {
        slot.state.store(kDecidedFree);
      }
      slot.state.notify_all();
    }
  } catch (const std::bad_alloc&) {
    next_turn_.store(turn);
    return false;
  }
  next_turn_.store(turn);
  return true;
}

std::optional<std::size_t> FileClaims::Outcome(std::size_t index) {
  Slot& slot = slots_[index];
  int state = slot.state.load();
  for (int look = 0; look < kLooksBeforeSleep && state < kDecidedFree; ++look) {
    ::sched_yield();
    state = slot.state.load();
  }
  while (state < kDecidedFree) {
    // A claim left open for want of memory is decided here, by the one that waits.
    DecideInOrder();
    slot.state.wait(state);
    state = slot.state.load();
  }
  if (state == kDecidedEarlier) return slot.earlier;
  return std::nullopt;
}

std::optional<std::size_t> FileClaims::Claim(std::size_t index, const struct stat& file) {
  const std::lock_guard lock(files_mutex_);
  return ClaimLocked(index, FileId::Of(file));
}

void FileClaims::ClaimCopy(std::size_t index, const struct stat& copy) {
  const std::lock_guard lock(files_mutex_);
  files_.insert_or_assign(FileId::Of(copy), index);
}

std::optional<std::size_t> FileClaims::ClaimLocked(std::size_t index, FileId file) {
  const auto [claimed, taken] = files_.try_emplace(file, index);
  if (taken || claimed->second == index) return std::nullopt;
  return claimed->second;
}
