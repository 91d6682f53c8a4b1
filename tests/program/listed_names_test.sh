#!/usr/bin/env bash
# The file dialog lists every file whatever the bytes of its name: read
# through the accessibility bus (AT-SPI), as a screen reader hears the list,
# a Latin-1 name shows with a replacement mark beside a UTF-8 one; picked
# with the keyboard, it reaches the input field and is converted by its own
# bytes.
# Usage: listed_names_test.sh PATH/TO/vesprel
set -euo pipefail
program=$(realpath "$1")
here=$(dirname "$0")

source "$here/x_session.sh"
start_session /tmp/vp.XXXXXX
start_x_server 191 240
start_window_manager
set_program_environment

start_accessibility_bus

printf 'a  \nb\n' >"$work/caf$(printf '\351').txt"
printf 'other\n' >"$work/plain.txt"
shown=$(printf 'caf\uFFFD.txt')

start_program
activate "$main"
xdotool key Tab Return
chooser=$(window 'File Open') || fail "Select Input File opened no dialog"
"$here/heard_in_box.py" 'File Open' "$shown" || fail "the dialog did not list the Latin-1 name"
"$here/heard_in_box.py" 'File Open' 'plain.txt' || fail "the dialog did not list the UTF-8 name"

# From the name field Shift+Tab reaches the list; its first file is the
# Latin-1 one, and Enter there chooses it.
activate "$chooser"
xdotool key shift+Tab Home Return
file_dialog_closed 'File Open' || fail "Enter on the listed name did not close the dialog"
"$here/atspi_drive.py" "$main_caption" "text=Input File:=$work/$shown" || fail "the input field does not show the chosen name"
activate "$main"
xdotool key Tab Tab Tab
xdotool type --delay 10 "$work/out.txt"
xdotool key Return
dismiss_report activate "the Latin-1 name was chosen"
has_bytes "$work/out.txt" 'a\r\nb\r\n' || fail "the chosen file was not converted: $(bytes_of "$work/out.txt")"

activate "$main"
escape_ends_program
echo "the Latin-1 name was listed, chosen and converted by its bytes"
