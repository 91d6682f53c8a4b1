/*
 * Runs git as a child process with its standard output on a pipe, gathers the NUL-ended records it
 * prints and turns them into file names. The order is fixed: start the child, close the parent's
 * write end, drain the pipe, reap the child, and only then look at whether the reading failed.
 * Git's exit status goes back beside the names, for the caller to judge.
 */
#include "GitFiles.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string_view>

#include "NameList.h"
#include "system/FdIo.h"

extern char** environ;

namespace {

// Each record: "MODE OBJECT STAGE\tPATH". The stage lists a file in a merge
// conflict up to three times, one after another.
constexpr std::string_view kGitLink = "160000";
constexpr std::string_view kSymbolicLink = "120000";

// The dup2 copy on standard output stays open across exec, while the pipe's own two descriptors,
// opened with O_CLOEXEC, close there.
Result<pid_t> SpawnGit(int output_fd) {
  char* const argv[] = {const_cast<char*>("git"), const_cast<char*>("ls-files"), const_cast<char*>("-z"),
                        const_cast<char*>("--stage"), const_cast<char*>("--"),
                        const_cast<char*>(":(attr:eol=crlf)"), const_cast<char*>(":(attr:!text)"), nullptr};
  posix_spawn_file_actions_t actions;
  if (int error = ::posix_spawn_file_actions_init(&actions); error != 0) return Failure::System(error);
  ::posix_spawn_file_actions_adddup2(&actions, output_fd, STDOUT_FILENO);
  pid_t pid = -1;
  const int error = ::posix_spawnp(&pid, "git", &actions, nullptr, argv, environ);
  ::posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return Failure::System(error);
  return pid;
}

Result<int> ExitStatusOf(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return Failure::FromErrno();
  }
  // A child ended by a signal gives 128 plus the signal's number, as in a shell: SIGKILL (9)
  // becomes 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::vector<std::string> FilesOf(const std::vector<std::string>& records) {
  std::vector<std::string> names;
  for (const std::string& record : records) {
    // The first tab ends the fixed fields, so a path that has tabs of its own stays whole.
    const std::size_t tab = record.find('\t');
    if (tab == std::string::npos) continue;
    const std::string_view mode = std::string_view(record).substr(0, record.find(' '));
    if (mode == kGitLink || mode == kSymbolicLink) continue;
    std::string name = record.substr(tab + 1);
    if (!names.empty() && names.back() == name) continue;
    names.push_back(std::move(name));
  }
  return names;
}

}  // namespace

Result<GitFileList> ListGitFilesForCrLf() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return Failure::FromErrno();
  UniqueFd read_end(ends[0]);
  UniqueFd write_end(ends[1]);
  Result<pid_t> git = SpawnGit(write_end.get());
  // While this end is open in the parent, the read below would never see end of file.
  write_end.Close();
  if (!git) return git.TakeFailure();
  Result<std::vector<std::string>> records = ReadNulSeparated(read_end.get());
  read_end.Close();
  // Reaped even after a failed read, so that no zombie stays; with the read end closed first, a
  // git still writing cannot block on a full pipe.
  Result<int> status = ExitStatusOf(*git);
  if (!records) return records.TakeFailure();
  if (!status) return status.TakeFailure();
  return GitFileList{FilesOf(*records), *status};
}
