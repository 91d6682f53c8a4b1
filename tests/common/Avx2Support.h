#pragma once
// Tests of the AVX2 loops run only where the processor has them; elsewhere
// they are skipped with this reason, so the skip shows in the test output.

#include "engine/LoopKernel.h"

inline bool ProcessorRunsAvx2Loops() { return ProcessorRuns(LoopKernel::kAvx2); }

inline constexpr const char* kWithoutAvx2 =
    "this processor lacks AVX2 (or BMI1, BMI2, LZCNT, POPCNT, which the AVX2 loops use too)";
