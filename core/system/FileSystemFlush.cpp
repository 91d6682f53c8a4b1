/*
 * Collects one descriptor for each distinct device number, so that Flush calls syncfs(2) once per
 * file system however many files were added.
 */
#include "system/FileSystemFlush.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Status FileSystemFlush::Add(int fd) {
  struct stat info {};
  if (Status looked = StatusOf(::fstat(fd, &info)); !looked) return looked;
  for (const FileSystem& known : file_systems_) {
    if (known.device == info.st_dev) return {};
  }
  FdResult own = FdOf(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
  if (!own) return own.TakeFailure();
  // The duplicate is owned by the list and closed with it.
  file_systems_.push_back({info.st_dev, std::move(*own)});
  return {};
}

Status FileSystemFlush::Flush() const {
  for (const FileSystem& file_system : file_systems_) {
    if (Status synced = StatusOf(::syncfs(file_system.fd.get())); !synced) return synced;
  }
  return {};
}

Status WrittenBackWithoutError(int fd) {
  constexpr unsigned kWaitAndWrite = SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
  // Offset 0 with length 0 covers the file from its start to its end.
  return StatusOf(::sync_file_range(fd, 0, 0, kWaitAndWrite));
}
