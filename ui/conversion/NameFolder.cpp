/*
 * Splits and joins paths purely as text, so "." and ".." parts stay unresolved.
 */
#include "conversion/NameFolder.h"

#include <unistd.h>

#include <climits>

std::string AbsoluteFolderOf(const std::string& file) {
  const std::size_t slash = file.rfind('/');
  // For "/in.txt" the cut below would leave "", mistaken for a relative name.
  if (slash == 0) return "/";
  const std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash);
  if (!folder.empty() && folder[0] == '/') return folder;
  char current[PATH_MAX];
  if (::getcwd(current, sizeof current) == nullptr) return {};
  return folder.empty() ? std::string(current) : NameInFolder(current, folder);
}

std::string NameInFolder(const std::string& folder, const std::string& name) {
  if (folder.empty() || name.empty() || name[0] == '/') return name;
  // Folder "/" with "a.txt" gives "/a.txt", without a doubled slash.
  return folder + (folder.back() == '/' ? "" : "/") + name;
}
