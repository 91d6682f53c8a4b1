#pragma once
// --git: the files a repository holds that must be text with CR LF, asked of
// git itself. Git checks out a file as it was committed unless its
// attributes say otherwise: those it checks out with CR LF (eol=crlf) must
// be in form, and so must those whose text attribute is unspecified (no
// attribute at all, as in a repository without .gitattributes). Files git
// treats as text of its own (text, text=auto, without eol=crlf) are checked
// out with LF on this system, and binary ones (-text) are left as they are:
// neither is listed. Submodules and symbolic links are not files to convert.

#include <string>
#include <vector>

#include "system/Failure.h"

struct GitFileList {
  std::vector<std::string> names;  // relative to the current folder, as git gives them
  int git_status = 0;              // git's own exit status: not 0 when it failed (it said why)
};

// Runs `git ls-files` in the current folder, on what lies below it.
// Fails when git cannot be run or its answer read.
Result<GitFileList> ListGitFilesForCrLf();
