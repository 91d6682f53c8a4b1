#!/usr/bin/env bash
# The manual pages as built (before packaging): man finds nothing to warn
# about, as lintian runs it, and each page names every option its program's
# --help offers, in its OPTIONS section.
# Usage: manual_pages_test.sh PAGES_DIR PATH/vesprel PATH/vesprel-convert
set -euo pipefail
pages=$(realpath "$1")
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
work=$(mktemp -d /tmp/vesprel-manual-test.XXXXXX)
trap 'rm -rf "$work"' EXIT

render() {  # PAGE: the page as a terminal shows it, warnings to $work/warnings
  LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$pages/$1.1" 2>"$work/warnings" |
    sed 's/.\x08//g'
}

# The options --help lists, as "--name" or "-x" at the start of their lines.
help_options() {
  env -u DISPLAY -u WAYLAND_DISPLAY "$1" --help | grep -oE '^ +(-[a-zA-Z], )?--?[a-z0-9][a-z0-9-]*|^ +--( |$)' |
    grep -oE -- '--?[a-z0-9-]*' | sort -u
}

for program in "$2" "$3"; do
  page=$(basename "$program")
  render "$page" >"$work/$page.txt"
  [ ! -s "$work/warnings" ] && pass "man --warnings $page(1)" || fail "man $page(1): $(cat "$work/warnings")"
  # The OPTIONS section: from its heading to the next one.
  awk '/^OPTIONS/ { on = 1; next } /^[A-Z][A-Z ]+$/ { on = 0 } on' "$work/$page.txt" >"$work/$page.options"
  [ -s "$work/$page.options" ] || fail "$page(1) has no OPTIONS section"
  help_options "$program" >"$work/$page.help"
  [ -s "$work/$page.help" ] || fail "$page --help lists no options"
  missing=()
  while IFS= read -r option; do
    grep -qE -- "(^|[ ,])$option([ ,=]|$)" "$work/$page.options" || missing+=("$option")
  done <"$work/$page.help"
  ((${#missing[@]} == 0)) && pass "$page(1) names every option of --help" ||
    fail "$page(1) lacks in OPTIONS: ${missing[*]}"
done

[ "$failures" = 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
