/*
 * Reads the list in 64 KiB chunks and splits it at NUL bytes, carrying an unfinished name over to
 * the next chunk in `pending`.
 */
#include "NameList.h"

#include <fcntl.h>

#include <cerrno>

#include "system/FdIo.h"

std::optional<std::vector<std::string>> ReadNameList(const std::string& list_name) {
  const bool from_stdin = list_name == "-";
  // Holds nothing for standard input, so returning does not close descriptor 0.
  UniqueFd opened(from_stdin ? -1 : ::open(list_name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!from_stdin && !opened) return std::nullopt;
  const int fd = from_stdin ? 0 : opened.get();

  std::vector<std::string> names;
  std::string pending;
  char chunk[64 << 10];
  for (;;) {
    const ssize_t got = ReadSome(fd, chunk, sizeof chunk);
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    for (ssize_t i = 0; i < got; ++i) {
      if (chunk[i] != '\0') {
        pending.push_back(chunk[i]);
      } else {
        // Two NULs in a row give an empty name.
        names.push_back(std::move(pending));
        pending.clear();
      }
    }
  }
  if (!pending.empty()) names.push_back(std::move(pending));
  return names;
}
