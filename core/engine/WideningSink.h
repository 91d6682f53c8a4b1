#pragma once
// A sink in front of another that writes each byte it is given as one unit
// of the text's form: 20 becomes 20 00 in 16-bit little-endian text, 00 00
// 00 20 in 32-bit big-endian. The unit converter keeps a run of blank units
// as one byte each (they are all below 0x100), so that the run's carry holds
// and spills a half or a quarter of the bytes; this gives them back in units.

#include <cstddef>

#include "engine/ByteOrderMark.h"
#include "engine/ByteSink.h"

class WideningSink final : public ByteSink {
 public:
  WideningSink(ByteSink& out, UnitForm form) : out_(out), form_(form) {}

  char* Reserve(std::size_t) override { return narrow_; }
  void Commit(std::size_t size) override;
  std::size_t Capacity() const override;
  bool Failed() const override { return out_.Failed(); }

 private:
  static constexpr std::size_t kNarrowSize = 4096;

  ByteSink& out_;
  UnitForm form_;
  char narrow_[kNarrowSize];
};
