// Times each loop kernel in memory against memcpy on the same buffers: the
// input (a file read once into the converter's block) is converted into one
// output buffer, and memcpy copies the same input into the same output, in
// interleaved rounds in a rotating order. Prints per input and loop the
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

void Bench(const char* path, int rounds) {
  std::ifstream file(path, std::ios::binary);
  const std::string input((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (input.empty()) {
    std::fprintf(stderr, "vesprel-loop-bench: %s: empty or unreadable\n", path);
    std::exit(1);
  }
  LineEndConverter converter(input.size());
  std::memcpy(converter.Block(), input.data(), input.size());
  DiscardingSink sink(converter.MaxOutputPerBlock());
  std::vector<Contender> contenders = Contenders();
  const auto run = [&](const Contender& contender) {
    const double start = ThreadSeconds();
    if (contender.is_memcpy) {
      std::memcpy(sink.Data(), converter.Block(), input.size());
    } else {
      converter.UseKernel(contender.kernel, contender.algorithm);
      (void)converter.ConvertBlock(input.size(), sink);
    }
    return ThreadSeconds() - start;
  };
  for (const Contender& contender : contenders) run(contender);  // faults the pages in, warms up
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t i = 0; i < contenders.size(); ++i) {
      Contender& contender = contenders[(i + static_cast<std::size_t>(round)) % contenders.size()];
      contender.seconds.push_back(run(contender));
    }
  }
  std::printf("%s (%zu MiB):\n", path, input.size() >> 20);
  const std::vector<double>& copy = contenders[0].seconds;
  for (const Contender& contender : contenders) {
    std::vector<double> speeds, ratios;
    for (int round = 0; round < rounds; ++round) {
      speeds.push_back(static_cast<double>(input.size()) / contender.seconds[round] / 1e9);
      ratios.push_back(copy[round] / contender.seconds[round]);
    }
    std::printf("  %-26s %6.2f GB/s (%5.2f-%5.2f)   x memcpy %.2f (%.2f-%.2f)\n", contender.name.c_str(),
                Median(speeds), *std::min_element(speeds.begin(), speeds.end()),
                *std::max_element(speeds.begin(), speeds.end()), Median(ratios),
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
  }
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
