# Sourced by the end-to-end tests: their frame. A temporary folder `work`, a virtual X
# display of the test's own, and the program the test starts (its pid in `app_pid`); all
# three are ended when the script exits, whichever way.
#
# Xvfb picks a free display number itself (-displayfd) and holds it by its lock file, so
# tests run side by side (ctest -j) or beside other X servers never meet on one display.
#   start_xvfb  starts it, exports DISPLAY and returns once the display answers;
#   stop_xvfb   ends it (harmless when it never started).
work=$(mktemp -d)
app_pid=
xvfb_pid=

start_xvfb() {
  local number_file number=
  number_file=$(mktemp)
  # The number arrives on descriptor 3 as one line, once the server accepts clients.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ "$(wc -l <"$number_file")" -ge 1 ] && { number=$(head -n 1 "$number_file"); break; }
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$number_file"
  [ -n "$number" ] || return 1
  export DISPLAY=":$number"
  for _ in $(seq 50); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

stop_xvfb() {
  # Waits for it too, so that its display is free again when the test ends.
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
}

cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
