#pragma once
// Would converting a file change it? Nothing is written anywhere. Text in
// bytes is scanned for what the conversion would change (ByteFormScan);
// text that begins with the byte-order mark of 16- or 32-bit units is
// converted through the core, exactly as -i would, and what comes out is
// compared with the file's own bytes, so that the answer follows whatever
// the core does with such text.

#include "system/Failure.h"

enum class Form { kInForm, kWouldChange };

// Reads `input_fd` from its current offset to its end (and at offsets from
// there with pread). Stops soon after the first byte that differs. Fails
// when the file cannot be read.
Result<Form> CheckForm(int input_fd);
