#pragma once
// Why something failed, as a value: the step that failed, the system's error
// number saved at the very call that failed, the file it was about and that
// file's role, or a reason of the program's own, and where the converted text
// was kept when it could not take its place. A function that can fail
// returns a Result (a value or a Failure) or a Status (nothing or a
// Failure); nobody reads errno after the call that set it has returned
// through others. The same value reaches both front ends, which put it into
// words in one place (report/).

#include <cerrno>
#include <optional>
#include <string>
#include <utility>

// What was being done to the file: the verb of "cannot open 'x'".
enum class Step { kOpen, kCreate, kRead, kWrite };

// Which of a conversion's files a failure is about.
enum class Role {
  kNone,             // not known yet: the caller that knows the file names it
  kInput,            // the file read
  kOutput,           // the file written
  kTemporaryFolder,  // the folder that was to hold a copy or a spill file ($TMPDIR, /tmp): `place`
};

// Why, when it is not simply a system error number.
enum class Reason {
  kSystem,        // `error` holds the system's error number
  kReplaced,      // the output's name was given to another file meanwhile
  kGone,          // the output's name was removed meanwhile
  kChanged,       // the file was written by another program while it was converted
  kLocked,        // another program held a lock on the file for longer than the wait allowed
  kIsDirectory,   // a directory where a file was wanted
  kIsTheInput,    // the output is the input file itself
  kStopped,       // the user stopped it: no failure to report (the one way a stop is told)
  kNoMemory,      // no memory or thread for the work
  kUnrestorable,  // writing would take away a capability or set-ID bit this user cannot put back
  kBlanksNotHeld,  // a long blank run of a pipe's text found no temporary file; `error` tells why
  kCopyNotHeld,   // the converted copy could not be made or written in `place` ($TMPDIR, /tmp); `error` tells why
  kNoCleanupPlace,  // too many named temporary files at once to remove them all on an interrupt
};

struct Failure {
  Step step = Step::kWrite;
  Reason reason = Reason::kSystem;
  int error = 0;     // the system's error number (Reason::kSystem, and behind kBlanksNotHeld), else 0
  std::string file{};  // the file it is about, as the user named it; "" until known
  std::string place{};  // kCopyNotHeld: the folders tried for the copy, as "$TMPDIR (/x) or /tmp"
  Role role = Role::kNone;
  std::string kept_copy{};  // the path of the copy that holds the converted text, when it could not take its place

  // The failure a call just reported in errno.
  static Failure FromErrno() { return System(errno); }
  static Failure System(int error) { return Failure{.error = error}; }
  static Failure Because(Reason reason) { return Failure{.reason = reason}; }

  bool stopped() const { return reason == Reason::kStopped; }
  // The same failure, told as a failure at `step` of `file`: the input for
  // an open or a read, the output for a create or a write, unless a role
  // was given already (the temporary folder).
  Failure At(Step at, std::string name) && {
    step = at;
    file = std::move(name);
    if (role == Role::kNone || role == Role::kInput || role == Role::kOutput) {
      role = at == Step::kOpen || at == Step::kRead ? Role::kInput : Role::kOutput;
    }
    return std::move(*this);
  }
};

// A value, or the failure that kept it from being had.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: a value converts to its result
  Result(Failure failure) : failure_(std::move(failure)) {}  // NOLINT

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  T& value() { return *value_; }
  const T& value() const { return *value_; }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  const Failure& failure() const { return failure_; }
  Failure TakeFailure() { return std::move(failure_); }
  // The system's error number of a failure, 0 on success.
  int error() const { return ok() ? 0 : failure_.error; }

 private:
  std::optional<T> value_;
  Failure failure_;
};

// Success, or the failure.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : failure_(std::move(failure)) {}  // NOLINT

  bool ok() const { return !failure_.has_value(); }
  explicit operator bool() const { return ok(); }
  const Failure& failure() const { return *failure_; }
  Failure TakeFailure() { return std::move(*failure_); }
  int error() const { return ok() ? 0 : failure_->error; }

 private:
  std::optional<Failure> failure_;
};

using Status = Result<void>;

// From a call that returns -1 and sets errno when it fails: errno is read here,
// right after the call.
inline Status StatusOf(long returned) {
  if (returned == -1) return Failure::FromErrno();
  return {};
}
