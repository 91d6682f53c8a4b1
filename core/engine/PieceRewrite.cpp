#include "engine/PieceRewrite.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include <array>
#include <cstddef>
#include <cstring>

#include "engine/BlankRunEnd.h"
#include "engine/Blanks.h"

// Each 64-byte piece takes one of four paths, by what it holds: a plain copy
// (no lone CR or LF, no trailing blank), one shuffle per 8-byte group (lone
// line ends only), copies cut at each run of trailing blanks (blanks only, at
// most two runs), or one shuffle per 4-byte group (the rest). What it was
// measured against, and what was tried and dropped: docs/performance.md,
// "Choosing between the line loop and the rewrite of whole pieces".

#define VESPREL_AVX2 [[gnu::target("avx2,bmi,bmi2,popcnt")]]

namespace {

// Shuffle indexes: 0..7 take that input byte. The shuffle's source holds the
// 8 (or 4) input bytes and CR, LF in bytes 8 and 9, so CR LF comes out of the
// same shuffle; 0x80 gives 0 where the output is not kept.
constexpr std::uint8_t kCr = 8;
constexpr std::uint8_t kLf = 9;
constexpr std::uint8_t kNothing = 0x80;

VESPREL_AVX2 inline __m128i WithLineEnd(__m128i bytes) {
  return _mm_or_si128(bytes, _mm_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, '\r', '\n', 0, 0, 0, 0, 0, 0));
}

// The shuffle that rewrites a group of kBytes bytes, by its code: bit i set
// when byte i is a lone CR or LF (it becomes CR LF), bit kBytes + i when byte
// i is dropped (no byte is both; 8-byte groups drop nothing, so their code is
// just the expanded bytes). `size` is how many bytes the group gives.
template <int kBytes>
struct alignas(2 * kBytes) GroupRewrite {
  std::uint8_t at[2 * kBytes];
};
template <int kBytes>
constexpr std::array<GroupRewrite<kBytes>, 256> MakeGroupRewrites(std::array<std::uint8_t, 256>& sizes) {
  std::array<GroupRewrite<kBytes>, 256> table{};
  for (int code = 0; code < 256; ++code) {
    int out = 0;
    for (std::uint8_t& index : table[code].at) index = kNothing;
    for (int i = 0; i < kBytes; ++i) {
      if (kBytes + i < 8 && (code >> (kBytes + i) & 1)) continue;
      if (code >> i & 1) {
        table[code].at[out++] = kCr;
        table[code].at[out++] = kLf;
      } else {
        table[code].at[out++] = static_cast<std::uint8_t>(i);
      }
    }
    sizes[code] = static_cast<std::uint8_t>(out);
  }
  return table;
}
template <int kBytes>
struct GroupRewriteTable {
  std::array<std::uint8_t, 256> sizes{};
  std::array<GroupRewrite<kBytes>, 256> rewrites = MakeGroupRewrites<kBytes>(sizes);
};
// 8-byte groups that only expand (4 KiB), and 4-byte groups that may drop
// bytes too (2 KiB).
constexpr GroupRewriteTable<8> kExpand;
constexpr GroupRewriteTable<4> kRewrite;

// Bit i stands for byte i of a 64-byte piece.
struct PieceBits {
  std::uint64_t cr, lf, blank;
};

VESPREL_AVX2 inline std::uint64_t BitsOf(__m256i low, __m256i high) {
  return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(low))} |
         std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(high))} << 32;
}

VESPREL_AVX2 inline PieceBits Classify(const char* bytes) {
  const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
  const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32));
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i lf = _mm256_set1_epi8('\n');
  // Blanks by their low four bits (kBlankShuffle, Blanks.h).
  const __m256i blank_by_low_bits = BlankShuffleAvx2();
  return {BitsOf(_mm256_cmpeq_epi8(low, cr), _mm256_cmpeq_epi8(high, cr)),
          BitsOf(_mm256_cmpeq_epi8(low, lf), _mm256_cmpeq_epi8(high, lf)),
          BitsOf(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(blank_by_low_bits, low), low),
                 _mm256_cmpeq_epi8(_mm256_shuffle_epi8(blank_by_low_bits, high), high))};
}

// Blanks whose run ends just before a line end: `before_end` marks the blanks
// directly before one; the mark spreads down through runs of blanks,
// doubling its reach each step.
inline std::uint64_t TrailingBlanks(std::uint64_t blank, std::uint64_t before_end) {
  std::uint64_t trailing = before_end, run = blank;
  trailing |= run & (trailing >> 1);  run &= run >> 1;
  trailing |= run & (trailing >> 2);  run &= run >> 2;
  trailing |= run & (trailing >> 4);  run &= run >> 4;
  trailing |= run & (trailing >> 8);  run &= run >> 8;
  trailing |= run & (trailing >> 16); run &= run >> 16;
  trailing |= run & (trailing >> 32);
  return trailing;
}

VESPREL_AVX2 inline char* Copy64(char* out, const char* in) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in)));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32),
                      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 32)));
  return out + 64;
}

// Lone CRs and LFs become CR LF, 8 bytes at a time: 16 bytes stored, the
// output moves on by 8 plus the group's expansions.
VESPREL_AVX2 inline char* Expand64(char* out, const char* in, std::uint64_t expanded) {
  std::uint8_t masks[8];
  std::memcpy(masks, &expanded, 8);
#pragma GCC unroll 8
  for (int group = 0; group < 8; ++group) {
    const std::uint32_t mask = masks[group];
    const __m128i bytes =
        WithLineEnd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + std::ptrdiff_t{8} * group)));
    const __m128i index = _mm_load_si128(reinterpret_cast<const __m128i*>(kExpand.rewrites[mask].at));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(bytes, index));
    out += kExpand.sizes[mask];
  }
  return out;
}

