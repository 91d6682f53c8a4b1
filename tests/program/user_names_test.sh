#!/usr/bin/env bash
# Runs the real program on a desktop (Xvfb with a window manager) and checks
# that it keeps the user's names, driven with keyboard and mouse as a user:
# browsing into another folder in a file dialog and cancelling changes
# nothing (the typed names stay where the program was started), and the
# dialog opens in that folder next time; an output name that differs only in
# case from an existing file makes a new file; a name pasted from another
# program with a line end takes its first line; a Latin-1 name dragged from
# another program is converted by its bytes; `vesprel FILE` started in another
# folder starts with FILE as the input and makes a bare output name beside it;
# `vesprel A B` opens a window for each, apart. With SHOTS_DIR set, saves a screenshot of the progress box
# waiting for a FIFO's writer there.
# Usage: user_names_test.sh PATH/TO/vesprel PATH/TO/user_source
set -euo pipefail
program=$(realpath "$1")
source_program=$(realpath "$2")

source "$(dirname "$0")/x_session.sh"
start_session /tmp/vn.XXXXXX
start_x_server 191 240
start_window_manager
set_program_environment

source_pid=''
stop_source() { [ -z "$source_pid" ] || { kill "$source_pid" 2>/dev/null || true; wait "$source_pid" 2>/dev/null || true; source_pid=''; }; }
trap 'stop_source; cleanup' EXIT
# Starts the other program (user_source) with $1 $2 and waits for its window, titled $3.
start_source() {
  "$source_program" "$1" "$2" >>"$logs/source.log" 2>&1 &
  source_pid=$!
  source_window=$(window "$3") || fail "the other program's window ($3) did not show"
}

converted_a='plain A\r\n'
converted_b='plain B\r\n'
printf 'plain A  \n' >"$work/plain.txt"
mkdir "$work/other"
printf 'plain B\t\n' >"$work/other/plain.txt"
printf 'keep\n' >"$work/other/result.txt"

start_program
activate "$main"
type_names plain.txt result.txt

# Select Input File (from the output field: Cancel, About, OK, Select Input
# File), into the other folder, Cancel; then OK from the input field.
xdotool key Tab Tab Tab Tab Return
chooser=$(window 'File Open') || fail "Select Input File opened no dialog"
activate "$chooser"
xdotool key ctrl+a
xdotool type --delay 20 other
xdotool key Return
sleep 0.5  # the dialog lists the folder; nothing tells when it has
# The name field's completion list may be open over the folder's files: the
# first Esc closes it, the second the dialog.
xdotool key Escape
sleep 0.5
! shows 'File Open' || xdotool key Escape
file_dialog_closed 'File Open' || fail "Esc did not close the file dialog"
activate "$main"
xdotool key Tab Tab Return
dismiss_report activate "a file dialog was cancelled in another folder"
has_bytes "$work/result.txt" "$converted_a" || fail "the typed names did not stay where the program started: $(bytes_of "$work/result.txt")"
[ "$(cat "$work/other/result.txt")" = keep ] || fail "the other folder's result.txt was written"

# The dialog opens in the folder it was left in: a bare name chosen there is
# that folder's file. The focus is in the input field: Shift+Tab twice is
# Select Input File.
activate "$main"
xdotool key shift+Tab shift+Tab Return
chooser=$(window 'File Open') || fail "Select Input File opened no dialog"
activate "$chooser"
xdotool key ctrl+a
xdotool type --delay 20 plain.txt
xdotool key Return
file_dialog_closed 'File Open' || fail "Enter did not close the file dialog"
activate "$main"
xdotool key Tab Tab Return
dismiss_report activate "the input was chosen in the remembered folder"
has_bytes "$work/result.txt" "$converted_b" || fail "the dialog did not open in the folder it was left in"

# An output that differs only in case from an existing file is a new file.
printf 'data\n' >"$work/report.txt"
activate "$main"
xdotool key Tab ctrl+a
xdotool type --delay 20 Report.txt
xdotool key Return
dismiss_report activate "an output name differing only in case"
has_bytes "$work/Report.txt" "$converted_b" || fail "Report.txt was not made: $(ls "$work")"
[ "$(cat "$work/report.txt")" = data ] || fail "report.txt was overwritten"

