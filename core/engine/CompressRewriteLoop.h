#pragma once
// The loop of the rewrite by vector compress (see CompressRewrite.h), written
// over a type `Vector` that provides the handful of 64-byte operations it
// needs. CompressRewrite.cpp builds it with AVX-512 instructions; the tests
// also build it with a plain C++ stand-in of the same operations, so that its
// mask arithmetic is checked on processors without AVX-512 too.
//
// Everything here is a member of the class template, so that the two builds,
// made with different instruction sets, share no function.
//
// Per 64-byte chunk, with bit i standing for byte i:
// - the LF of each CR LF pair is dropped instead of the CR, so the only thing
//   a chunk needs from the one before is whether its last byte was a CR;
//   every line end left (a CR, a lone LF) becomes CR LF;
// - trailing blanks, without a loop over runs or a branch: `pext` keeps, for
//   the last byte of each blank run, whether a line end follows it, `pdep`
//   puts that bit back at the run's start, and an add clears exactly the runs
//   to drop (its carry runs through each). Only the run that reaches the
//   chunk's last byte waits for the next chunk's first non-blank (chunks are
//   classified one ahead);
// - output: in text mostly in CR LF pairs, a chunk whose line ends are all
//   pairs within it is compressed once (dropping blanks); any other chunk, and
//   every chunk of other text (no branch to miss), is spread, 32 bytes at a
//   time, into [CR b0 CR b1 ...] with each line end turned into LF, and
//   compressed keeping the CR before each line end and each kept byte: two
//   compresses per 64 bytes.

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/BlankRunEnd.h"
#include "engine/Blanks.h"
#include "engine/PieceRewrite.h"

template <typename Vector>
class CompressRewriteLoop {
 public:
  using Bytes = typename Vector::Bytes;

  // The contract of RewritePieces (PieceRewrite.h): converts the `size` (> 0)
  // bytes at `in` into `out` and returns the end of what it wrote; blanks at
  // the end are dropped as if a line end followed, a CR at the end is a lone
  // CR. Reads up to 128 bytes past the end, which must be spaces; writes up to
  // 64 bytes past what it returns.
  static char* Run(const char* in, std::size_t size, char* out, PieceRewriteCounts& counts) {
    const Tables tables = {Vector::Load(reinterpret_cast<const char*>(kBlankTable.at.data())),
                           Vector::Load(reinterpret_cast<const char*>(kSpreadLow.at)),
                           Vector::Load(reinterpret_cast<const char*>(kSpreadHigh.at)), Vector::Broadcast('\r'),
                           Vector::Broadcast('\n')};
    const char* const end = in + size;
    State state;
    state.bytes = Vector::Load(in);
    state.chunk = Classify(state.bytes, tables.blank);
    // Each stretch takes the loop that suited the one before: text mostly
    // in CR LF pairs branches to a single compress for chunks without a lone
    // line end; other text spreads every chunk, with no branch to miss.
    bool mostly_paired = false;
    for (const char* stretch = in; stretch < end; stretch += kStretch) {
      const char* const stretch_end = end - stretch > kStretch ? stretch + kStretch : end;
      const std::uint64_t before = state.tally;
      out = mostly_paired ? Convert<true>(stretch, stretch_end, end, out, tables, state)
                          : Convert<false>(stretch, stretch_end, end, out, tables, state);
      const std::uint64_t added = state.tally - before;
      mostly_paired = (added >> 32) * 2 > (added & 0xFFFFFFFF);
    }
    const auto line_ends = static_cast<std::int64_t>(state.tally & 0xFFFFFFFF);
    counts.line_ends += line_ends;
    counts.lone_ends += line_ends - static_cast<std::int64_t>(state.tally >> 32);
    return out;
  }

 private:
  static constexpr std::ptrdiff_t kStretch = 16 << 10;

  struct Chunk {
    std::uint64_t cr, lf, blank;
  };

  struct Tables {
    Bytes blank, spread_low, spread_high, crs, lfs;
  };

  // What goes from one chunk to the next, and from stretch to stretch.
  struct State {
    Bytes bytes;                  // the chunk's bytes,
    Chunk chunk;                  // classified
    std::uint64_t cr_before = 0;  // the byte before the chunk is a CR
    // Line ends in the low half, LFs dropped from CR LF pairs in the high
    // half: one register for both (a block holds less than 2^32 bytes).
    std::uint64_t tally = 0;
    BlankRunEnd known;
  };

