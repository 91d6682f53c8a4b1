#pragma once
// One name's turn to claim its file in the batch's FileClaims: published once,
// by its first claim, and passed when the job ends without one, on every way
// out (an early verdict, an exception), so that no later name's claim waits
// for it in vain.

#include <sys/stat.h>

#include <cstddef>
#include <optional>

#include "FileClaims.h"

class ClaimTurn {
 public:
  ClaimTurn(FileClaims& claims, std::size_t index) : claims_(claims), index_(index) {}
  ~ClaimTurn() {
    if (!claimed_) claims_.Pass(index_);
  }
  ClaimTurn(const ClaimTurn&) = delete;
  ClaimTurn& operator=(const ClaimTurn&) = delete;
  ClaimTurn(ClaimTurn&& other) noexcept
      : claims_(other.claims_), index_(other.index_), claimed_(other.claimed_), again_(other.again_) {
    other.claimed_ = true;
  }

  // A turn for a name whose claim was decided before (a file done again on
  // its own, after a full disk): its claims are made at once.
  static ClaimTurn Decided(FileClaims& claims, std::size_t index) {
    ClaimTurn turn(claims, index);
    turn.claimed_ = true;
    turn.again_ = std::optional<std::size_t>();
    return turn;
  }

  // Takes `file` on for this name. The first claim is published in turn and
  // decided later (Outcome). A later one (the name looked up again after
  // another program gave it a new file while its lock was waited for)
  // claims at once, out of turn, and its answer is the outcome.
  void Claim(const struct stat& file) {
    if (!claimed_) {
      claims_.Publish(index_, file);
      claimed_ = true;
    } else {
      again_ = claims_.Claim(index_, file);
    }
  }
  // Whether an earlier name has the file claimed: the index of that name,
  // or nothing when the file is this name's. Waits for the decision.
  std::optional<std::size_t> Outcome() { return again_ ? *again_ : claims_.Outcome(index_); }

  bool claimed() const { return claimed_; }

  // This name's converted copy will take the file's place (see FileClaims).
  void ClaimCopy(const struct stat& copy) { claims_.ClaimCopy(index_, copy); }

 private:
  FileClaims& claims_;
  const std::size_t index_;
  bool claimed_ = false;
  // Decided out of turn: the answer of the last claim made at once.
  std::optional<std::optional<std::size_t>> again_;
};
