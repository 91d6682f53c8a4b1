// A block of memory held back for the bad moment: when an allocation fails,
// the reserve is given up so that the allocation (and the report that follows)
// can still succeed. While the reserve cannot be held again, memory is low and
// the framework starts no new dialogs.
#pragma once

namespace MemoryReserve {

// Holds the reserve (again) and makes sure a failed allocation can release
// it; false when the memory for it cannot be had.
[[nodiscard]] bool Hold();
// True while the reserve has been given up and cannot be held again.
[[nodiscard]] bool IsUsedUp();

}  // namespace MemoryReserve
