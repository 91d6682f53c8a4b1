#!/usr/bin/env bash
# Runs the real program in a real X server (Xvfb) and converts text stored in
# 16-bit units through its window, as a user would: type the names of a
# 16-bit little-endian file with its byte-order mark and of a new output,
# Enter (OK), dismiss the report, check the output's bytes, Esc. The lines
# must end in the file's own units (0D 00 0A 00), with the blank unit at the
# end of the first line dropped and nothing else shifted.
# Usage: unit_text_test.sh PATH/TO/vesprel
set -euo pipefail
program=$(realpath "$1")

source "$(dirname "$0")/x_session.sh"
start_session /tmp/vu.XXXXXX
start_x_server 191 240
set_program_environment

# The mark, "Hello " LF "World" LF, in 16-bit little-endian units.
printf '\xff\xfeH\0e\0l\0l\0o\0 \0\n\0W\0o\0r\0l\0d\0\n\0' >"$work/in16.txt"

start_program
focus "$main"
type_names "$work/in16.txt" "$work/out16.txt"
xdotool key Return

dismiss_report focus "Enter"

has_bytes "$work/out16.txt" '\xff\xfeH\0e\0l\0l\0o\0\r\0\n\0W\0o\0r\0l\0d\0\r\0\n\0' ||
  fail "output differs: $(bytes_of "$work/out16.txt")"

focus "$main"
escape_ends_program
echo "the window converted 16-bit text in its units"
