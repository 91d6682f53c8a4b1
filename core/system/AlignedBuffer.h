#pragma once
// A byte buffer that starts on a page boundary. read(2) and write(2) copy
// between the page cache and user memory with `rep movsb`, which on some
// processors runs several times slower when the user buffer is not 64-byte
// aligned.

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

struct FreeDeleter {
  void operator()(char* bytes) const { std::free(bytes); }
};
using AlignedBuffer = std::unique_ptr<char[], FreeDeleter>;

inline constexpr std::size_t kPage = 4096;

inline AlignedBuffer MakeAlignedBuffer(std::size_t size) {
  const std::size_t rounded = (size + kPage - 1) / kPage * kPage;
  char* bytes = static_cast<char*>(std::aligned_alloc(kPage, rounded));
  if (bytes == nullptr) throw std::bad_alloc();
  return AlignedBuffer(bytes);
}
