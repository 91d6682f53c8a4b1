#pragma once
// One name's turn to claim its file in the batch's FileClaims: taken once, in
// order, by its first claim, and passed when the job ends without one, on
// every way out (an early verdict, an exception), so that no later name waits
// for it in vain.

#include <sys/stat.h>

#include <cstddef>
#include <optional>
#include <string>

#include "FileClaims.h"

class ClaimTurn {
 public:
  ClaimTurn(FileClaims& claims, std::size_t index) : claims_(claims), index_(index) {}
  ~ClaimTurn() {
    if (!passed_) claims_.Pass(index_);
  }
  ClaimTurn(const ClaimTurn&) = delete;
  ClaimTurn& operator=(const ClaimTurn&) = delete;

  // Takes `file` on for `name`, or gives the name it was taken on for
  // already. The first claim waits for the turn; a later one (the name
  // looked up again after another program gave it a new file while its lock
  // was waited for) claims at once, since the turn is not held across that
  // wait.
  std::optional<std::string> Claim(const struct stat& file, const std::string& name) {
    if (passed_) return claims_.Claim(file, name);
    std::optional<std::string> earlier = claims_.ClaimInTurn(index_, file, name);
    passed_ = true;
    return earlier;
  }

 private:
  FileClaims& claims_;
  const std::size_t index_;
  bool passed_ = false;
};
