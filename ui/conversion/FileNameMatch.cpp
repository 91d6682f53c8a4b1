#include "conversion/FileNameMatch.h"

#include <QString>

#include <dirent.h>
#include <sys/stat.h>

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Letter case is folded the way the name fields change it: over all of
// Unicode, not only ASCII, whatever the locale.
QString Folded(const std::string& name) { return QString::fromUtf8(name).toCaseFolded(); }

// The one entry of `directory` equal to `component` without regard to case,
// or an empty string when there is none or more than one.
std::string UniqueEntryIgnoringCase(const std::string& directory, const std::string& component) {
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return {};
  const QString wanted = Folded(component);
  std::string found;
  int matches = 0;
  while (const dirent* entry = readdir(dir)) {
    if (Folded(entry->d_name) == wanted && ++matches == 1) found = entry->d_name;
  }
  closedir(dir);
  return matches == 1 ? found : std::string{};
}

}  // namespace

std::string MatchFileName(const std::string& name) {
  std::string matched;  // the part of the name resolved so far, with its trailing '/'
  std::size_t pos = 0;
  while (pos < name.size()) {
    const std::size_t slash = name.find('/', pos);
    const std::size_t end = slash == std::string::npos ? name.size() : slash;
    const std::string component = name.substr(pos, end - pos);
    const bool special = component.empty() || component == "." || component == "..";
    if (special || Exists(matched + component)) {
      matched += component;
    } else {
      const std::string entry = UniqueEntryIgnoringCase(matched, component);
      if (entry.empty()) return matched + name.substr(pos);
      matched += entry;
    }
    if (slash == std::string::npos) break;
    matched += '/';
    pos = slash + 1;
  }
  return matched;
}

std::string FileForFieldName(const std::string& name, const std::string& chosenPath) {
  if (!chosenPath.empty() && name == chosenPath) return name;
  return MatchFileName(name);
}
