#!/usr/bin/env bash
# Runs the real program in a real X server (Xvfb) and drives it with the
# keyboard as a user would: Tab to the fields, type the two names, Enter,
# dismiss the report, open and close About, choose both files in the file
# dialogs and convert again, choose an output whose name differs from another
# file's only in case and convert into it, Esc; checks the output files and
# the exit status; a missing input gives the failure box. With SHOTS_DIR set,
# saves screenshots of the main window, a report, a failure box, the About
# dialog, the file dialog and a field showing a lower-case name in capitals
# there, framed by a window manager.
# Usage: whole_program_test.sh PATH/TO/vesprel
set -euo pipefail
program=$(realpath "$1")

source "$(dirname "$0")/x_session.sh"
start_session /tmp/vp.XXXXXX
# A display of our own.
start_x_server 91 140
[ -z "${SHOTS_DIR:-}" ] || start_window_manager
set_program_environment

# A screenshot waits a moment for the window to be painted: no event tells.
shot() { [ -z "${SHOTS_DIR:-}" ] || { sleep 0.3; import -frame -window "$1" "$SHOTS_DIR/$2.png"; }; }

printf 'one  \r\ntwo\rthree\t\n\nlast' >"$work/In.txt"
printf 'old content that is longer than the new' >"$work/out.txt"

start_program
focus "$main"
type_names "$work/in.txt" "$work/out.txt"
shot "$main" main-window
xdotool key Return

report=$(window 'Conversion Complete') || fail "no report after Enter"
shot "$report" report
focus "$report"
xdotool key Return
gone 'Conversion Complete' || fail "Enter did not close the report"

expected='one\r\ntwo\r\nthree\r\n\r\nlast\r\n'
has_bytes "$work/out.txt" "$expected" || fail "output differs: $(bytes_of "$work/out.txt")"

# Tab from the output field: Cancel, then About; Enter presses the focused button.
focus "$main"
xdotool key Tab Tab Return
about=$(window 'About Vesprel') || fail "About did not open"
shot "$about" about
focus "$about"
xdotool key Return
gone 'About Vesprel' || fail "Enter did not close About"

# The focus is back on About: Tab to Select Input File and choose the input in
# the file dialog, then Select Output File for a new output, then OK from the
# input field.
focus "$main"
xdotool key Tab Tab Return
chooser=$(window 'File Open') || fail "Select Input File opened no dialog"
focus "$chooser"
shot "$chooser" file-open
xdotool key ctrl+a
xdotool type --delay 20 "$work/In.txt"
xdotool key Return
file_dialog_closed 'File Open' || fail "Enter did not close the file dialog"
focus "$main"
xdotool key Tab Return
chooser=$(window 'File Save As') || fail "Select Output File opened no dialog"
focus "$chooser"
xdotool type --delay 20 "$work/second.txt"
xdotool key Return
file_dialog_closed 'File Save As' || fail "Enter did not close the file dialog"
focus "$main"
xdotool key Tab Return
dismiss_report focus "the files were chosen"
# The field shows the chosen name in capitals, but the new file takes the name
# as it was chosen.
has_bytes "$work/second.txt" "$expected" ||
  fail "output from the chosen names differs: $(bytes_of "$work/second.txt")"
[ ! -e "$work/SECOND.TXT" ] || fail "the chosen output name was turned into capitals"

# README and readme: choosing readme as the output writes readme, and README
# keeps every byte. The focus is back in the input field: Shift+Tab reaches
# Select Output File.
printf 'upper case\n' >"$work/README"
printf 'lower case\n' >"$work/readme"
focus "$main"
xdotool key shift+Tab Return
chooser=$(window 'File Save As') || fail "Select Output File opened no dialog"
focus "$chooser"
xdotool type --delay 20 "$work/readme"
xdotool key Return
file_dialog_closed 'File Save As' || fail "Enter did not close the file dialog"
shot "$main" field-capitals
focus "$main"
xdotool key Tab Return
dismiss_report focus "readme was chosen"
has_bytes "$work/readme" "$expected" || fail "readme, the chosen output, differs: $(bytes_of "$work/readme")"
[ "$(cat "$work/README")" = "upper case" ] || fail "README, not chosen, was changed"

# A missing input: the failure box, from the input field.
focus "$main"
xdotool key ctrl+a
xdotool type --delay 20 "$work/missing.txt"
xdotool key Return
failure=$(window 'System Error') || fail "no failure box for a missing input"
shot "$failure" report-failure
focus "$failure"
xdotool key Return
gone 'System Error' || fail "Enter did not close the failure box"

focus "$main"
escape_ends_program
echo "the whole program behaved as expected"
