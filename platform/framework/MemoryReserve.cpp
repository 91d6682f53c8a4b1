#include "framework/MemoryReserve.h"

#include <cstddef>
#include <new>

namespace {

constexpr std::size_t ReserveSize = 8 * 1024;
char* reserve = nullptr;

// Called by operator new when an allocation fails: the first time the reserve
// is released and the allocation retried; without a reserve it fails.
void ReleaseReserve() {
  if (reserve == nullptr) throw std::bad_alloc();
  delete[] reserve;
  reserve = nullptr;
}

}  // namespace

namespace MemoryReserve {

bool Hold() {
  if (reserve == nullptr) reserve = new (std::nothrow) char[ReserveSize];
  if (std::get_new_handler() == nullptr) std::set_new_handler(ReleaseReserve);
  return reserve != nullptr;
}

bool IsUsedUp() { return !Hold(); }

}  // namespace MemoryReserve
