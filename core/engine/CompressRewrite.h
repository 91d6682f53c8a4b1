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
// True when the processor and the system give the instructions the loop uses.
bool ProcessorHasAvx512Vbmi2();
// True when they do and the loop, tried once on a sample block, gives what
// RewritePieces gives: the converter uses it only then.
bool CanRewriteByCompress();

// Converts the `size` (> 0) bytes at `in` into `out` and returns the end of
// what it wrote, as RewritePieces does. Call only where CanRewriteByCompress().
char* RewriteByCompress(const char* in, std::size_t size, char* out, PieceRewriteCounts& counts);
#endif
