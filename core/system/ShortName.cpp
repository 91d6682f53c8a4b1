/*
 * Joins a stem and a suffix into a name that fits one directory entry.
 */
#include "system/ShortName.h"

#include <climits>

namespace {

bool ContinuesACharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

std::string NameWithin(const std::string& stem, const std::string& suffix, std::size_t room) {
  const std::size_t reserved = suffix.size() + room;
  if (reserved >= NAME_MAX) return suffix;
  std::size_t length = stem.size();
  if (length + reserved > NAME_MAX) {
    // With NAME_MAX at 255, a 250-byte stem and 10 reserved bytes leave 245; if byte 245 continues
    // a character, the cut moves back to that character's first byte.
    length = NAME_MAX - reserved;
    while (length > 0 && ContinuesACharacter(stem[length])) --length;
  }
  return stem.substr(0, length) + suffix;
}
