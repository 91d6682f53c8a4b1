/*
 * Feeds a string to the converter block by block and collects what it writes in a growing string.
 * Each block is copied into the converter's own buffer before it is converted, and Finish must
 * follow the last block before the output and line count are read.
 */
#pragma once
// Runs the block converter over a byte string held in memory, in blocks of a
// chosen size, so that tests can put block boundaries anywhere.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "ByteSink.h"
#include "LineEndConverter.h"

class StringSink final : public ByteSink {
 public:
  // Growing the string may move it, so a pointer from an earlier call is no longer valid. Reserved
  // bytes count as output only once committed.
  char* Reserve(std::size_t size) override {
    bytes_.resize(used_ + size);
    return bytes_.data() + used_;
  }
  void Commit(std::size_t size) override { used_ += size; }
  std::size_t Capacity() const override { return std::size_t{1} << 30; }
  bool Failed() const override { return false; }
  std::string Bytes() const { return bytes_.substr(0, used_); }

 private:
  std::string bytes_;
  std::size_t used_ = 0;
};

struct InMemoryResult {
  std::string output;
  std::int64_t line_count = 0;
};

inline InMemoryResult ConvertInBlocks(std::string_view input, std::size_t block_size,
                                      std::size_t carry_memory = LineEndConverter::kDefaultCarryMemory) {
  LineEndConverter converter(block_size, carry_memory);
  StringSink sink;
  for (std::size_t done = 0; done < input.size();) {
    // The last block may be short: 10 bytes in blocks of 4 go in as 4, 4 and 2.
    const std::size_t size = std::min(block_size, input.size() - done);
    std::memcpy(converter.Block(), input.data() + done, size);
    converter.ConvertBlock(size, sink);
    done += size;
  }
  converter.Finish(sink);
  return {sink.Bytes(), converter.LineCount()};
}
