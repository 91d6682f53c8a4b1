#pragma once
// The blanks: the white space a line loses at its end. CR and LF never get
// into a line; NUL and 0x80..0xFF are content. `Blanks` lists them, once;
// every test for a blank, in each loop and in each of its lookup tables, is
// made from that list at compile time, and what a loop's shortcut takes for
// granted of them is checked here, so that a change to the list that broke
// one fails to compile.

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

template <char... kBlank>
struct BlankSet {
  static constexpr std::array<char, sizeof...(kBlank)> kList = {kBlank...};
  // A term for each blank, with the bytes themselves: compiled into the one
  // bit test a hand-written test gives (through the list's elements it was
  // compiled otherwise, and a loop over them stayed a loop reading memory).
  static constexpr bool Has(char c) { return (... || (c == kBlank)); }
};
using Blanks = BlankSet<' ', '\t', '\v', '\f'>;
inline constexpr std::array kBlanks = Blanks::kList;

constexpr bool IsBlank(char c) { return Blanks::Has(c); }

// Calls `each(kBlanks[0], kBlanks[1], ...)`, for tests of many bytes at once
// (a compare with each blank, written out in full).
template <typename Each, std::size_t... kIndex>
constexpr decltype(auto) WithBlanksAt(Each each, std::index_sequence<kIndex...>) {
  return each(kBlanks[kIndex]...);
}
template <typename Each>
constexpr decltype(auto) WithBlanks(Each each) {
  return WithBlanksAt(each, std::make_index_sequence<kBlanks.size()>());
}

// The blanks below space lie from tab to form feed, with only LF between
// them, and CR comes right after: "a blank or LF" is one range test and a
// compare with space, and from tab to CR are every blank but space and both
// line ends.
inline constexpr char kFirstLowBlank = '\t';
inline constexpr char kLastLowBlank = '\f';
inline constexpr char kHighBlank = ' ';

constexpr bool LowBlanksAreOneRun() {
  int blanks = 0;
  for (int c = 0; c < 256; ++c) {
    const char byte = static_cast<char>(c);
    const bool in_run = c >= kFirstLowBlank && c <= kLastLowBlank;
    if (IsBlank(byte)) {
      ++blanks;
      if (!in_run && byte != kHighBlank) return false;
    } else if (in_run && byte != '\n') {
      return false;
    }
  }
  return blanks == static_cast<int>(kBlanks.size()) && kLastLowBlank + 1 == '\r';
}
static_assert(LowBlanksAreOneRun());

// A table looked up by a byte's low bits (as many as index `kEntries`, a
// power of two): the entry of a blank's low bits is that blank, every other
// entry is `other(i)`, which must be a value no byte with low bits i equals.
// "The byte equals its entry" then holds for exactly the blanks below
// kEntries; a shuffle or permute and a compare find them.
template <std::size_t kEntries, typename Other>
constexpr std::array<std::uint8_t, kEntries> BlankByLowBits(Other other) {
  static_assert((kEntries & (kEntries - 1)) == 0);
  std::array<std::uint8_t, kEntries> table{};
  for (std::size_t i = 0; i < kEntries; ++i) table[i] = other(i);
  for (const char blank : kBlanks) {
    const auto byte = static_cast<std::uint8_t>(blank);
    table[byte & (kEntries - 1)] = byte;
  }
  return table;
}

// Whether the table finds every blank and nothing else, for any byte: no two
// blanks share their low bits, none is past what the table can answer, and
// no other entry equals a byte that looks it up. `Lookup(table, byte)` is
// the instruction's answer.
template <std::size_t kEntries, typename Lookup>
constexpr bool FindsExactlyTheBlanks(const std::array<std::uint8_t, kEntries>& table, Lookup lookup) {
  for (int c = 0; c < 256; ++c) {
    const auto byte = static_cast<std::uint8_t>(c);
    if ((lookup(table, byte) == byte) != IsBlank(static_cast<char>(byte))) return false;
  }
  return true;
}

// For AVX2's byte shuffle, which looks up by the low four bits within each
// 128-bit lane and answers 0 for a byte with its top bit set: 0x80 (which no
// byte below 0x80 equals) where no blank has the bits, the same 16 entries in
// both lanes.
inline constexpr std::array<std::uint8_t, 16> kBlankByLowFourBits =
    BlankByLowBits<16>([](std::size_t) { return std::uint8_t{0x80}; });
static_assert(FindsExactlyTheBlanks(kBlankByLowFourBits, [](const auto& table, std::uint8_t byte) {
  return (byte & 0x80) != 0 ? std::uint8_t{0} : table[byte & 15];
}));

struct alignas(32) BlankShuffleTable {
  std::array<std::uint8_t, 32> at;
};
inline constexpr BlankShuffleTable kBlankShuffle = [] {
  BlankShuffleTable table{};
  for (std::size_t i = 0; i < 32; ++i) table.at[i] = kBlankByLowFourBits[i % 16];
  return table;
}();

#if defined(__x86_64__)
[[gnu::target("avx2")]] inline __m256i BlankShuffleAvx2() {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(kBlankShuffle.at.data()));
}
#endif

// For AVX-512's byte permute, which looks up by the low six bits of any byte:
// each entry with no blank is `i ^ 1`, whose low six bits differ from the
// bytes that look it up.
inline constexpr std::array<std::uint8_t, 64> kBlankByLowSixBits =
    BlankByLowBits<64>([](std::size_t i) { return static_cast<std::uint8_t>(i ^ 1); });
static_assert(FindsExactlyTheBlanks(kBlankByLowSixBits,
                                    [](const auto& table, std::uint8_t byte) { return table[byte & 63]; }));
