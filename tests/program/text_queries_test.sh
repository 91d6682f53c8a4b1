#!/usr/bin/env bash
# Reads the name fields of the real program as a screen reader does, through
# the accessibility bus (AT-SPI): by character, word, sentence and line, at,
# before and after every offset of an empty field, one word, words and
# blanks and a long name. Every query is answered within 100 ms, the end of
# the text included, and the window goes on taking keys and ends with Esc.
# Usage: text_queries_test.sh PATH/TO/vesprel
set -euo pipefail
program=$(realpath "$1")
asks=$(dirname "$0")/asks_every_offset.py

source "$(dirname "$0")/x_session.sh"
start_session /tmp/vp.XXXXXX
start_x_server 141 190
set_program_environment

start_accessibility_bus

start_program
focus "$main"
# Three Tabs from OK reach the input field; each text replaces the last one,
# typed only after the queries of the last have been answered.
xdotool key Tab Tab Tab
"$asks" 'Input File:' '' || fail "the empty field did not answer"
texts=(
  'notes'
  '  two  words, then.  More of them  '
  "$work/a rather long folder name/with several words in it/and a file that goes on - notes for the week.txt"
)
for text in "${texts[@]}"; do
  focus "$main"
  xdotool key ctrl+a BackSpace
  xdotool type --delay 5 "$text"
  "$asks" 'Input File:' "$text" || fail "the field holding '$text' did not answer every query in time"
done

# Still the window's own: a key typed after the queries reaches the field.
focus "$main"
xdotool key ctrl+a BackSpace
xdotool type --delay 5 'after'
"$asks" 'Input File:' 'after' || fail "the window took no keys after the queries"
focus "$main"
escape_ends_program
echo "every text query was answered in time"
