#pragma once
// The option table (OptionTable.h) as the manual page's troff: its SYNOPSIS
// (every option of each form) and its OPTIONS, and the page written from a
// template whose marker lines stand for them.

#include <string>

// The lines of the SYNOPSIS section, after ".SH SYNOPSIS".
std::string ManualSynopsis();

// The OPTIONS section after ".SH OPTIONS": an entry for each option, then
// where options may stand and which go with which form.
std::string ManualOptions();

// The template's lines with the marker lines `kSynopsisMarker` and
// `kOptionsMarker` (troff comments) replaced by the two sections.
inline constexpr const char kSynopsisMarker[] = ".\\\" SYNOPSIS: from the option table";
inline constexpr const char kOptionsMarker[] = ".\\\" OPTIONS: from the option table";
std::string ManualPage(const std::string& page_template);
