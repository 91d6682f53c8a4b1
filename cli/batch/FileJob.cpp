#include "FileJob.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "BatchInput.h"
#include "FailureReport.h"
#include "FormCheck.h"
#include "output/FileConversion.h"
#include "output/LockedInput.h"

namespace {

// How often a name is looked up again when another program gave it another
// file between its open and its lock (a second run that replaced it).
constexpr int kLookUps = 3;

constexpr std::size_t kSmallestBlock = 4 << 10;

// A failure met here, at `step` of the file `name`.
FileVerdict Failed(Step step, Failure failure, const std::string& name) {
  return {FileVerdict::Failed{std::move(failure).At(step, name)}};
}

// A failure the conversion met: it names its step and file already.
FileVerdict Failed(Failure failure) { return {FileVerdict::Failed{std::move(failure)}}; }

FileVerdict Verdict(FileVerdict::Kind kind, std::uint64_t size = 0) { return {std::move(kind), size}; }

ConversionOptions OptionsFor(const std::string& name, const FileJobSettings& settings) {
  ConversionOptions options;
  options.lock_limit = settings.lock_limit;
  options.lock_wait_begins = [name] { PrintWaitingNote(name); };
  return options;
}

// The file to convert, locked from before its first byte is read until its
// new content is in place (a second conversion of it, here or in another
// program, waits). A file this user may not write is only read, under a
// shared lock, which waits for a conversion under way: converting it would
// fail with the reason kept here.
struct HeldFile {
  std::optional<LockedInput> locked;
  std::optional<Failure> unwritable;
};

bool MayNotWrite(const Failure& failure) {
  return failure.reason == Reason::kSystem && (failure.error == EACCES || failure.error == EPERM ||
                                               failure.error == EROFS || failure.error == ETXTBSY);
}

Result<HeldFile> Hold(int fd, const LockPatience& patience) {
  Result<LockedInput> locked = LockInputForWriting(fd, patience);
  if (locked) return HeldFile{std::move(*locked), std::nullopt};
  if (!MayNotWrite(locked.failure())) return locked.TakeFailure();
  if (Status shared = LockWholeFile(fd, LockKind::kShared, patience); !shared && !KeepsNoLocks(shared.failure())) {
    return shared.TakeFailure();
  }
  return HeldFile{std::nullopt, locked.TakeFailure()};
}

// Converts the file behind `input` into a copy that will take its place,
// through the descriptor it was read by; the file stays locked, held by the
// pending conversion, until FinishFileJob. Should the name lead elsewhere by
// then, or the file have changed, nothing is written there.
// The converted copy's own inode is this name's too: once it has taken the
// file's place, a later name that leads to it is the same file.
Status ClaimCopy(const PendingConversion& pending, ClaimTurn& turn) {
  struct stat copy {};
  if (Status looked = StatusOf(::fstat(pending.copy_fd(), &copy)); !looked) return looked;
  turn.ClaimCopy(copy);
  return {};
}

FileVerdict ConvertInPlace(const std::string& name, BatchInput& input, HeldFile& held,
                           const FileJobSettings& settings) {
  if (held.unwritable) return Failed(Step::kCreate, std::move(*held.unwritable), name);
  if (Status rewound = StatusOf(::lseek(input.fd.get(), 0, SEEK_SET)); !rewound) {
    return Failed(Step::kRead, rewound.TakeFailure(), name);
  }
  // Buffers no larger than the file: small files are the common case.
  const auto size = static_cast<std::size_t>(input.info.st_size);
  const std::size_t rounded = (size / kSmallestBlock + 1) * kSmallestBlock;
  ConversionOptions options = OptionsFor(name, settings);
  options.block_size = std::min(rounded, options.block_size);
  auto pending = std::make_unique<PendingConversion>(std::move(input.fd), std::move(*held.locked),
                                                     std::move(input.where), name.c_str(), settings.follow_symlinks,
                                                     options);
  if (!pending->outcome().ok()) return Failed(*pending->outcome().failure);
  const std::int64_t line_count = pending->outcome().line_count;
  return Verdict(FileVerdict::Pending{line_count, {}, std::move(pending), input.info},
                 static_cast<std::uint64_t>(input.info.st_size));
}

// What -v tells of a file that changes: its lines as they are now, before
// any conversion (the file is locked for -i).
FileVerdict Changes(const std::string& name, BatchInput& input, HeldFile& held, const FileJobSettings& settings) {
  LineChanges changes;
  if (settings.locate) {
    Result<LineChanges> located = LocateLineChanges(input.fd.get());
    if (!located) return Failed(Step::kRead, located.TakeFailure(), name);
    changes = std::move(*located);
  }
  if (settings.check) {
    return Verdict(FileVerdict::WouldChange{std::move(changes)}, static_cast<std::uint64_t>(input.info.st_size));
  }
  FileVerdict verdict = ConvertInPlace(name, input, held, settings);
  if (FileVerdict::Pending* pending = verdict.As<FileVerdict::Pending>()) pending->changes = std::move(changes);
  return verdict;
}

FileVerdict Judge(const std::string& name, BatchInput& input, HeldFile& held, const FileJobSettings& settings) {
  const auto size = static_cast<std::uint64_t>(input.info.st_size);
  if (!settings.force) {
    Result<Sniff> sniff = SniffContent(input.fd.get());
    if (!sniff) return Failed(Step::kRead, sniff.TakeFailure(), name);
    if (*sniff == Sniff::kBinary) return Verdict(FileVerdict::SkippedBinary{}, size);
  }
  Result<Form> form = CheckForm(input.fd.get());
  if (!form) return Failed(Step::kRead, form.TakeFailure(), name);
  if (*form == Form::kInForm) return Verdict(FileVerdict::InForm{}, size);
  return Changes(name, input, held, settings);
}

FileVerdict Examine(const std::string& name, const FileJobSettings& settings, ClaimTurn& turn) {
  for (int look = 0; look < kLookUps; ++look) {
    BatchInput input = OpenBatchInput(name, settings.follow_symlinks, !settings.check);
    switch (input.kind) {
      case BatchInput::Kind::kFailed:
        return Failed(Step::kOpen, std::move(input.failure), name);
      case BatchInput::Kind::kSpecial:
        return Verdict(FileVerdict::SkippedSpecial{});
      case BatchInput::Kind::kSymbolicLink:
        return Verdict(FileVerdict::SkippedSymbolicLink{std::move(input.link)});
      case BatchInput::Kind::kRegular:
        break;
    }
    turn.Claim(input.info);
    HeldFile held;
    if (!settings.check) {
      // A later name of a file never holds its lock: an earlier name of it
      // would wait for that lock as for another program's.
      if (turn.Outcome()) return Verdict(FileVerdict::SameFile{});
      Result<HeldFile> hold = Hold(input.fd.get(), PatienceFor(OptionsFor(name, settings)));
      if (!hold) return Failed(Step::kCreate, hold.TakeFailure(), name);
      held = std::move(*hold);
      // Another program may have given the name a new file while this one
      // waited (a second run over the same tree): that one is converted,
      // claimed out of turn (the turn is not held across the lock's wait).
      if (!NameLeadsTo(input, input.info, settings.follow_symlinks)) continue;
      // As it is now, after whatever the program held it for did to it.
      if (Status looked = StatusOf(::fstat(input.fd.get(), &input.info)); !looked) {
        return Failed(Step::kRead, looked.TakeFailure(), name);
      }
    }
    return Judge(name, input, held, settings);
  }
  return Failed(Step::kCreate, Failure::Because(Reason::kReplaced), name);
}

}  // namespace

