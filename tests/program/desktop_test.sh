#!/usr/bin/env bash
# Runs the real program in a real X server (Xvfb) with a window manager
# (openbox) and checks how it behaves on a desktop: Qt's own options on the
# command line are refused as usage errors, with no window; the window manager is offered no resizing or
# maximising (and no minimising of About); a click on the main window while
# About is up leaves the keyboard with About; a slow input shows the progress
# box, and Esc there abandons the conversion with no report, the old output
# unchanged and no file left behind. With SHOTS_DIR set, saves a screenshot
# of the progress box there.
# Usage: desktop_test.sh PATH/TO/vesprel
set -euo pipefail
program=$(realpath "$1")

source "$(dirname "$0")/x_session.sh"
start_session /tmp/vd.XXXXXX
start_x_server 141 190
start_window_manager
set_program_environment

actions() { xprop -id "$1" _NET_WM_ALLOWED_ACTIONS; }
# The frame hints the program wrote: "FUNCTIONS DECORATIONS" as numbers.
motif_hints() {
  local values
  values=$(xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.*= //p' | tr -d ' ')
  IFS=, read -r _ f d _ <<<"$values"
  [ -n "${d:-}" ] && echo $((f)) $((d))
}
# Fails unless the hints offer exactly the minimise box asked for ($2: 1 or 0)
# and no resizing or maximising, in functions and decorations alike.
check_frame() {
  local functions decorations
  read -r functions decorations <<<"$(motif_hints "$1")"
  [ -n "$decorations" ] || fail "$3: no frame hints"
  (( (functions & 0x12) == 0 && (decorations & 0x44) == 0 )) || fail "$3 may be resized or maximised: $functions $decorations"
  (( ((functions >> 3) & 1) == $2 && ((decorations >> 5) & 1) == $2 )) || fail "$3: minimise box not $2: $functions $decorations"
  case $(actions "$1") in *MAXIMIZE*|*RESIZE*) fail "$3: the window manager offers: $(actions "$1")";; esac
}

# Qt's options are no options of the program: refused, with no window; the
# window then shows, on this display, with the template's caption.
status=0
(cd "$work" && exec "$program" -qwindowtitle XYZ -platform offscreen) >"$logs/refused.out" 2>"$logs/refused.err" || status=$?
[ "$status" -eq 64 ] || fail "Qt's options on the command line gave exit status $status, not 64"
grep -qx "vesprel: unknown option '-qwindowtitle'" "$logs/refused.err" || fail "Qt's option was not refused: $(cat "$logs/refused.err")"
[ ! -s "$logs/refused.out" ] || fail "a refused option wrote to standard output"
start_program
size=$(xwininfo -id "$main" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$size" = "460x233" ] || fail "the main window is $size, not as the template says"

# The window manager offers what the templates' styles allow.
check_frame "$main" 1 "the main window"

# A slow input: a FIFO fed a line every tenth of a second.
mkfifo "$work/slow"
printf 'old output, byte for byte\r\n' >"$work/out.txt"
before=$(od -An -tx1 "$work/out.txt")
(exec 3>"$work/slow"; while printf 'a line \n' >&3; do sleep 0.1; done) 2>/dev/null &
feeder_pid=$!
activate "$main"
type_names "$work/slow" "$work/out.txt"
xdotool key Return
# A screenshot shows a few updates of the box (four a second).
escape_progress_box "a slow input" progress 1.5
# The box closes once the conversion has ended; it let go of the input then.
eventually ended "$feeder_pid" || fail "the stopped conversion still reads its input"
[ "$(od -An -tx1 "$work/out.txt")" = "$before" ] || fail "the old output changed"
left=$(cd "$work" && ls -A | grep -v '^\.logs$' | tr '\n' ' ')
[ "$left" = "out.txt slow " ] || fail "files left: $left"
no_box_after_stop() {
  shows 'Conversion Complete' && fail "a report followed a stopped conversion"
  shows 'System Error' && fail "a failure was reported for a stopped conversion"
  return 0
}
no_box_after_stop

# About from the keyboard (from the output field: Cancel, then About); a click
# on the main window meanwhile; Enter still closes About.
# A box that followed the stop would be up before the window took these keys
# (it comes from the command that the stop ended), so About opening shows
# there was none.
activate "$main"
xdotool key Tab Tab Return
about=$(window 'About Vesprel') || { no_box_after_stop; fail "About did not open"; }
no_box_after_stop
check_frame "$about" 0 "About"
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 20)) $((Y + 150)) click 1
# Moving About a pixel goes through the window manager after the click, so
# the click has been handled once the move shows; if it activated the main
# window, the program hands the activation on to About.
eval "$(xdotool getwindowgeometry --shell "$about" | sed 's/^/ABOUT_/')"
xdotool windowmove --sync "$about" $((ABOUT_X + 1)) "$ABOUT_Y"
eventually active "$about" || fail "a click on the main window took the activation from About"
xdotool key Return
gone 'About Vesprel' || fail "Enter after a click on the main window did not close About"

activate "$main"
escape_ends_program
echo "the program behaved on the desktop as expected"
