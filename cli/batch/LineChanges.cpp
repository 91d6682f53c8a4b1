/*
 * Reads a file chunk by chunk at explicit offsets and feeds a scan whose unit form the first chunk
 * settles, then returns the lines kept and the count of the rest.
 */
#include "LineChanges.h"

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string_view>

#include "system/FdIo.h"

namespace {

constexpr std::size_t kChunk = 256 << 10;

}  // namespace

Result<LineChanges> LocateLineChanges(int fd) {
  const std::unique_ptr<char[]> chunk(new char[kChunk]);
  std::optional<LineChangeScan> scan;
  for (off_t offset = 0;;) {
    Result<std::size_t> got = PreadSome(fd, chunk.get(), kChunk, offset);
    if (!got) return got.TakeFailure();
    if (!scan) {
      // The first read holds the whole mark, unless the file is shorter.
      const std::optional<UnitForm> form = UnitFormFromMark(std::string_view(chunk.get(), *got), true);
      scan.emplace(form.value_or(kBytes), kMostLinesTold);
    }
    // Tested only once the scan exists: an empty file ends here, and Finish still needs one.
    if (*got == 0) break;
    scan->Feed(chunk.get(), *got);
    offset += static_cast<off_t>(*got);
  }
  scan->Finish();
  return LineChanges{scan->kept(), scan->more()};
}
