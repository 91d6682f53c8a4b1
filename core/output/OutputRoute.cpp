/*
 * Applies the caller's commit settings: times not asked for, or names the caller flushes, count as
 * success.
 */
#include "output/OutputRoute.h"

#include <sys/stat.h>

#include "system/FdIo.h"

Status CommitSettings::PutKeptTimes(int fd) const {
  if (!kept_times) return {};
  return StatusOf(::futimens(fd, kept_times->data()));
}

Status CommitSettings::FlushNames(int directory_fd) const {
  if (names_flushed_by_caller) return {};
  return SyncDirectory(directory_fd);
}
