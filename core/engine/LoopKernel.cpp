/*
 * Settles which kernel of conversion loops the process uses: the widest one the processor runs,
 * unless the environment variable VESPREL_LOOP names another. Processor checks feed
 * WidestRunnable, whose answer is the upper bound for ChooseLoopKernel, which weighs the forced
 * name and the self-test. ResolvedLoopKernel ties these together on its first call and keeps the
 * result, so a later change to the variable has no effect.
 */
#include "engine/LoopKernel.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

#include "engine/CompressRewrite.h"

namespace {

constexpr LoopKernel kKernels[] = {LoopKernel::kPortable, LoopKernel::kSse2, LoopKernel::kAvx2, LoopKernel::kAvx512};
// Indexed by the enum's value in LoopKernelName, so the order here must follow the enumerators.
constexpr const char* kNames[] = {"portable", "sse2", "avx2", "avx512"};

const char* ProgramName() {
#if defined(__GLIBC__)
  return program_invocation_short_name;
#else
  return "vesprel";
#endif
}

#if defined(__x86_64__)
bool HasLzcnt() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  // __get_cpuid returns 0 when the processor has no such leaf; the registers are then not looked
  // at and the answer is no.
  return __get_cpuid(0x80000001, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_LZCNT) != 0;
}

// With AVX2 the loops also use the bit instructions that came with it.
bool HasAvx2() {
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
         __builtin_cpu_supports("popcnt") && HasLzcnt();
}

// The processor's bits and the system's saving of the 512-bit registers:
// the compiler's run-time check looks at both.
bool HasAvx512Vbmi2() {
  return HasAvx2() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2");
}
#endif

}  // namespace

const char* LoopKernelName(LoopKernel kernel) { return kNames[static_cast<int>(kernel)]; }

std::optional<LoopKernel> LoopKernelNamed(std::string_view name) {
  for (const LoopKernel kernel : kKernels) {
    if (name == LoopKernelName(kernel)) return kernel;
  }
  return std::nullopt;
}

bool ProcessorRuns(LoopKernel kernel) {
  switch (kernel) {
    case LoopKernel::kPortable:
#if defined(__x86_64__)
    case LoopKernel::kSse2:
#endif
      return true;
#if defined(__x86_64__)
    case LoopKernel::kAvx2: {
      // A static local, so the processor is asked once and later calls reuse the answer.
      static const bool runs = HasAvx2();
      return runs;
    }
    case LoopKernel::kAvx512: {
      static const bool runs = HasAvx512Vbmi2();
      return runs;
    }
#else
    default:
      return false;
#endif
  }
  return false;
}

LoopKernel WidestRunnable(LoopKernel at_most) {
  LoopKernel widest = LoopKernel::kPortable;
  for (const LoopKernel kernel : kKernels) {
    // Relies on the enumerators rising with width, as kKernels does: the last match wins. With
    // at_most kAvx512 on a processor that has AVX2 but not VBMI2, the result is kAvx2.
    if (kernel <= at_most && ProcessorRuns(kernel)) widest = kernel;
  }
  return widest;
}

// The last field of the result is true only when a forced name was turned down; a self-test that
// fails without one still gives a message, but false.
LoopKernelChoice ChooseLoopKernel(const char* forced, LoopKernel widest, bool (*self_test)()) {
  if (forced != nullptr && *forced != '\0') {
    const std::string setting = std::string("VESPREL_LOOP=") + forced;
    const std::optional<LoopKernel> named = LoopKernelNamed(forced);
    if (!named) return {widest, setting + ": no such loop (avx512, avx2, sse2 or portable)", true};
    if (*named > widest) return {widest, setting + ": this processor lacks its instructions", true};
    // Runs only after the width check, since the self-test executes AVX-512 instructions; forcing
    // "avx2" skips it.
    if (*named == LoopKernel::kAvx512 && !self_test()) {
      return {LoopKernel::kAvx2, setting + ": the AVX-512 loop gave wrong bytes in its self-test", true};
    }
    return {*named, "", false};
  }
  if (widest == LoopKernel::kAvx512 && !self_test()) {
    return {LoopKernel::kAvx2, "the AVX-512 loop gave wrong bytes in its self-test: the AVX2 loops convert instead",
            false};
  }
  return {widest, "", false};
}

const LoopKernelChoice& ResolvedLoopKernel() {
  static const LoopKernelChoice choice = [] {
#if defined(__x86_64__)
    const auto self_test = CompressRewritePassesSelfTest;
#else
    // Never called: without x86-64 the widest kernel is kPortable, and a forced "avx512" is turned
    // down as too wide first.
    const auto self_test = [] { return false; };
#endif
    LoopKernelChoice made = ChooseLoopKernel(std::getenv("VESPREL_LOOP"), WidestRunnable(), self_test);
    if (!made.problem.empty()) {
      // Said once, on standard error; should that fail, there is nowhere else to say it.
      static_cast<void>(std::fprintf(stderr, "%s: %s\n", ProgramName(), made.problem.c_str()));
    }
    return made;
  }();
  return choice;
}
