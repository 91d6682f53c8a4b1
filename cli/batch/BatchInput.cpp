#include "BatchInput.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include <utility>

#include "engine/ByteFormScan.h"

namespace {

constexpr std::size_t kSniffSize = 32 << 10;

BatchInput Failed(Failure failure) {
  BatchInput input;
  input.failure = std::move(failure);
  return input;
}

BatchInput Special() {
  BatchInput input;
  input.kind = BatchInput::Kind::kSpecial;
  return input;
}

// The kind of file `info` describes, or nothing when it is a regular file.
std::optional<BatchInput> NotRegular(const struct stat& info) {
  if (S_ISREG(info.st_mode)) return std::nullopt;
  if (S_ISDIR(info.st_mode)) return Failed(Failure::Because(Reason::kIsDirectory));
  return Special();
}

}  // namespace

BatchInput OpenBatchInput(const std::string& name) {
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) return Failed(Failure::FromErrno());
  if (std::optional<BatchInput> other = NotRegular(info)) return std::move(*other);

  constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  FdResult opened = FdOf(::open(name.c_str(), kFlags | O_NOATIME));
  // O_NOATIME is only for the file's owner (or root).
  if (!opened && opened.error() == EPERM) opened = FdOf(::open(name.c_str(), kFlags));
  if (!opened) return Failed(opened.TakeFailure());
  UniqueFd fd = std::move(*opened);
  if (::fstat(fd.get(), &info) != 0) return Failed(Failure::FromErrno());
  if (std::optional<BatchInput> other = NotRegular(info)) return std::move(*other);
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);

  BatchInput input;
  input.kind = BatchInput::Kind::kRegular;
  input.fd = std::move(fd);
  input.info = info;
  return input;
}

Result<Sniff> SniffContent(int fd) {
  const std::unique_ptr<unsigned char[]> head(new unsigned char[kSniffSize]);
  std::size_t size = 0;
  while (size < kSniffSize) {
    Result<std::size_t> got = PreadSome(fd, reinterpret_cast<char*>(head.get()) + size, kSniffSize - size,
                                        static_cast<off_t>(size));
    if (!got) return got.TakeFailure();
    if (*got == 0) break;
    size += *got;
  }
  if (StartsWithUnitMark(reinterpret_cast<const char*>(head.get()), size)) return Sniff::kText;
  return std::memchr(head.get(), 0, size) != nullptr ? Sniff::kBinary : Sniff::kText;
}
