#pragma once
// Runs the block converter over a byte string held in memory, in blocks of a
// chosen size, so that tests can put block boundaries anywhere. Long blank
// runs go to a spill file, or, with `reread`, are read again from a copy of
// the input in an anonymous memory file. `loop` picks a kernel and its
// algorithm, and
// `stretch_size` how much of a block each of its passes covers.

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/ByteSink.h"
#include "system/FdIo.h"
#include "engine/LineEndConverter.h"

class StringSink final : public ByteSink {
 public:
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

// A kernel and the algorithm it is held to (narrowed by the converter to
// what this processor runs).
struct LoopUnderTest {
  LoopKernel kernel = LoopKernel::kAvx512;
  LineEndConverter::Algorithm algorithm = LineEndConverter::Algorithm::kChosen;
};

// Every kernel with its per-block choice, each rewrite alone, the AVX2 line
// loop alone, and the line loops kept for other processors. (Without AVX-512
// the avx512 kernel narrows to avx2: CompressRewriteTest checks the rewrite
// by vector compress through its emulation on any processor.)
inline constexpr LoopUnderTest kLoopsUnderTest[] = {
    {LoopKernel::kAvx512, LineEndConverter::Algorithm::kChosen},
    {LoopKernel::kAvx512, LineEndConverter::Algorithm::kRewrite},
    {LoopKernel::kAvx2, LineEndConverter::Algorithm::kRewrite},
    {LoopKernel::kAvx2, LineEndConverter::Algorithm::kLineLoop},
    {LoopKernel::kSse2, LineEndConverter::Algorithm::kChosen},
    {LoopKernel::kPortable, LineEndConverter::Algorithm::kChosen},
};

inline std::string NameOf(const LoopUnderTest& loop) {
  constexpr const char* kAlgorithms[] = {"chosen per block", "line loop", "rewrite"};
  return std::string(LoopKernelName(loop.kernel)) + ", " + kAlgorithms[static_cast<int>(loop.algorithm)];
}

// Gives `input` to the converter in blocks of `block_size` bytes (its block
// size or less) until all is given or a block fails; the converter is not
// finished. The converter is the byte-wise one or the one for units.
template <typename Converter>
ConversionStatus FeedBlocks(Converter& converter, std::string_view input, std::size_t block_size, ByteSink& sink) {
  ConversionStatus status = ConversionStatus::Converted;
  for (std::size_t done = 0; done < input.size() && status == ConversionStatus::Converted;) {
    const std::size_t size = std::min(block_size, input.size() - done);
    std::memcpy(converter.Block(), input.data() + done, size);
    status = converter.ConvertBlock(size, sink);
    done += size;
  }
  return status;
}

struct InMemoryResult {
  std::string output;
  std::int64_t line_count = 0;
  ConversionStatus status = ConversionStatus::Converted;
};

inline InMemoryResult ConvertInBlocks(std::string_view input, std::size_t block_size,
                                      std::size_t carry_memory = LineEndConverter::kDefaultCarryMemory,
                                      bool reread = false,
                                      LoopUnderTest loop = {},
                                      std::size_t stretch_size = LineEndConverter::kDefaultStretchSize) {
  LineEndConverter converter(block_size, carry_memory, stretch_size);
  converter.UseKernel(loop.kernel, loop.algorithm);
  UniqueFd copy;
  if (reread) {
    copy = UniqueFd(::memfd_create("input", MFD_CLOEXEC));
    if (!WriteAll(copy.get(), input.data(), input.size())) return {"", 0, ConversionStatus::CannotOpenInput};
    converter.RereadFrom(copy.get(), 0);
  }
  StringSink sink;
  ConversionStatus status = FeedBlocks(converter, input, block_size, sink);
  if (status == ConversionStatus::Converted) status = converter.Finish(sink);
  return {sink.Bytes(), converter.LineCount(), status};
}
