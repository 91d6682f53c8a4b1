/*
 * Splits a byte stream at its NULs into names, whether it comes from a named file, standard input
 * or a descriptor the caller holds.
 */
#include "NameList.h"

#include <fcntl.h>

#include "system/FdIo.h"

Result<std::vector<std::string>> ReadNameList(const std::string& list_name) {
  const bool from_stdin = list_name == "-";
  // For "-" the holder stays empty, so descriptor 0 is read below but not owned here.
  FdResult opened = from_stdin ? UniqueFd() : FdOf(::open(list_name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!opened) return opened.TakeFailure();
  return ReadNulSeparated(from_stdin ? 0 : opened->get());
}

Result<std::vector<std::string>> ReadNulSeparated(int fd) {
  std::vector<std::string> names;
  std::string pending;
  char chunk[64 << 10];
  for (;;) {
    Result<std::size_t> got = ReadSome(fd, chunk, sizeof chunk);
    if (!got) return got.TakeFailure();
    if (*got == 0) break;
    for (std::size_t i = 0; i < *got; ++i) {
      if (chunk[i] != '\0') {
        // `pending` outlives the chunk, so a name cut by a read boundary is joined.
        pending.push_back(chunk[i]);
      } else {
        names.push_back(std::move(pending));
        pending.clear();
      }
    }
  }
  if (!pending.empty()) names.push_back(std::move(pending));
  return names;
}
