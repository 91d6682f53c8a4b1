#pragma once
// How vesprel-convert -i or --check was asked to run.

#include "FileJob.h"

struct BatchSettings {
  FileJobSettings job;
  bool quiet = false;      // failures only: no line for each converted file, no notes, no summary
  bool zero = false;       // names listed end with NUL
  bool exit_code = false;  // -i: exit 1 when a file was changed
  unsigned jobs = 0;       // threads; 0: one for each processor this process may use
};
