#pragma once
// The 64-byte operations of CompressRewriteLoop done one byte (or bit) at a
// time, as the processor's manuals define the instructions they stand for, so
// that the loop's mask arithmetic can be checked against the byte-at-a-time
// model on any processor, AVX-512 or not.

#include <cstdint>
#include <cstring>

#include "engine/CompressRewriteLoop.h"

struct EmulatedVector512 {
  struct Bytes {
    std::uint8_t at[64];
  };
  static Bytes Load(const char* from) {
    Bytes bytes;
    std::memcpy(bytes.at, from, 64);
    return bytes;
  }
  static void Store(char* to, const Bytes& bytes) { std::memcpy(to, bytes.at, 64); }
  static Bytes Broadcast(char c) {
    Bytes bytes;
    std::memset(bytes.at, static_cast<unsigned char>(c), 64);
    return bytes;
  }
  // vpcmpeqb into a mask
  static std::uint64_t Equal(const Bytes& a, const Bytes& b) {
    std::uint64_t mask = 0;
    for (int i = 0; i < 64; ++i) mask |= std::uint64_t{a.at[i] == b.at[i]} << i;
    return mask;
  }
  // vpermb: byte i of the result is byte (bytes[i] & 63) of the table
  static Bytes Lookup(const Bytes& bytes, const Bytes& table) {
    Bytes result;
    for (int i = 0; i < 64; ++i) result.at[i] = table.at[bytes.at[i] & 63];
    return result;
  }
  // vmovdqu8 with a merging mask
  static Bytes Blend(const Bytes& bytes, std::uint64_t mask, const Bytes& with) {
    Bytes result;
    for (int i = 0; i < 64; ++i) result.at[i] = (mask >> i & 1) ? with.at[i] : bytes.at[i];
    return result;
  }
  // vpermb with a merging mask
  static Bytes Permute(const Bytes& keep, std::uint64_t mask, const Bytes& index, const Bytes& from) {
    Bytes result;
    for (int i = 0; i < 64; ++i) result.at[i] = (mask >> i & 1) ? from.at[index.at[i] & 63] : keep.at[i];
    return result;
  }
  // vpcompressb with a zeroing mask
  static Bytes Compress(std::uint64_t mask, const Bytes& bytes) {
    Bytes result{};
    int out = 0;
    for (int i = 0; i < 64; ++i) {
      if (mask >> i & 1) result.at[out++] = bytes.at[i];
    }
    return result;
  }
  // pdep: the low bits of `bits`, in order, to the set bits of `mask`
  static std::uint64_t Deposit(std::uint64_t bits, std::uint64_t mask) {
    std::uint64_t result = 0;
    for (int i = 0, k = 0; i < 64; ++i) {
      if (mask >> i & 1) result |= (bits >> k++ & 1) << i;
    }
    return result;
  }
  // pext: the bits of `bits` at the set bits of `mask`, packed low
  static std::uint64_t Extract(std::uint64_t bits, std::uint64_t mask) {
    std::uint64_t result = 0;
    for (int i = 0, k = 0; i < 64; ++i) {
      if (mask >> i & 1) result |= (bits >> i & 1) << k++;
    }
    return result;
  }
};

// The rewrite by vector compress, built from the operations above.
inline char* RewriteByCompressEmulated(const char* in, std::size_t size, char* out, PieceRewriteCounts& counts) {
  return CompressRewriteLoop<EmulatedVector512>::Run(in, size, out, counts);
}
