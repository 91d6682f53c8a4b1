// vesprel-convert-manual TEMPLATE PAGE: writes the manual page PAGE from
// TEMPLATE, the option table's SYNOPSIS and OPTIONS in place of their marker
// lines (OptionManual.h). Run by the build.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "OptionManual.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    static_cast<void>(std::fputs("usage: vesprel-convert-manual TEMPLATE PAGE\n", stderr));  // the status says it too
    return 64;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::ostringstream page_template;
  page_template << in.rdbuf();
  if (!in) {
    static_cast<void>(std::fprintf(stderr, "vesprel-convert-manual: cannot read %s\n", argv[1]));
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << ManualPage(page_template.str());
  out.close();
  if (!out) {
    static_cast<void>(std::fprintf(stderr, "vesprel-convert-manual: cannot write %s\n", argv[2]));
    return 1;
  }
  return 0;
}
