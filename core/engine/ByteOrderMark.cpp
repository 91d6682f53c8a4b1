#include "engine/ByteOrderMark.h"

namespace {

using namespace std::string_view_literals;

struct Mark {
  std::string_view bytes;
  UnitForm form;
};

// The longer marks first: each one that begins like a shorter one is
// tried before it.
constexpr Mark kMarks[] = {
    {"\xFF\xFE\0\0"sv, kUtf32Le},
    {"\0\0\xFE\xFF"sv, kUtf32Be},
    {"\xFF\xFE"sv, kUtf16Le},
    {"\xFE\xFF"sv, kUtf16Be},
};

}  // namespace

std::optional<UnitForm> UnitFormFromMark(std::string_view first_bytes, bool ended) {
  for (const Mark& mark : kMarks) {
    if (first_bytes.starts_with(mark.bytes)) return mark.form;
    // Still too short to tell: this mark may yet come.
    if (!ended && mark.bytes.starts_with(first_bytes)) return std::nullopt;
  }
  return kBytes;
}
