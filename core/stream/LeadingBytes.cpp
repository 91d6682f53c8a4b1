#include "stream/LeadingBytes.h"

#include "system/FdIo.h"

ConversionStatus ReadLeadingBytes(int fd, ConversionProgress* progress, LeadingBytes& leading) {
  for (;;) {
    // Four bytes always decide, so this reads at most four.
    if (const std::optional<UnitForm> form = UnitFormFromMark(leading.View(), leading.ended)) {
      leading.form = *form;
      return ConversionStatus::Converted;
    }
    if (progress && !progress->WaitForInput(fd)) return ConversionStatus::Stopped;
    const ssize_t got = ReadSome(fd, leading.bytes + leading.size, kLongestMark - leading.size);
    if (got < 0) return ConversionStatus::CannotReadInput;
    leading.ended = got == 0;
    leading.size += static_cast<std::size_t>(got);
    if (progress) progress->AddBytesRead(static_cast<std::uint64_t>(got));
  }
}
