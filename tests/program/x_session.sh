# shellcheck shell=bash
# Sourced by the whole-program tests: a work folder cleaned up on exit, a
# private X server, a window manager where focus or frames matter, the
# program (the script's `program`) started in its environment there, the
# names typed into its fields, the check that Esc ends it, Esc on the progress
# box, and the waits for windows, files and processes that the tests share.
# The processes started are kept in `xvfb_pid` (or `compositor_pid`, a
# Wayland compositor in its place), `wm_pid`, `program_pid` and `feeder_pid`
# (a process feeding the program's input), for the cleanup.

fail() { echo "FAIL: $*" >&2; exit 1; }

xvfb_pid='' compositor_pid='' program_pid='' wm_pid='' feeder_pid=''
cleanup() {
  local pid
  for pid in "$feeder_pid" "$program_pid" "$wm_pid" "$xvfb_pid" "$compositor_pid"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}

# Makes the work folder from the mktemp template $1 and sets `work`; the logs
# go to `logs`, a hidden folder in it, so a file dialog lists only the test's
# files. Everything goes on exit.
start_session() {
  work=$(mktemp -d "$1")
  logs=$work/.logs
  mkdir "$logs"
  trap cleanup EXIT
}

# Starts Xvfb on the first free display between $1 and $2 and exports DISPLAY.
start_x_server() {
  local n display=
  for n in $(seq "$1" "$2"); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { display=":$n"; break; }
  done
  [ -n "$display" ] || fail "no free X display between :$1 and :$2"
  x_range="$1 $2"
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >>"$logs/xvfb.log" 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  eventually x_server_answers || fail "Xvfb did not start"
}
x_server_answers() { xdpyinfo >/dev/null 2>&1; }

# Starts openbox and waits until it manages the screen. Its first start on a
# fresh machine can be slow (font caches are built then), so it gets up to
# 30 s, and one more start if the first one exits; a failure shows its log.
start_window_manager() {
  local attempt
  for attempt in 1 2; do
    openbox >>"$logs/wm.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 300); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
      kill -0 "$wm_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -0 "$wm_pid" 2>/dev/null && break
    echo "openbox exited (start $attempt)" >>"$logs/wm.log"
    # Once seen in CI: the X server answered, then no longer took connections.
    # A server that has gone is started again, on the next free display.
    if ! x_server_answers; then
      echo "the X server on $DISPLAY no longer answers; starting another" >>"$logs/wm.log"
      kill "$xvfb_pid" 2>/dev/null || true
      # shellcheck disable=SC2086 # the two numbers of the range
      start_x_server $x_range
    fi
  done
  sed 's/^/  wm: /' "$logs/wm.log" >&2
  sed 's/^/  xvfb: /' "$logs/xvfb.log" >&2
  fail "the window manager did not start"
}

# Checks that the program started as `program_pid` ends, with status 0, after
# what $1 names.
program_ends_well() {
  eventually ended "$program_pid" || fail "$1 did not end the program"
  local status=0
  wait "$program_pid" || status=$?
  program_pid=
  [ "$status" -eq 0 ] || fail "exit status $status after $1"
}

# Presses Esc in the focused main window and checks that the program ends
# with status 0.
escape_ends_program() {
  xdotool key Escape
  program_ends_well "Esc"
}

# The program runs on the X server as on a desktop: no platform from the
# environment, and a runtime folder of its own.
set_program_environment() {
  unset QT_QPA_PLATFORM
  export XDG_RUNTIME_DIR=$logs/runtime
  mkdir -m 0700 "$XDG_RUNTIME_DIR"
}

