#pragma once
// The line-end conversion of a whole block by vector compress, for processors
// with AVX-512 VBMI2 (vpcompressb) and BMI2 (pdep, pext): each 64-byte chunk
// is classified once, its trailing blanks found by mask arithmetic, and its
// output made by at most two compresses, with no step per line or per run.
// It does what RewritePieces (PieceRewrite.h) does, under the same contract;
// LineEndConverter chooses it over that one where the processor has it.
// The loop itself is in CompressRewriteLoop.h.

#include <cstddef>

#include "engine/PieceRewrite.h"

#if defined(__x86_64__)
// True when the loop, tried on a sample block, gives what RewritePieces gives.
// Call only where ProcessorRuns(LoopKernel::kAvx512): the kernel's choice
// (LoopKernel.h) calls it once, before the loop is first used.
bool CompressRewritePassesSelfTest();

// Converts the `size` (> 0) bytes at `in` into `out` and returns the end of
// what it wrote, as RewritePieces does. Call only where
// ProcessorRuns(LoopKernel::kAvx512).
char* RewriteByCompress(const char* in, std::size_t size, char* out, PieceRewriteCounts& counts);
#endif
