/*
 * Reads an input's first bytes, asking after each read whether they settle the text's form yet.
 */
#include "stream/LeadingBytes.h"

#include "system/FdIo.h"

Status ReadLeadingBytes(int fd, ConversionProgress* progress, LeadingBytes& leading) {
  for (;;) {
    // Four bytes always decide, so this reads at most four.
    if (const std::optional<UnitForm> form = UnitFormFromMark(leading.View(), leading.ended)) {
      leading.form = *form;
      return {};
    }
    if (progress && !progress->WaitForInput(fd)) return Failure::Because(Reason::kStopped);
    const Result<std::size_t> got = ReadSome(fd, leading.bytes + leading.size, kLongestMark - leading.size);
    if (!got) return got.failure();
    // A count of 0 is the input's end; the next round then decides from the bytes held, even if
    // none.
    leading.ended = got.value() == 0;
    leading.size += got.value();
    if (progress) progress->AddBytesRead(got.value());
  }
}
