#include "BatchInput.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include <utility>

#include "engine/ByteFormScan.h"
#include "system/FileId.h"
#include "system/LinkFreeDirectory.h"

namespace {

constexpr std::size_t kSniffSize = 32 << 10;

BatchInput Failed(Failure failure) {
  BatchInput input;
  input.failure = std::move(failure);
  return input;
}

BatchInput OfKind(BatchInput::Kind kind) {
  BatchInput input;
  input.kind = kind;
  return input;
}

// The kind of file `info` describes, or nothing when it is a regular file.
std::optional<BatchInput> NotRegular(const struct stat& info) {
  if (S_ISREG(info.st_mode)) return std::nullopt;
  // A directory is a failure with a reason, while FIFOs, devices and sockets get a kind of their
  // own.
  if (S_ISDIR(info.st_mode)) return Failed(Failure::Because(Reason::kIsDirectory));
  return OfKind(BatchInput::Kind::kSpecial);
}

}  // namespace

namespace {

BatchInput LinkInFolder(std::string link) {
  BatchInput input = OfKind(BatchInput::Kind::kSymbolicLink);
  input.link = std::move(link);
  return input;
}

int ReadFlags(bool follow_symlinks) {
  return O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (follow_symlinks ? 0 : O_NOFOLLOW);
}

// The file just opened as `fd`, once it shows itself a regular file.
BatchInput OpenedRegular(UniqueFd fd) {
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return Failed(Failure::FromErrno());
  if (std::optional<BatchInput> other = NotRegular(info)) return std::move(*other);
  // Reading blocks again; the kernel may read ahead. (Neither changes what is read.)
  static_cast<void>(::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK));
  static_cast<void>(::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL));
  BatchInput input;
  input.kind = BatchInput::Kind::kRegular;
  input.fd = std::move(fd);
  input.info = info;
  return input;
}

// Opens the regular file `base` in the folder `directory` (an O_PATH handle).
BatchInput OpenInFolder(int directory, const std::string& base, bool follow_symlinks) {
  struct stat info {};
  const int look = follow_symlinks ? 0 : AT_SYMLINK_NOFOLLOW;
  if (::fstatat(directory, base.c_str(), &info, look) != 0) return Failed(Failure::FromErrno());
  if (S_ISLNK(info.st_mode)) return OfKind(BatchInput::Kind::kSymbolicLink);
  if (std::optional<BatchInput> other = NotRegular(info)) return std::move(*other);

  const int flags = ReadFlags(follow_symlinks);
  FdResult opened = FdOf(::openat(directory, base.c_str(), flags | O_NOATIME));
  // O_NOATIME is only for the file's owner (or root).
  if (!opened && opened.error() == EPERM) opened = FdOf(::openat(directory, base.c_str(), flags));
  // A link swapped in since the look above.
  if (!opened && opened.error() == ELOOP && !follow_symlinks) return OfKind(BatchInput::Kind::kSymbolicLink);
  if (!opened) return Failed(opened.TakeFailure());
  return OpenedRegular(std::move(*opened));
}

// A file only read, in one open that meets any link in its path: nothing
// where the name shows something else than a regular file, or the kernel
// finds a link or refuses (the folder is then taken apart, which says what
// it is and where the link is).
std::optional<BatchInput> OpenInOneCall(const std::string& name) {
  struct stat info {};
  if (::fstatat(AT_FDCWD, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) {
    return std::nullopt;
  }
  FdResult opened = OpenFileWithoutLinks(name, ReadFlags(false) | O_NOATIME);
  if (!opened) return std::nullopt;
  BatchInput input = OpenedRegular(std::move(*opened));
  if (input.kind != BatchInput::Kind::kRegular) return std::nullopt;
  return input;
}

}  // namespace

BatchInput OpenBatchInput(const std::string& name, bool follow_symlinks, bool keep_folder) {
  if (!keep_folder && !follow_symlinks) {
    if (std::optional<BatchInput> opened = OpenInOneCall(name)) return std::move(*opened);
  }
  OutputName where;
  std::string link;
  const Status opened = follow_symlinks ? OpenOutputDirectory(name.c_str(), &where)
                                        : OpenOutputDirectoryWithoutLinks(name.c_str(), &where, &link);
  if (!opened && !link.empty()) return LinkInFolder(std::move(link));
  if (!opened) return Failed(opened.failure());
  BatchInput input = OpenInFolder(where.directory.get(), where.base, follow_symlinks);
  if (input.kind == BatchInput::Kind::kRegular) input.where = std::move(where);
  return input;
}

bool NameLeadsTo(const BatchInput& input, const struct stat& file, bool follow_symlinks) {
  struct stat now {};
  const int look = follow_symlinks ? 0 : AT_SYMLINK_NOFOLLOW;
  return ::fstatat(input.where.directory.get(), input.where.base.c_str(), &now, look) == 0 &&
         SameFile(now, file);
}

Result<Sniff> SniffContent(int fd) {
  const std::unique_ptr<unsigned char[]> head(new unsigned char[kSniffSize]);
  std::size_t size = 0;
  // A read may return less than asked, so this goes on until 32 KiB or the end of the file.
  while (size < kSniffSize) {
    Result<std::size_t> got = PreadSome(fd, reinterpret_cast<char*>(head.get()) + size, kSniffSize - size,
                                        static_cast<off_t>(size));
    if (!got) return got.TakeFailure();
    if (*got == 0) break;
    size += *got;
  }
  // Must come before the search for NULs: an "A" in 16-bit units is 41 00 or 00 41 and would pass
  // for binary. An empty file counts as text.
  if (StartsWithUnitMark(reinterpret_cast<const char*>(head.get()), size)) return Sniff::kText;
  return std::memchr(head.get(), 0, size) != nullptr ? Sniff::kBinary : Sniff::kText;
}