# A session bus of our own, and the accessibility bus on it, where the
# program publishes its widgets; both end with the session.
start_accessibility_bus() {
  bus_pids=()
  read -r DBUS_SESSION_BUS_ADDRESS bus_pid < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 |
    paste -s -d ' ')
  export DBUS_SESSION_BUS_ADDRESS
  bus_pids+=("$bus_pid")
  /usr/libexec/at-spi-bus-launcher --launch-immediately >>"$logs/at-spi.log" 2>&1 &
  bus_pids+=($!)
  trap 'kill "${bus_pids[@]}" 2>/dev/null || true; cleanup' EXIT
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# Starts the program in the work folder (or in `program_folder` when set) with
# the arguments given, as `program_pid`, and sets `main` to its main window
# once that shows with its caption. Its output goes to the log, after that of
# any earlier start.
main_caption='Vesprel - Line End Character Converter'
# shellcheck disable=SC2120,SC2154,SC2034 # arguments are optional; the
# script sets `program` and uses `main`.
start_program() {
  (cd "${program_folder:-$work}" && exec "$program" "$@") >>"$logs/program.log" 2>&1 &
  program_pid=$!
  main=$(window "$main_caption") || fail "the main window did not appear with its caption"
}

# With the focus where the program starts it, on OK: three Tabs reach the
# input field; types $1 there and $2 into the output field.
type_names() {
  xdotool key Tab Tab Tab
  xdotool type --delay 20 "$1"
  xdotool key Tab
  xdotool type --delay 20 "$2"
}

# The id of the visible window with exactly this title, waiting up to 20 s.
window() { timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1; }

# Runs the command given until it succeeds, looking every 50 ms for up to
# 20 s; false when it never did. The tests wait for what they need to see
# (a window, a file, a process) this way rather than for a fixed time.
eventually() {
  local deadline=$((SECONDS + 20))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# Waits for the report of a conversion, gives it the keyboard with $1 (`focus`,
# or `activate` under a window manager), presses Enter there and waits until
# it has gone; $2 says what the report follows.
dismiss_report() {
  local report
  report=$(window 'Conversion Complete') || fail "no report after $2"
  "$1" "$report"
  xdotool key Return
  gone 'Conversion Complete' || fail "Enter did not close the report after $2"
}

# Whether a visible window has exactly this title, and its opposite.
shows() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
hidden() { ! shows "$1"; }
# Waits until no visible window has exactly this title.
gone() { eventually hidden "$1"; }

# Whether the file $1 holds the bytes of printf $2; `holds` waits for it.
# shellcheck disable=SC2059 # $2 is the format: its escapes are the bytes
has_bytes() { [ "$(od -An -tx1 "$1" 2>/dev/null)" = "$(printf "$2" | od -An -tx1)" ]; }
holds() { eventually has_bytes "$@"; }
# The bytes of the file $1, for a failure message.
bytes_of() { od -An -tx1 "$1" 2>&1; }

# Whether the process has ended (the shell reaps its children as they end).
ended() { ! kill -0 "$1" 2>/dev/null; }

# Gives `window` the keyboard focus and waits until the X server has moved it.
focus() { xdotool windowfocus --sync "$1"; }
# With a window manager: activates the window through it and waits until it
# is the active window.
activate() {
  xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
  eventually active "$1" || fail "the window $1 did not become active"
}
active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

# Waits until the file dialog with this title has closed. Keys sent at once
# after that were now and then lost (three times in some thirty runs of the
# sanitizer build on a busy machine) while Qt settles the keyboard after its
# file dialog; no event tells when that is done, so a short pause follows.
file_dialog_closed() { gone "$1" && sleep 0.3; }

# Waits for the progress box of the conversion that $1 names; with SHOTS_DIR
# and $2 set, saves it as $2.png there after $3 seconds; presses Esc there
# and waits until it has gone.
escape_progress_box() {
  local box
  box=$(window 'Converting') || fail "no progress box ($1)"
  [ -z "${SHOTS_DIR:-}" ] || [ -z "${2:-}" ] || { sleep "$3"; import -frame -window "$box" "$SHOTS_DIR/$2.png"; }
  activate "$box"
  xdotool key Escape
  gone 'Converting' || fail "the progress box stayed after Esc ($1)"
}
