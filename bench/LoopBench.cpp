// Times each loop kernel in memory against memcpy on the same buffers, two
// ways: in 1 MiB blocks as the converter gets them from a file, and the whole
// input as one block (see BenchBlocks and BenchWhole), in interleaved rounds
// in a rotating order. Prints per input and loop the
// median and min-max GB/s and of the per-round ratio to memcpy. Times are
// the thread's processor time: the machines this runs on are shared, and
// wall time there mostly measured the other work.
//
// Usage: vesprel-loop-bench ROUNDS FILE...   (bench/loops runs it)

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/ByteSink.h"
#include "engine/LineEndConverter.h"
#include "engine/LoopKernel.h"

namespace {

using Algorithm = LineEndConverter::Algorithm;

// Hands out the same buffer for every block and keeps nothing.
class DiscardingSink final : public ByteSink {
 public:
  explicit DiscardingSink(std::size_t capacity) : bytes_(capacity, '\0') {}
  char* Reserve(std::size_t) override { return bytes_.data(); }
  void Commit(std::size_t) override {}
  std::size_t Capacity() const override { return bytes_.size(); }
  bool Failed() const override { return false; }
  char* Data() { return bytes_.data(); }

 private:
  std::vector<char> bytes_;
};

struct Contender {
  std::string name;
  LoopKernel kernel;
  Algorithm algorithm;
  bool is_memcpy;
  std::vector<double> seconds;
};

std::vector<Contender> Contenders() {
  std::vector<Contender> contenders = {{"memcpy", LoopKernel::kPortable, Algorithm::kChosen, true, {}}};
  const auto add = [&](LoopKernel kernel, Algorithm algorithm, const char* what) {
    if (ProcessorRuns(kernel)) {
      contenders.push_back({std::string(LoopKernelName(kernel)) + " " + what, kernel, algorithm, false, {}});
    }
  };
  add(LoopKernel::kAvx512, Algorithm::kChosen, "(chosen)");
  add(LoopKernel::kAvx512, Algorithm::kRewrite, "compress rewrite");
  add(LoopKernel::kAvx2, Algorithm::kChosen, "(chosen)");
  add(LoopKernel::kAvx2, Algorithm::kLineLoop, "line loop");
  add(LoopKernel::kAvx2, Algorithm::kRewrite, "piece rewrite");
  add(LoopKernel::kSse2, Algorithm::kLineLoop, "line loop");
  add(LoopKernel::kPortable, Algorithm::kLineLoop, "line loop");
  return contenders;
}

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void Report(const std::vector<Contender>& contenders, std::size_t bytes, int rounds) {
  const std::vector<double>& copy = contenders[0].seconds;
  for (const Contender& contender : contenders) {
    std::vector<double> speeds, ratios;
    for (int round = 0; round < rounds; ++round) {
      speeds.push_back(static_cast<double>(bytes) / contender.seconds[round] / 1e9);
      ratios.push_back(copy[round] / contender.seconds[round]);
    }
    std::printf("  %-26s %6.2f GB/s (%5.2f-%5.2f)   x memcpy %.2f (%.2f-%.2f)\n", contender.name.c_str(),
                Median(speeds), *std::min_element(speeds.begin(), speeds.end()),
                *std::max_element(speeds.begin(), speeds.end()), Median(ratios),
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
  }
}

// One contender's converter (none for memcpy: its block is a buffer of the
// same size) and where its output goes.
struct Lane {
  explicit Lane(const Contender& contender, std::size_t block_size)
      : converter(block_size), sink(converter.MaxOutputPerBlock()) {
    if (!contender.is_memcpy) converter.UseKernel(contender.kernel, contender.algorithm);
  }
  double Run(const Contender& contender, std::size_t size) {
    const double start = ThreadSeconds();
    if (contender.is_memcpy) {
      std::memcpy(sink.Data(), converter.Block(), size);
    } else {
      (void)converter.ConvertBlock(size, sink);
    }
    return ThreadSeconds() - start;
  }
  LineEndConverter converter;
  DiscardingSink sink;
};

// The input as the converter gets it from a file: in blocks of 1 MiB, each
// just read into the block (copied there, not timed), converted into the
// same output buffer again and again (the writer thread's buffer); memcpy
// copies each block from a buffer just filled the same way.
void BenchBlocks(const std::string& input, int rounds) {
  std::vector<Contender> contenders = Contenders();
  std::vector<std::unique_ptr<Lane>> lanes;
  for (const Contender& contender : contenders) {
    lanes.push_back(std::make_unique<Lane>(contender, LineEndConverter::kDefaultBlockSize));
  }
  const std::size_t block = LineEndConverter::kDefaultBlockSize;
  for (int round = -1; round < rounds; ++round) {  // round -1 warms up
    std::vector<double> seconds(contenders.size(), 0.0);
    for (std::size_t at = 0, n = 0; at < input.size(); at += block, ++n) {
      const std::size_t size = std::min(block, input.size() - at);
      for (std::size_t i = 0; i < contenders.size(); ++i) {
        const std::size_t which = (i + n + static_cast<std::size_t>(round + 1)) % contenders.size();
        std::memcpy(lanes[which]->converter.Block(), input.data() + at, size);
        seconds[which] += lanes[which]->Run(contenders[which], size);
      }
    }
    for (std::size_t i = 0; round >= 0 && i < contenders.size(); ++i) contenders[i].seconds.push_back(seconds[i]);
  }
  std::printf("  in 1 MiB blocks, each just read:\n");
  Report(contenders, input.size(), rounds);
}

// The whole input as one block, from memory (larger than the caches), into
// one output buffer: a kernel's speed where memory is the limit. memcpy's
// large copies skip the cache when they write (glibc uses non-temporal
// stores at this size); the loops' stores read each line of the output first.
void BenchWhole(const std::string& input, int rounds) {
  std::vector<Contender> contenders = Contenders();
  Lane lane(contenders[1], input.size());
  std::memcpy(lane.converter.Block(), input.data(), input.size());
  const auto run = [&](const Contender& contender) {
    if (!contender.is_memcpy) lane.converter.UseKernel(contender.kernel, contender.algorithm);
    return lane.Run(contender, input.size());
  };
  for (const Contender& contender : contenders) run(contender);  // faults the pages in, warms up
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t i = 0; i < contenders.size(); ++i) {
      Contender& contender = contenders[(i + static_cast<std::size_t>(round)) % contenders.size()];
      contender.seconds.push_back(run(contender));
    }
  }
  std::printf("  the whole input as one block, from memory:\n");
  Report(contenders, input.size(), rounds);
}

void Bench(const char* path, int rounds) {
  std::ifstream file(path, std::ios::binary);
  const std::string input((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (input.empty()) {
    std::fprintf(stderr, "vesprel-loop-bench: %s: empty or unreadable\n", path);
    std::exit(1);
  }
  std::printf("%s (%zu MiB):\n", path, input.size() >> 20);
  BenchBlocks(input, rounds);
  BenchWhole(input, rounds);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || std::atoi(argv[1]) < 1) {
    std::fputs("Usage: vesprel-loop-bench ROUNDS FILE...\n", stderr);
    return 64;
  }
  std::printf("this processor converts with: %s\n", LoopKernelName(ResolvedLoopKernel().kernel));
  for (int i = 2; i < argc; ++i) Bench(argv[i], std::atoi(argv[1]));
  return 0;
}
