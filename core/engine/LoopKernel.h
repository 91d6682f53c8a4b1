#pragma once
// Which set of loops converts, chosen once per process from the processor:
// the widest it runs, unless VESPREL_LOOP names one (for tests and
// benchmarks). Within a kernel the converter still chooses per block between
// its line loop and its rewrite of whole blocks (LineEndConverter).
//
//   avx512    the rewrite by vector compress (AVX-512 VBMI2, BMI2) and the
//             AVX2 line loop (for long lines)
//   avx2      the AVX2 line loop and the AVX2 rewrite of whole pieces
//   sse2      the SSE2 line loop (every x86-64 processor)
//   portable  the plain C++ line loop (any processor)

#include <optional>
#include <string>
#include <string_view>

// Ordered by width: a processor that runs one runs every narrower one.
enum class LoopKernel { kPortable, kSse2, kAvx2, kAvx512 };

// "avx512", "avx2", "sse2", "portable": the names VESPREL_LOOP takes.
const char* LoopKernelName(LoopKernel kernel);
std::optional<LoopKernel> LoopKernelNamed(std::string_view name);

// True when this processor (and its system) gives the instructions the kernel uses.
bool ProcessorRuns(LoopKernel kernel);
// The widest kernel this processor runs that is not wider than `at_most`.
LoopKernel WidestRunnable(LoopKernel at_most = LoopKernel::kAvx512);

struct LoopKernelChoice {
  LoopKernel kernel = LoopKernel::kPortable;
  std::string problem;   // what went wrong, for standard error; empty when nothing did
  bool refused = false;  // VESPREL_LOOP named no kernel this processor runs correctly
};

// The choice from VESPREL_LOOP's value (`forced`; null or empty when unset),
// the widest kernel the processor runs, and `self_test`, which tries the
// AVX-512 rewrite on a sample before it is used. A name that is unknown or
// wider than `widest` is refused; a failed self-test gives AVX2.
LoopKernelChoice ChooseLoopKernel(const char* forced, LoopKernel widest, bool (*self_test)());

// ChooseLoopKernel for this process, made once; its problem, if any, was
// written once to standard error.
const LoopKernelChoice& ResolvedLoopKernel();
