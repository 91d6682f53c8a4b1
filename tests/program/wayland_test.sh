#!/usr/bin/env bash
# Runs the real program under a real Wayland compositor (weston's headless
# back end, no X server): started as "Open With" starts it, from another
# folder, with a file, it converts into a name typed without a folder, made
# beside the file; the report, the progress box and the file dialog are each
# given the main window as their parent, so that a desktop places them over
# it; the report is wide enough for its whole caption; Stop ends a conversion
# that waits; Cancel ends the program with status 0. A headless compositor
# takes no keys from outside, so the program is driven as assistive technology
# drives it, through the accessibility bus. With SHOTS_DIR set, saves
# screenshots of the window, a report and the progress box there
# (wayland-*.png).
# Usage: wayland_test.sh PATH/TO/vesprel
set -euo pipefail
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
. "$here/x_session.sh"

start_session /tmp/vw.XXXXXX
mkdir -m 0700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
unset DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE WAYLAND_SOCKET
export WAYLAND_DISPLAY=wayland-vesprel
weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 --socket="$WAYLAND_DISPLAY" \
  --no-config --idle-time=0 ${SHOTS_DIR:+--debug} >"$logs/weston.log" 2>&1 &
compositor_pid=$!

compositor_answers() { [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && grep -q 'launching' "$logs/weston.log"; }
eventually compositor_answers || fail "weston did not start: $(cat "$logs/weston.log")"

start_accessibility_bus
# The headless compositor has no seat (no keyboard, no pointer); Qt 6.4's
# Wayland text input then crashes when a focused field draws its cursor. A
# desktop always has a seat; here the program takes no input method.
export QT_IM_MODULE=none
# Under the leak checker: Qt's Wayland client keeps memory to the end, which
# the suppressions name by library; a full unwind finds that library on the
# stack of each such allocation.
[ -z "${LSAN_OPTIONS:-}" ] || export LSAN_OPTIONS="$LSAN_OPTIONS:fast_unwind_on_malloc=0"

drive() { /usr/bin/python3 "$here/atspi_drive.py" "$@"; }
# A screenshot of the whole output, after a moment for the painting.
shot() {
  [ -n "${SHOTS_DIR:-}" ] || return 0
  sleep 0.5
  (cd "$logs" && rm -f wayland-screenshot-*.png && weston-screenshooter >/dev/null 2>&1 &&
    mv wayland-screenshot-*.png "$SHOTS_DIR/$1.png") || echo "no screenshot $1" >&2
}
# The id of the toplevel the program made for the window titled $1, and the
# parent it gave that toplevel, from the program's protocol log.
toplevel_of() { grep -oP "xdg_toplevel@\K[0-9]+(?=\.set_title\(\"\Q$1\E\"\))" "$logs/program.log" | tail -n 1; }
parent_of() { grep -oP "xdg_toplevel@$1\.set_parent\(xdg_toplevel@\K[0-9]+" "$logs/program.log" | tail -n 1; }
check_parent() {
  local main_id box_id
  main_id=$(toplevel_of "$main_caption")
  box_id=$(toplevel_of "$1")
  [ -n "$box_id" ] || fail "no toplevel titled $1"
  [ "$(parent_of "$box_id")" = "$main_id" ] || fail "$1 was not given the main window as its parent"
}

mkdir "$work/notes" "$work/elsewhere"
printf 'one  \ntwo\t\n' >"$work/notes/notes.txt"
# The protocol's requests are logged, for the parents.
(cd "$work/elsewhere" && WAYLAND_DEBUG=client exec "$program" "$work/notes/notes.txt") >"$logs/program.log" 2>&1 &
program_pid=$!

drive "$main_caption" "text=Input File:=$work/notes/notes.txt" 'type=Output File:=notes-dos.txt' ||
  fail "the main window did not show under Wayland with its file"
grep -q 'xdg_wm_base' "$logs/program.log" || fail "the program did not run on Wayland"
shot wayland-window
drive "$main_caption" 'press=OK'
drive 'Conversion Complete' "says=$(printf 'Total Lines Processed = 2\n\n%s' "$work/notes/notes-dos.txt")" ||
  fail "no report naming the output beside the input"
shot wayland-report
check_parent 'Conversion Complete'
# The caption is written over the middle of the box: the box is as wide as
# the caption in Qt's frame letters and the buttons on both sides need.
width=$(/usr/bin/python3 -c '
import sys, pyatspi
for app in pyatspi.Registry.getDesktop(0):
    for w in app or []:
        if w.name == sys.argv[1]:
            print(w.queryComponent().getExtents(pyatspi.WINDOW_COORDS).width)
' 'Conversion Complete')
[ "${width:-0}" -ge 300 ] || fail "the report is $width pixels wide: its caption is cut"
drive 'Conversion Complete' 'press=OK'
cmp -s "$work/notes/notes-dos.txt" <(printf 'one\r\ntwo\r\n') || fail "the output differs: $(od -c "$work/notes/notes-dos.txt")"
[ ! -e "$work/elsewhere/notes-dos.txt" ] || fail "the output was made where the program was started"

# The file dialog opens over the window, in the file's folder.
drive "$main_caption" 'press=Select Output File'
drive 'File Save As' 'press=Cancel' || fail "Select Output File opened no dialog"
check_parent 'File Save As'

# A FIFO nobody writes: the progress box says what it waits for; Stop ends it.
mkfifo "$work/notes/waiting"
drive "$main_caption" 'type=Input File:=waiting' 'press=OK'
drive 'Converting' "says=Waiting for a program to write to $work/notes/waiting" || fail "no progress box for a FIFO"
shot wayland-progress
check_parent 'Converting'
drive 'Converting' 'press=Stop'
drive "$main_caption" 'press=Cancel'
program_ends_well "Cancel"
echo "the window works under Wayland"