FileVerdict RunFileJob(const std::string& name, const FileJobSettings& settings, ClaimTurn& turn) {
  FileVerdict verdict = Examine(name, settings, turn);
  if (!turn.claimed()) return verdict;
  if (settings.check) {
    verdict.claim_undecided = true;
    return verdict;
  }
  // Told only once every earlier name has claimed its file, so that the
  // earliest name of a file is the one done: a later one's work, a copy
  // included, is dropped.
  if (const std::optional<std::size_t> first = turn.Outcome()) {
    return Verdict(FileVerdict::SameFile{*first});
  }
  if (const FileVerdict::Pending* pending = verdict.As<FileVerdict::Pending>()) {
    if (Status claimed = ClaimCopy(*pending->conversion, turn); !claimed) {
      return Failed(Step::kWrite, claimed.TakeFailure(), name);
    }
  }
  return verdict;
}

FileVerdict FinishFileJob(FileVerdict verdict, bool copy_on_disk, const FileJobSettings& settings) {
  FileVerdict::Pending& pending = std::get<FileVerdict::Pending>(verdict.kind);
  // The old times go on through descriptors, before the lock ends.
  if (settings.keep_date) pending.conversion->KeepTimes(pending.info);
  ConversionOutcome outcome = pending.conversion->Commit(copy_on_disk);
  // The lock ends here, with the new content in place (or none written).
  pending.conversion.reset();
  if (!outcome.ok()) return Failed(std::move(*outcome.failure));
  return Verdict(FileVerdict::Converted{outcome.line_count, std::move(pending.changes)}, verdict.size);
}
