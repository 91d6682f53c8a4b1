# Sourced by the whole-program tests: a private X server, a window manager
# where focus or frames matter, and the check that Esc ends the program.
# Expects `logs` (a folder for their output) and `fail`; sets `xvfb_pid` and
# `wm_pid` for the caller's cleanup.

# Starts Xvfb on the first free display between $1 and $2 and exports DISPLAY.
start_x_server() {
  local n display=
  for n in $(seq "$1" "$2"); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { display=":$n"; break; }
  done
  [ -n "$display" ] || fail "no free X display between :$1 and :$2"
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$logs/xvfb.log" 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"
}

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
  done
  sed 's/^/  wm: /' "$logs/wm.log" >&2
  fail "the window manager did not start"
}

# Presses Esc in the focused main window and checks that the program started
# as `program_pid` ends with status 0.
escape_ends_program() {
  xdotool key Escape
  for _ in $(seq 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$program_pid" 2>/dev/null && fail "Esc did not end the program"
  local status=0
  wait "$program_pid" || status=$?
  program_pid=
  [ "$status" -eq 0 ] || fail "exit status $status"
}
