#pragma once
// Would converting a file change it? Decided by converting it through the
// core, exactly as -i would, and comparing what comes out with the file's
// own bytes; nothing is written anywhere. Whatever the core converts and
// however (bytes, or 16- and 32-bit units chosen by a byte-order mark),
// the answer follows it.

enum class Form { kInForm, kWouldChange, kReadError };

struct FormCheck {
  Form form = Form::kReadError;
  int error = 0;  // kReadError: the system's reason, when known
};

// Reads `input_fd` from its current offset to its end (and at offsets from
// there with pread). Stops soon after the first byte that differs.
[[nodiscard]] FormCheck CheckForm(int input_fd);
