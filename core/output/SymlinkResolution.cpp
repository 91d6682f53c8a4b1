/*
 * Follows a chain of links one hop at a time with lstat and readlink, rewriting the path as text;
 * links among its directories are left to the kernel.
 */
#include "output/SymlinkResolution.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

constexpr int kMaxLinks = 40;  // as the kernel's own limit

std::optional<std::string> ReadLink(const std::string& path) {
  std::vector<char> text(256);
  for (;;) {
    const ssize_t size = ::readlink(path.c_str(), text.data(), text.size());
    if (size < 0) return std::nullopt;
    // readlink cuts a long target short without an error, so a completely filled buffer counts as
    // truncated and is retried doubled.
    if (static_cast<std::size_t>(size) < text.size()) return std::string(text.data(), size);
    text.resize(text.size() * 2);
  }
}

}  // namespace

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::optional<std::string> ResolveFinalSymlinks(const std::string& name) {
  std::string path = name;
  // The extra pass lets a chain of exactly 40 links still have its end checked.
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    const std::optional<std::string> link = ReadLink(path);
    if (!link || link->empty()) return std::nullopt;
    // A relative target counts from the link's own directory: "a/b" pointing to "c" gives "a/c".
    path = (*link)[0] == '/' || path.find('/') == std::string::npos
               ? *link
               : DirectoryOf(path) + "/" + *link;
  }
  return std::nullopt;
}
