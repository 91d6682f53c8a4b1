#pragma once
// File names as both vesprel-convert and the window show them to a person,
// in every message: quoted so that a shell reads them back as the same bytes, and with every byte a terminal
// could act on written as an escape. A name is taken as UTF-8; control
// characters (C0, DEL, C1) and bytes that are not UTF-8 are escaped, as in
//   'a'$'\n''b'   'e'$'\033''[31mx'   "it's"   'u'$'\351''v'
// so that an escape sequence in a name is shown, never executed.

#include <string>
#include <string_view>

// Always quoted: the form for messages ("cannot open 'x.txt': ...").
[[nodiscard]] std::string QuotedName(std::string_view name);

// The name as it is when no byte of it needs an escape, else QuotedName:
// the form for a listing on a terminal.
[[nodiscard]] std::string ShownName(std::string_view name);
