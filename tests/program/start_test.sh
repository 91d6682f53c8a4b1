#!/usr/bin/env bash
# Runs the real program where it needs no window or can have none: --help and
# --version answer on standard output and exit 0, with no display at all; with
# no display, a display that does not answer, or a window system that cannot
# start, the program says so in one line on standard error, with the advice
# to use vesprel-convert, and exits 1; an option it does not know is a usage
# error (64).
# Usage: start_test.sh PATH/TO/vesprel
set -euo pipefail
program=$(realpath "$1")
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d /tmp/vs.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -m 0700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
unset QT_QPA_PLATFORM WAYLAND_SOCKET
# A display number nobody serves.
for n in $(seq 350 400); do [ -e "/tmp/.X11-unix/X$n" ] || { unused=:$n; break; }; done

# Runs env with the arguments given (the environment's changes, options first,
# then the program and its arguments) in $work;
# sets `status` and leaves its output in $work/out and $work/err.
run() {
  status=0
  (cd "$work" && exec env "$@") >"$work/out" 2>"$work/err" </dev/null || status=$?
}
lines_of() { wc -l <"$1"; }

for answer in --help --version; do
  run -u DISPLAY -u WAYLAND_DISPLAY "$program" "$answer"
  [ "$status" -eq 0 ] || fail "$answer without a display: exit status $status: $(cat "$work/err")"
  [ ! -s "$work/err" ] || fail "$answer wrote to standard error: $(cat "$work/err")"
  case $answer in
    --help)
      grep -q '^Usage: vesprel \[FILE\]\.\.\.$' "$work/out" || fail "--help gave no usage: $(cat "$work/out")"
      grep -q 'vesprel-convert' "$work/out" || fail "--help does not name vesprel-convert"
      ;;
    --version)
      grep -qx 'vesprel [0-9][0-9.]*' "$work/out" || fail "--version said: $(cat "$work/out")"
      ;;
  esac
done
# shellcheck disable=SC2016 # the inner shell expands $0
run -u DISPLAY -u WAYLAND_DISPLAY sh -c 'exec "$0" --help >/dev/full' "$program"
[ "$status" -eq 1 ] || fail "--help into a full disk: exit status $status"

# No window can be had: one line, the reason and the advice, exit status 1,
# also for several files (told before a window is opened for each), and for
# "--help" as a file's name after "--". A platform that fails inside the
# toolkit is found by each window's process: there, one file.
cases=(
  "no display|-u DISPLAY -u WAYLAND_DISPLAY|no display: neither DISPLAY nor WAYLAND_DISPLAY is set|2"
  "a display nobody serves|-u WAYLAND_DISPLAY DISPLAY=$unused|cannot reach the X display '$unused'|2"
  "a Wayland socket nobody serves|-u DISPLAY WAYLAND_DISPLAY=wayland-none|cannot reach the Wayland compositor '$work/runtime/wayland-none'|2"
  "a platform that does not exist|QT_QPA_PLATFORM=nosuch|the window system did not start|1"
)
for case in "${cases[@]}"; do
  IFS='|' read -r what environment reason files <<<"$case"
  names=("$work/a file.txt" --help)
  # shellcheck disable=SC2086 # the environment changes are words
  run $environment "$program" -- "${names[@]:0:files}"
  [ "$status" -eq 1 ] || fail "$what: exit status $status"
  [ "$(lines_of "$work/err")" -eq 1 ] || fail "$what: not one line: $(cat "$work/err")"
  grep -qF "vesprel: $reason" "$work/err" || fail "$what: the line does not say why: $(cat "$work/err")"
  grep -qF 'vesprel-convert' "$work/err" || fail "$what: the line does not name vesprel-convert: $(cat "$work/err")"
  [ ! -s "$work/out" ] || fail "$what: wrote to standard output"
done

# An option the program does not know, such as the toolkit's own.
run -u DISPLAY -u WAYLAND_DISPLAY "$program" -platform offscreen
[ "$status" -eq 64 ] || fail "an unknown option: exit status $status"
grep -qx "vesprel: unknown option '-platform'" "$work/err" || fail "an unknown option: $(cat "$work/err")"
echo "the program answers and explains itself without a window"
