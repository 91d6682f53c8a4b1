#!/usr/bin/env bash
# Runs the real program in Xvfb, driven by the keyboard, where the window's
# conversion meets what vesprel-convert meets:
# - a file converted into itself gets text appended by a program that takes
#   no lock while the conversion stands at the exchange of names (held there
#   by gdb): the window's failure box comes up, the appended text is kept,
#   and so is the converted copy;
# - started with standard input, output and error closed, the program
#   converts as ever: no file it opens takes their place.
# Usage: last_check_test.sh PATH/TO/vesprel
set -euo pipefail
program=$(realpath "$1")

source "$(dirname "$0")/x_session.sh"
start_session /tmp/vc.XXXXXX
start_x_server 241 290
set_program_environment
command -v gdb >/dev/null || { echo "SKIP: gdb is not installed"; exit 0; }

printf 'one  \ntwo\n' >"$work/f.txt"
# The leak checker of a sanitizer build cannot run under a debugger.
(cd "$work" && ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 exec gdb -q -batch \
  -ex 'set breakpoint pending on' -ex 'break renameat2' -ex run \
  -ex 'shell printf "more\n" >>f.txt' -ex delete -ex continue --args "$program") >>"$logs/program.log" 2>&1 &
program_pid=$!
main=$(timeout 60 xdotool search --sync --onlyvisible --name "^$main_caption\$" | head -n 1) ||
  fail "the main window did not appear under gdb"
focus "$main"
type_names "$work/f.txt" "$work/f.txt"
xdotool key Return
box=$(window 'System Error') || fail "no failure box after a change at the exchange of names"
focus "$box"
xdotool key Return
gone 'System Error' || fail "Enter did not close the failure box"
has_bytes "$work/f.txt" 'one  \ntwo\nmore\n' || fail "the appended text was lost: $(bytes_of "$work/f.txt")"
kept=$(find "$work" -maxdepth 1 -name '.vesprel-*' | head -n 1)
[ -n "$kept" ] || fail "no converted copy kept: $(ls -a "$work")"
has_bytes "$kept" 'one\r\ntwo\r\n' || fail "the kept copy differs: $(bytes_of "$kept")"
rm -f "$kept"
focus "$main"
escape_ends_program

printf 'a \nb\n' >"$work/in.txt"
(cd "$work" && exec "$program" <&- >&- 2>&-) &
program_pid=$!
main=$(window "$main_caption") || fail "the main window did not appear with its standard descriptors closed"
focus "$main"
type_names "$work/in.txt" "$work/out.txt"
xdotool key Return
dismiss_report focus "a conversion with the standard descriptors closed"
has_bytes "$work/out.txt" 'a\r\nb\r\n' || fail "output differs: $(bytes_of "$work/out.txt")"
has_bytes "$work/in.txt" 'a \nb\n' || fail "the input changed: $(bytes_of "$work/in.txt")"
focus "$main"
escape_ends_program
echo "PASS"
