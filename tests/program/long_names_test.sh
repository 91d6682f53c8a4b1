#!/usr/bin/env bash
# Runs the real program on a desktop (Xvfb with openbox) and checks that names
# reach the file whole and that Stop always gives the window back:
# - input and output names of over 100 bytes typed into the fields convert
#   exactly those files, and nothing else is made; so does a pasted one;
# - paths of over 200 bytes chosen in the file dialogs do the same;
# - a name the file dialog refuses gets a message box that says why, and the
#   dialog stays open;
# - an input FIFO with no writer and an output FIFO with no reader: Esc in the
#   progress box ends the conversion, the window takes Esc again, and the
#   program exits 0 with the folder unchanged;
# - a close request for the main window during a conversion stops it, keeps
#   the old output, and ends the program with status 0.
# With SHOTS_DIR set, saves a screenshot of the file dialog's refusal there.
# Usage: long_names_test.sh PATH/TO/vesprel
set -euo pipefail
program=$(realpath "$1")

source "$(dirname "$0")/x_session.sh"
start_session /tmp/vl.XXXXXX
start_x_server 191 240
start_window_manager
set_program_environment

# Everything in the work folder but the logs, with each file's bytes.
listing() { (cd "$work" && find . -path ./.logs -prune -o -print | sort && find . -path ./.logs -prune -o -type f -exec md5sum {} + | sort); }
# Asks the window manager's way to close the window $1 (WM_DELETE_WINDOW),
# as its close button does.
close_window() {
  python3 - "$1" <<'EOF'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
x.XFlush.argtypes = [ctypes.c_void_p]
display = x.XOpenDisplay(None)
window = int(sys.argv[1])
event = Event()
event.xclient.type = 33  # ClientMessage
event.xclient.window = window
event.xclient.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.l[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x.XFlush(display)
EOF
}

# Starts the program and activates its main window.
start_active() { start_program; activate "$main"; }
# From the start (focus on OK): types $1 and $2 into the two fields, Enter.
type_names_and_convert() { type_names "$1" "$2"; xdotool key Return; }
# Dismisses the report after $1, which must come, and gives the keyboard back
# to the main window.
expect_report() { dismiss_report activate "$1"; activate "$main"; }
# Waits for the progress box, presses Esc there, and checks that it goes
# with no report.
escape_progress_box_without_report() {
  escape_progress_box "$1"
  shows 'Conversion Complete' && fail "a report followed a stopped conversion ($1)"
  shows 'System Error' && fail "a failure was reported for a stopped conversion ($1)"
  activate "$main"
}

# Folders whose names make paths of well over 100 bytes, with a space too.
deep="$work/A folder with a rather long name, and spaces/$(printf 'n%.0s' $(seq 60))"
mkdir -p "$deep"
printf 'one  \r\ntwo\rthree\t\n' >"$deep/Input of a long path.txt"
input="$deep/Input of a long path.txt"
output="$deep/Output of a long path.txt.orig"
[ ${#output} -gt 100 ] || fail "the test's output path is short: ${#output}"

# Typed names: exactly these files, nothing else.
before=$(listing)
start_active
type_names_and_convert "$input" "$output"
expect_report "typed names"
holds "$output" 'one\r\ntwo\r\nthree\r\n' || fail "the typed output name was not converted into"
escape_ends_program
after=$(listing)
made=$(comm -13 <(echo "$before") <(echo "$after"))
[ "$(echo "$made" | grep -c '^\./')" -eq 1 ] && echo "$made" | grep -q "Output of a long path.txt.orig$" ||
  fail "not exactly the output was made: $made"
rm "$output"

# A pasted name: the input's long path copied from its field, pasted into the
# output field and lengthened there.
start_active
xdotool key Tab Tab Tab
xdotool type --delay 10 "$input"
xdotool key ctrl+a ctrl+c Tab ctrl+v
xdotool type --delay 10 ".pasted"
xdotool key Return
expect_report "a pasted name"
holds "$input.pasted" 'one\r\ntwo\r\nthree\r\n' || fail "the pasted output name was not converted into"
escape_ends_program
rm "$input.pasted"

# Chosen in the file dialogs: a 200-byte path, and a refusal that says why.
long_folder="$deep/$(printf 'm%.0s' $(seq 80))"
mkdir -p "$long_folder"
chosen_in="$long_folder/chosen input"
chosen_out="$long_folder/chosen output"
printf 'x\n' >"$chosen_in"
[ ${#chosen_out} -gt 200 ] || fail "the test's chosen path is short: ${#chosen_out}"
start_active
xdotool key Tab Return  # Select Input File
dialog=$(window 'File Open') || fail "no File Open dialog"
activate "$dialog"
xdotool key ctrl+a
xdotool type --delay 10 "nosuch/x.txt"
xdotool key Return
# The box that refuses the name has the dialog's title.
file_open_windows() { xdotool search --onlyvisible --name '^File Open$' 2>/dev/null | wc -l; }
box_over_dialog() { [ "$(file_open_windows)" -ge 2 ]; }
dialog_alone() { [ "$(file_open_windows)" -eq 1 ]; }
eventually box_over_dialog || fail "no box for a missing folder"
box=$(xdotool search --onlyvisible --name '^File Open$' | grep -vx "$dialog" | head -n 1)
activate "$box"
# A screenshot waits a moment for the box to be painted: no event tells.
[ -z "${SHOTS_DIR:-}" ] || { sleep 0.5; import -window root "$SHOTS_DIR/file-dialog-refusal.png"; }
xdotool key Return  # the box's OK
eventually dialog_alone || fail "the box stayed, or the dialog closed with it"
activate "$dialog"
xdotool key ctrl+a
xdotool type --delay 10 "$chosen_in"
xdotool key Return
file_dialog_closed 'File Open' || fail "the chosen input was not taken"
activate "$main"
xdotool key Tab Return  # Select Output File
dialog=$(window 'File Save As') || fail "no File Save As dialog"
activate "$dialog"
xdotool key ctrl+a
xdotool type --delay 10 "$chosen_out"
xdotool key Return
file_dialog_closed 'File Save As' || fail "the chosen output was not taken"
activate "$main"
xdotool key shift+Tab shift+Tab Return  # back to OK
expect_report "chosen paths"
holds "$chosen_out" 'x\r\n' || fail "the chosen output was not converted into"
escape_ends_program
rm "$chosen_out"

# Kernel waits: Esc in the progress box ends each, the window takes Esc
# again, the program exits 0 and the folder is as it was.
mkfifo "$work/fifo"
printf 'old output\n' >"$work/old.txt"
for case in "input FIFO with no writer|$work/fifo|$work/old.txt" \
            "output FIFO with no reader|$input|$work/fifo"; do
  IFS='|' read -r what from to <<<"$case"
  before=$(listing)
  start_active
  type_names_and_convert "$from" "$to"
  escape_progress_box_without_report "$what"
  escape_ends_program
  [ "$(listing)" = "$before" ] || fail "the folder changed ($what)"
done

# Close during a conversion: it stops, the old output stays, the program ends.
before=$(listing)
start_active
type_names_and_convert "$work/fifo" "$work/old.txt"
window 'Converting' >/dev/null || fail "no progress box before the close"
close_window "$main"
program_ends_well "a close during a conversion"
[ "$(listing)" = "$before" ] || fail "the folder changed after a close during a conversion"
echo "long names and stopped conversions behaved as expected"
