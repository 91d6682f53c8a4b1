#include "engine/CompressRewrite.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Included before the instruction set is widened below: their inline
// functions are shared with other files, so they must stay built for any
// processor.
#include "engine/BlankRunEnd.h"
#include "engine/BlankScan.h"
#include "engine/Blanks.h"
#include "engine/LineEndMask.h"
#include "engine/PieceRewrite.h"

namespace {

// One block that takes each of the loop's paths: chunks to copy as they are
// (CR LF lines), to compress once (CR LF lines with trailing blanks), to
// spread (LF, lone CR, CR LF split between chunks), and blank runs longer
// than a chunk, dropped or kept.
std::string SampleBlock() {
  std::string sample;
  for (int i = 0; i < 40; ++i) sample += "xy\r\n";
  for (int i = 0; i < 30; ++i) sample += "xy \t\r\n";
  const char alphabet[] = "ab \t\v\f\r\n\0\x85";
  std::uint32_t state = 1;
  for (int i = 0; i < 300; ++i) {
    state = state * 1103515245 + 12345;
    sample += alphabet[(state >> 16) % (sizeof alphabet - 1)];
  }
  sample += std::string(150, ' ') + "z" + std::string(150, '\t') + "\n" + std::string(70, ' ');
  return sample;
}

}  // namespace

// The loop's arithmetic is tested on every processor through a plain C++
// stand-in of its vector operations; this checks the instructions themselves
// wherever they are about to run, so that the loop is left unused should they
// ever disagree.
bool CompressRewritePassesSelfTest() {
  std::string in = SampleBlock();
  const std::size_t size = in.size();
  in.append(128, ' ');
  std::vector<char> ours(2 * size + 256), theirs(2 * size + 256);
  PieceRewriteCounts our_counts, their_counts;
  const char* const our_end = RewriteByCompress(in.data(), size, ours.data(), our_counts);
  const char* const their_end = RewritePieces(in.data(), size, theirs.data(), their_counts);
  const std::string our_output(ours.data(), static_cast<std::size_t>(our_end - ours.data()));
  const std::string their_output(theirs.data(), static_cast<std::size_t>(their_end - theirs.data()));
  return our_output == their_output && our_counts.line_ends == their_counts.line_ends &&
         our_counts.lone_ends == their_counts.lone_ends;
}

// Everything from here to the end is built for AVX-512 VBMI2 and BMI2, the
// loop's template included, while the rest of the program stays built for any
// x86-64 processor; RewriteByCompress runs only after the check above.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,bmi,bmi2,popcnt,lzcnt"))), \
                             apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,bmi,bmi2,popcnt,lzcnt")
#endif

#include "engine/CompressRewriteLoop.h"

namespace {

// The loop's 64-byte operations, one instruction each (see
// tests/common/EmulatedVector512.h for what each one does, byte by byte).
struct Avx512Vector {
  using Bytes = __m512i;
  static Bytes Load(const char* from) { return _mm512_loadu_si512(from); }
  static void Store(char* to, Bytes bytes) { _mm512_storeu_si512(to, bytes); }
  static Bytes Broadcast(char c) { return _mm512_set1_epi8(c); }
  // Bit i set where byte i of `a` equals byte i of `b`.
  static std::uint64_t Equal(Bytes a, Bytes b) { return _mm512_cmpeq_epi8_mask(a, b); }
  // Byte i: byte (bytes[i] & 63) of `table`. (Written with a mask of all
  // bytes: the compiler's header warns of its own undefined value otherwise.)
  static Bytes Lookup(Bytes bytes, Bytes table) { return _mm512_maskz_permutexvar_epi8(~std::uint64_t{0}, bytes, table); }
  // Byte i: from `with` where bit i of `mask` is set, else from `bytes`.
  static Bytes Blend(Bytes bytes, std::uint64_t mask, Bytes with) { return _mm512_mask_mov_epi8(bytes, mask, with); }
  // Byte i: where bit i of `mask` is set, byte (index[i] & 63) of `from`, else byte i of `keep`.
  static Bytes Permute(Bytes keep, std::uint64_t mask, Bytes index, Bytes from) {
    return _mm512_mask_permutexvar_epi8(keep, mask, index, from);
  }
  // The bytes whose bit of `mask` is set, packed at the start; zeros after.
  static Bytes Compress(std::uint64_t mask, Bytes bytes) { return _mm512_maskz_compress_epi8(mask, bytes); }
  static std::uint64_t Deposit(std::uint64_t bits, std::uint64_t mask) { return _pdep_u64(bits, mask); }
  static std::uint64_t Extract(std::uint64_t bits, std::uint64_t mask) { return _pext_u64(bits, mask); }
};

}  // namespace

char* RewriteByCompress(const char* in, std::size_t size, char* out, PieceRewriteCounts& counts) {
  return CompressRewriteLoop<Avx512Vector>::Run(in, size, out, counts);
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif
