#pragma once
// The outcome of one system call, with its error number saved the moment it
// failed, so that no later call (a close, an unlink while cleaning up) can
// change what the caller sees.

#include <cerrno>

struct [[nodiscard]] SysResult {
  int error = 0;  // 0 when the call succeeded

  bool ok() const { return error == 0; }
  explicit operator bool() const { return ok(); }

  // From a call that returns -1 and sets errno when it fails.
  static SysResult Of(long returned) { return returned == -1 ? SysResult{errno} : SysResult{}; }
  static SysResult Failure(int error) { return SysResult{error}; }
};
