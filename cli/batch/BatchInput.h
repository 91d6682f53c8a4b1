#pragma once
// Opening one of the files named to -i or --check, and telling a binary file
// from text.

#include <sys/stat.h>

#include <string>

#include "output/OutputName.h"
#include "system/FdIo.h"

struct BatchInput {
  enum class Kind { kRegular, kSpecial, kSymbolicLink, kFailed };
  Kind kind = Kind::kFailed;
  Failure failure;  // kFailed: why
  UniqueFd fd;    // kRegular: open for reading, at its start
  struct stat info {};
  OutputName where;  // kRegular, where kept: the name's folder, opened once, and its last part
  std::string link;  // kSymbolicLink: the folder part of the name that is a link ("" when the name itself is)
};

// Opens `name` for reading. Unless `follow_symlinks`, no symbolic link is
// followed in any part of it: the folder part is opened once, part by part
// from the folder the name starts in (see LinkFreeDirectory.h), and a link
// there is kSymbolicLink with `link` naming it; the last part is looked up
// in that folder only. A FIFO, device or socket is reported as kSpecial
// without being opened where the name already shows it, and opened without
// waiting (O_NONBLOCK) where it is swapped in meanwhile. A symbolic link as
// the last part is kSymbolicLink, never opened (O_NOFOLLOW: nor one swapped
// in meanwhile), unless `follow_symlinks`. The file's access time is left
// alone where the system lets this user (O_NOATIME). Without `keep_folder`
// (a file only read, whose name is never looked up again) the folder is not
// kept, and where the kernel can, the file is opened in one call that meets
// any link in its path, without the folder's own open.
[[nodiscard]] BatchInput OpenBatchInput(const std::string& name, bool follow_symlinks, bool keep_folder);

// Whether the name opened as `input` (its last part, in the folder opened
// then) leads to the file `file` now (device and inode), following a
// symbolic link only where `follow_symlinks`.
[[nodiscard]] bool NameLeadsTo(const BatchInput& input, const struct stat& file, bool follow_symlinks);

enum class Sniff { kText, kBinary };

// Binary: a NUL byte in the first 32 KiB, without a 16- or 32-bit
// byte-order mark at the start (text in such units is full of NUL bytes).
// Reads with pread, leaving the file offset at the start.
Result<Sniff> SniffContent(int fd);