# A name pasted from another program, with a line end: its first line.
start_source clipboard $'pasted.txt\nsecond line\n' 'Clipboard Source'
activate "$main"
xdotool key ctrl+a ctrl+v Return
dismiss_report activate "a pasted name"
stop_source
has_bytes "$work/pasted.txt" "$converted_b" || fail "the pasted name did not name pasted.txt: $(ls "$work")"
[ "$(ls "$work" | grep -c pasted)" -eq 1 ] || fail "a file was named after more than the first line: $(ls "$work")"

# A Latin-1 name dragged from another program onto the window (away from the
# fields) becomes the input, by its bytes.
latin1=$work/caf$'\xe9'.txt
printf 'caf\xe9  \n' >"$latin1"
start_source drag "file://$work/caf%E9.txt"$'\r\n' 'Drag Source'
eval "$(xdotool getwindowgeometry --shell "$source_window" | sed 's/^/SOURCE_/')"
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove --sync $((SOURCE_X + 50)) $((SOURCE_Y + 50)) mousedown 1
for step in 1 2 3 4 5 6 7 8; do
  xdotool mousemove --sync $((SOURCE_X + 50 + (X + 20 - SOURCE_X - 50) * step / 8)) $((SOURCE_Y + 50 + (Y + 150 - SOURCE_Y - 50) * step / 8))
  sleep 0.1
done
xdotool mousemove --sync $((X + 21)) $((Y + 151))
sleep 0.2
xdotool mouseup 1
sleep 0.5
stop_source
activate "$main"
xdotool key ctrl+a
xdotool type --delay 20 latin1-out.txt
xdotool key Return
dismiss_report activate "a dropped Latin-1 name"
has_bytes "$work/latin1-out.txt" 'caf\xe9\r\n' || fail "the dropped Latin-1 file was not converted: $(bytes_of "$work/latin1-out.txt")"

activate "$main"
escape_ends_program

# vesprel FILE, as "Open With" starts it, from another folder: FILE (its bytes
# as they stand) in the input field and the focus in the empty output field;
# an output named without a folder is made beside FILE, not where the program
# was started.
program_folder=$work/other start_program "$latin1"
activate "$main"
xdotool type --delay 20 from-command-line.txt
xdotool key Return
dismiss_report activate "vesprel FILE"
has_bytes "$work/from-command-line.txt" 'caf\xe9\r\n' || fail "vesprel FILE did not convert FILE: $(bytes_of "$work/from-command-line.txt")"
[ ! -e "$work/other/from-command-line.txt" ] || fail "the output was made where the program was started"

# A FIFO with no writer: the progress box names it and says what it waits for.
mkfifo "$work/waiting.fifo"
activate "$main"
xdotool key shift+Tab ctrl+a
xdotool type --delay 20 waiting.fifo
xdotool key Return
escape_progress_box "a FIFO with no writer" progress-waiting 0.5
activate "$main"
escape_ends_program

# vesprel A B: a window for each file, the second set off the first so that it
# hides nothing; each converts its own file, into an output beside it.
start_program "$work/plain.txt" "$work/other/plain.txt"
two_windows() { [ "$(xdotool search --onlyvisible --name "^$main_caption\$" | wc -l)" -eq 2 ]; }
eventually two_windows || fail "vesprel A B did not open two windows"
mapfile -t mains < <(xdotool search --onlyvisible --name "^$main_caption\$")
place_of() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}'; }
read -r x1 y1 <<<"$(place_of "${mains[0]}")"
read -r x2 y2 <<<"$(place_of "${mains[1]}")"
(( ${x1#-} != ${x2#-} && ${y1#-} != ${y2#-} )) || fail "the two windows are at the same place: $x1,$y1 and $x2,$y2"
for window in "${mains[@]}"; do
  activate "$window"
  xdotool type --delay 20 two.txt
  xdotool key Return
  dismiss_report activate "a conversion in one of two windows"
done
has_bytes "$work/two.txt" "$converted_a" || fail "the first file's window did not convert it: $(bytes_of "$work/two.txt")"
has_bytes "$work/other/two.txt" "$converted_b" || fail "the second file's window did not convert it: $(bytes_of "$work/other/two.txt")"
for window in "${mains[@]}"; do
  activate "$window"
  xdotool key Escape
done
gone "$main_caption" || fail "Esc did not close both windows"
program_ends_well "Esc in both windows"
echo "the program kept the user's names"