  // The chunks from `at` to `stop`. The state is copied into locals and back:
  // the stores through `out` could alias it, which would keep it in memory.
  template <bool kBranchOnPairs>
  [[gnu::always_inline]] static inline char* Convert(const char* at, const char* stop, const char* end, char* out,
                                                     const Tables& tables, State& state) {
    Bytes bytes = state.bytes;
    Chunk chunk = state.chunk;
    std::uint64_t cr_before = state.cr_before;
    std::uint64_t tally = state.tally;
    BlankRunEnd known = state.known;
    for (; at < stop; at += 64) {
      const Bytes next_bytes = Vector::Load(at + 64);
      const Chunk next = Classify(next_bytes, tables.blank);
      const std::uint64_t paired_lf = chunk.lf & ((chunk.cr << 1) | cr_before);
      const std::uint64_t ends = chunk.cr | (chunk.lf & ~paired_lf);
      tally += static_cast<std::uint64_t>(__builtin_popcountll(ends)) |
               static_cast<std::uint64_t>(__builtin_popcountll(paired_lf)) << 32;
      // Every line end a CR LF pair within the chunk: no CR at its end, and
      // each LF just after a CR.
      const bool all_paired = (((chunk.cr << 1) ^ chunk.lf) | (chunk.cr >> 63)) == 0;
      cr_before = chunk.cr >> 63;
      const std::uint64_t dropped =
          TrailingBlanks(chunk, LineEndFollows(next.cr | next.lf, next.blank, at + 64, end, known));
      if (kBranchOnPairs && all_paired) {
        Vector::Store(out, Vector::Compress(~dropped, bytes));
        out += 64 - __builtin_popcountll(dropped);
      } else {
        // Every CR ends a line (the LF of a pair is the byte dropped).
        const std::uint64_t kept = ~(dropped | paired_lf);
        const Bytes ends_as_lf = Vector::Blend(bytes, chunk.cr, tables.lfs);
        out = Spread(out, Vector::Permute(tables.crs, kOddSlots, tables.spread_low, ends_as_lf), ends, kept);
        out = Spread(out, Vector::Permute(tables.crs, kOddSlots, tables.spread_high, ends_as_lf), ends >> 32,
                     kept >> 32);
      }
      bytes = next_bytes;
      chunk = next;
    }
    state = {bytes, chunk, cr_before, tally, known};
    return out;
  }


  struct Table {
    std::uint8_t at[64];
  };

  static constexpr std::uint64_t kEvenSlots = 0x5555555555555555;
  static constexpr std::uint64_t kOddSlots = 0xAAAAAAAAAAAAAAAA;

  // Looked up by a byte's low six bits: each blank as itself, every other
  // entry a value with other low six bits (kBlankByLowSixBits, Blanks.h).
  struct alignas(64) BlankTable {
    std::array<std::uint8_t, 64> at;
  };
  // Where slot 2i + 1 of the spread takes its byte from: byte i of the low
  // or the high half (the even slots keep their CR).
  static constexpr Table MakeSpread(int half) {
    Table table{};
    for (int slot = 0; slot < 64; ++slot) table.at[slot] = static_cast<std::uint8_t>(32 * half + slot / 2);
    return table;
  }
  static constexpr BlankTable kBlankTable = {kBlankByLowSixBits};
  alignas(64) static constexpr Table kSpreadLow = MakeSpread(0);
  alignas(64) static constexpr Table kSpreadHigh = MakeSpread(1);

  static Chunk Classify(const Bytes& bytes, const Bytes& blank_table) {
    return {Vector::Equal(bytes, Vector::Broadcast('\r')), Vector::Equal(bytes, Vector::Broadcast('\n')),
            Vector::Equal(Vector::Lookup(bytes, blank_table), bytes)};
  }

  // The blanks of the chunk whose run ends at a line end, and the run that
  // reaches the last byte when `end_follows`. Without a branch: whether the
  // run at the chunk's end is dropped was a missed prediction on about every
  // fifth chunk of source text (docs/performance.md).
  static std::uint64_t TrailingBlanks(const Chunk& chunk, bool end_follows) {
    const std::uint64_t blank = chunk.blank;
    const std::uint64_t starts = blank & ~(blank << 1);
    const std::uint64_t last = blank & ~(blank >> 1);  // each run's last byte
    // What follows each byte: a line end (the byte after the chunk's last
    // one: `end_follows`). `pext` keeps one bit a run, lowest run first.
    const std::uint64_t end_next = ((chunk.cr | chunk.lf) >> 1) | (std::uint64_t{end_follows} << 63);
    const std::uint64_t drop_starts = Vector::Deposit(Vector::Extract(end_next, last), starts);
    return blank & ~(blank + drop_starts);  // the carry runs through each dropped run, out of the top one
  }

  // Half a chunk, spread into [CR b0 CR b1 ...]: keeps the CR before each of
  // the 32 bytes that ends a line and each kept byte; returns the new end.
  static char* Spread(char* out, const Bytes& spread, std::uint64_t ends, std::uint64_t kept) {
    const std::uint64_t slots = Vector::Deposit(ends, kEvenSlots) | Vector::Deposit(kept, kOddSlots);
    Vector::Store(out, Vector::Compress(slots, spread));
    return out + __builtin_popcountll(slots);
  }
};
