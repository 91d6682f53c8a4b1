#!/usr/bin/env bash
# Reads the report boxes of the real program as a screen reader does, through
# the desktop's accessibility bus (AT-SPI): a failure box says its report
# line, then the file and the system's reason; the success box the count,
# then the output's whole path.
# Usage: report_reading_test.sh PATH/TO/vesprel
set -euo pipefail
program=$(realpath "$1")

source "$(dirname "$0")/x_session.sh"
start_session /tmp/vp.XXXXXX
start_x_server 91 140
start_window_manager
set_program_environment

start_accessibility_bus

printf 'a  \nb\n' >"$work/in.txt"
start_program
focus "$main"
type_names "$work/missing.txt" "$work/out.txt"
xdotool key Return
failure=$(window 'System Error') || fail "no failure box for a missing input"
"$(dirname "$0")/heard_in_box.py" 'System Error' \
  "$(printf "Can NOT Open Input File\n\ncannot open '%s': No such file or directory" "$work/missing.txt")" ||
  fail "the failure box was not read with its file and reason"
focus "$failure"
xdotool key Return
gone 'System Error' || fail "Enter did not close the failure box"

# The focus is back in the output field; Shift+Tab reaches the input field.
focus "$main"
xdotool key shift+Tab ctrl+a
xdotool type --delay 20 "$work/in.txt"
xdotool key Return
report=$(window 'Conversion Complete') || fail "no report for a conversion"
"$(dirname "$0")/heard_in_box.py" 'Conversion Complete' "$(printf 'Total Lines Processed = 2\n\n%s' "$work/out.txt")" ||
  fail "the report was not read with the output's path"
focus "$report"
xdotool key Return
gone 'Conversion Complete' || fail "Enter did not close the report"

focus "$main"
escape_ends_program

# A name with a quote and an escape sequence (vesprel FILE, since typing ends
# at Esc): read as vesprel-convert prints it, quoted and escaped as the shell
# reads it back: '.../it'\''s'$'\033''[31m.txt'.
start_program "$(printf "%s/it's\033[31m.txt" "$work")"
activate "$main"
# Started with a file, the window has the focus in the output field.
xdotool type --delay 20 "$work/out.txt"
xdotool key Return
failure=$(window 'System Error') || fail "no failure box for a missing input with an odd name"
q="'" bs='\'
"$(dirname "$0")/heard_in_box.py" 'System Error' \
  "Can NOT Open Input File

cannot open $q$work/it$q$bs$q${q}s$q\$$q${bs}033$q$q[31m.txt$q: No such file or directory" ||
  fail "the odd name was not read quoted and escaped"
focus "$failure"
xdotool key Return
gone 'System Error' || fail "Enter did not close the failure box"
activate "$main"
escape_ends_program
echo "both boxes were read with their file, an odd name quoted"
