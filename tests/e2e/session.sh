# Sourced by the end-to-end tests: their frame. A temporary folder `work`, a virtual X
# display of the test's own, and the program the test starts (its pid in `app_pid`); all
# three are ended when the script exits, whichever way.
#
# The display is the session's own for its whole life:
# - it is started on a number of our choosing, which Xvfb then holds by its lock file
#   /tmp/.X<n>-lock: a second server on that number ends at once, and the session tries
#   the next number. (With -displayfd, Xvfb takes no lock file and holds its number only
#   by its sockets, which a server started at the same moment may remove.) The display
#   that answers is checked to be ours: the lock file names our Xvfb;
# - the server never resets (-noreset). By default an X server starts over each time its
#   last client leaves, and each xdotool call before the program has connected is such a
#   client: a program that connects while the server starts over is turned away ("could
#   not connect to display :0");
# - the program is ended, and waited for, before its display goes.
#   start_xvfb  starts it, exports DISPLAY and returns once the display answers;
#   stop_xvfb   ends it (harmless when it never started).
work=$(mktemp -d)
app_pid=
xvfb_pid=

start_xvfb() {
  # Sessions started together begin at different numbers, away from a desktop's :0.
  local number=$((100 + $$ % 400)) tries
  for tries in $(seq 40); do
    if [ ! -e "/tmp/.X$number-lock" ] && [ ! -e "/tmp/.X11-unix/X$number" ]; then
      start_xvfb_on "$number" && return 0
      stop_xvfb
      xvfb_pid=
    fi
    number=$((number + 1))
  done
  return 1
}

# Starts Xvfb on display `number`; true once it answers there and holds the number.
start_xvfb_on() {
  local number=$1
  Xvfb ":$number" -noreset -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":$number"
  for _ in $(seq 100); do
    kill -0 "$xvfb_pid" 2>/dev/null || return 1  # the number was taken
    if xdotool getdisplaygeometry >/dev/null 2>&1; then
      [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$number-lock")" = "$xvfb_pid" ]
      return
    fi
    sleep 0.1
  done
  return 1
}

stop_xvfb() {
  # Waits for it too, so that its display is free again when the test ends.
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
}

cleanup() {
  if [ -n "$app_pid" ]; then
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
  fi
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