// The 16 codes (dropped << 4 | expanded) of a piece's 4-byte groups, one a byte.
VESPREL_AVX2 inline void GroupCodes(std::uint64_t expanded, std::uint64_t dropped, std::uint8_t* codes) {
  const __m128i both = _mm_set_epi64x(static_cast<long long>(dropped), static_cast<long long>(expanded));
  const __m128i low4 = _mm_set1_epi8(0x0F);
  const __m128i even = _mm_and_si128(both, low4);                   // groups 0, 2, 4, ... of each mask
  const __m128i odd = _mm_and_si128(_mm_srli_epi16(both, 4), low4);  // groups 1, 3, 5, ...
  const __m128i expanded_codes = _mm_unpacklo_epi8(even, odd);
  const __m128i dropped_codes = _mm_unpackhi_epi8(even, odd);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(codes), _mm_or_si128(expanded_codes, _mm_slli_epi16(dropped_codes, 4)));
}

// Trailing blanks dropped and line ends expanded, 4 bytes at a time: 8 bytes
// stored, the output moves on by what the group keeps.
VESPREL_AVX2 inline char* Rewrite64(char* out, const char* in, std::uint64_t expanded, std::uint64_t dropped) {
  alignas(16) std::uint8_t codes[16];
  GroupCodes(expanded, dropped, codes);
#pragma GCC unroll 16
  for (int group = 0; group < 16; ++group) {
    const std::uint32_t code = codes[group];
    std::uint32_t four;
    std::memcpy(&four, in + std::ptrdiff_t{4} * group, 4);
    const __m128i index = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kRewrite.rewrites[code].at));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out),
                     _mm_shuffle_epi8(WithLineEnd(_mm_cvtsi32_si128(static_cast<int>(four))), index));
    out += kRewrite.sizes[code];
  }
  return out;
}

// A piece that only drops blanks, as a copy cut at each run of them: the
// piece is copied, then for each run the rest of the piece is copied again
// from the run's end to where the run began in the output. Where each run
// goes comes from the masks alone, so runs do not wait on each other; always
// kDropRuns of them are done (one past the last writes past the piece's
// output, where the next piece writes over it), so the count takes no branch.
constexpr int kDropRuns = 2;

VESPREL_AVX2 inline char* DropRuns(char* out, const char* in, std::uint64_t dropped) {
  std::uint64_t starts = dropped & ~(dropped << 1);
  Copy64(out, in);
#pragma GCC unroll 4
  for (int run = 0; run < kDropRuns; ++run) {
    const std::uint64_t from_start = 0 - (starts & (0 - starts));  // bits from the run's start up; none when no run is left
    const std::uint64_t start = _tzcnt_u64(starts);                // 64 when no run is left
    const std::uint64_t end = _tzcnt_u64(~dropped & from_start);    // 64 then too
    const auto dropped_before =
        static_cast<std::uint64_t>(__builtin_popcountll(_bzhi_u64(dropped, static_cast<unsigned>(start))));
    Copy64(out + start - dropped_before, in + end);
    starts &= starts - 1;
  }
  return out + 64 - __builtin_popcountll(dropped);
}

}  // namespace

char* RewritePieces(const char* in, std::size_t size, char* out, PieceRewriteCounts& counts) {
  const char* const end = in + size;
  std::uint64_t cr_before = 0;  // the byte before the piece is a CR
  std::int64_t line_ends = 0;
  std::int64_t lone_ends = 0;
  BlankRunEnd known;
  PieceBits piece = Classify(in);
  for (std::size_t at = 0; at < size; at += 64) {
    // The next piece's bits: its first LF may pair with this piece's last
    // CR, and its first non-blank decides this piece's last blanks.
    const PieceBits next = Classify(in + at + 64);
    const std::uint64_t ends = piece.cr | piece.lf;
    const std::uint64_t paired_cr = piece.cr & ((piece.lf >> 1) | (next.lf << 63));
    const std::uint64_t lone_cr = piece.cr & ~paired_cr;
    const std::uint64_t lone_lf = piece.lf & ~((piece.cr << 1) | cr_before);
    const std::uint64_t expanded = lone_cr | lone_lf;
    line_ends += __builtin_popcountll(piece.lf | lone_cr);
    lone_ends += __builtin_popcountll(expanded);
    cr_before = piece.cr >> 63;
    // The last piece is followed by spaces: its blanks wait for the next block.
    const std::uint64_t end_follows =
        at + 64 >= size || LineEndFollows(next.cr | next.lf, next.blank, in + at + 64, end, known);
    const std::uint64_t blank_before_end = piece.blank & ((ends >> 1) | (end_follows << 63));
    const std::uint64_t dropped = blank_before_end == 0 ? 0 : TrailingBlanks(piece.blank, blank_before_end);
    if ((expanded | dropped) == 0) {
      out = Copy64(out, in + at);
    } else if (dropped == 0) {
      out = Expand64(out, in + at, expanded);
    } else if (expanded == 0 && __builtin_popcountll(dropped & ~(dropped << 1)) <= kDropRuns) {
      out = DropRuns(out, in + at, dropped);
    } else {
      out = Rewrite64(out, in + at, expanded, dropped);
    }
    piece = next;
  }
  counts.line_ends += line_ends;
  counts.lone_ends += lone_ends;
  return out;
}

#endif
