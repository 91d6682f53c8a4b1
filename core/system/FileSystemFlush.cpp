#include "system/FileSystemFlush.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

SysResult FileSystemFlush::Add(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return SysResult::Failure(errno);
  for (const FileSystem& known : file_systems_) {
    if (known.device == info.st_dev) return {};
  }
  FdResult own = FdResult::Of(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
  if (!own.fd) return SysResult::Failure(own.error);
  file_systems_.push_back({info.st_dev, std::move(own.fd)});
  return {};
}

SysResult FileSystemFlush::Flush() const {
  for (const FileSystem& file_system : file_systems_) {
    if (const SysResult synced = SysResult::Of(::syncfs(file_system.fd.get())); !synced) return synced;
  }
  return {};
}

SysResult WrittenBackWithoutError(int fd) {
  constexpr unsigned kWaitAndWrite = SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
  return SysResult::Of(::sync_file_range(fd, 0, 0, kWaitAndWrite));
}
