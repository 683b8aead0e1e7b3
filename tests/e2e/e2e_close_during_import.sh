#!/usr/bin/env bash
# End to end: the user closes the window while an import runs, the way a window
# manager's close button asks (WM_DELETE_WINDOW), and answers "Sim" to the question.
# The import stops, the catalogue is left as it was before the run (the new one was being
# built beside it), the user is told so, and the program ends.
#
# Usage: e2e_close_during_import.sh TEVRA_CROMAVEL CROMAVEL MAKE_DEMO_EXPORTS
set -euo pipefail
app=$1 cli=$2 make_exports=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=session.sh
. "$here/session.sh"
fail() { echo "FAIL: $*" >&2; cat "$work/app.log" >&2 2>/dev/null; exit 1; }

start_xvfb || fail "Xvfb did not start"

# A catalogue of an earlier import of a small export, and a large export to import now.
mkdir -p "$work/loja" "$work/config" "$work/small" "$work/large"
python3 "$make_exports" "$work/small" 600 >/dev/null
python3 "$make_exports" "$work/large" 1000000 >/dev/null
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work
(cd "$work/loja" && "$cli" init >/dev/null && "$cli" import "$work/small/Cromavel" "$work/small/Nuvarel" >/dev/null 2>&1) ||
  fail "the earlier import failed"
before=$(sqlite3 "$work/loja/Cromavel.mdb" "SELECT count(*) FROM Produtos")
printf '[Tintas]\r\nArquivo Cromavel=%s/large/Cromavel/\r\nArquivo Nuvarel=%s/large/Nuvarel/\r\n' \
  "$work" "$work" >"$work/config/Tevra.ini"

(cd "$work/loja" && exec "$app") >"$work/app.log" 2>&1 &
app_pid=$!

main=
for _ in $(seq 100); do
  main=$(xdotool search --onlyvisible --name '^Tevra - Cromavel - v' 2>/dev/null | head -n 1 || true)
  [ -n "$main" ] && break
  sleep 0.1
done
[ -n "$main" ] || fail "the window did not open"
sleep 0.5
other_box() {  # the id of a visible box of the program other than its window, if any
  local id
  for id in $(xdotool search --onlyvisible --name '^Tevra - Cromavel$' 2>/dev/null || true); do
    [ "$id" != "$main" ] && { echo "$id"; return 0; }
  done
  return 1
}

# "Importar" at (255, 240), 106 x 24; the close request follows at once, and reaches the
# window while the run is under way (the run takes a few seconds).
eval "$(xdotool getwindowgeometry --shell "$main")"
before_bytes=$(md5sum <"$work/loja/Cromavel.mdb")
xdotool mousemove $((X + 308)) $((Y + 252)) click 1
# The exports are checked first (a close then only stops the check). The large export
# would remove most of the small one's products, so the check's dialog asks; the user
# answers "Importar assim mesmo", two buttons before "Cancelar", which has the focus.
# The import has begun once it builds the new catalogue beside the old one.
dialog=
for _ in $(seq 1200); do
  [ -e "$work/loja/CromNew.mdb" ] && break
  if [ -z "$dialog" ] && dialog=$(other_box); then
    eval "$(xdotool getwindowgeometry --shell "$dialog")"
    xdotool mousemove $((X + 20)) $((Y + 10)) click 1
    xdotool key shift+Tab shift+Tab Return
  fi
  sleep 0.1
done
[ -e "$work/loja/CromNew.mdb" ] || fail "the import did not begin after the check"
python3 "$here/close_window.py" "$main"

question=
for _ in $(seq 100); do question=$(other_box) && break; sleep 0.1; done
[ -n "$question" ] || fail "closing during the import asked nothing"
xdotool windowfocus --sync "$question" 2>/dev/null || true
xdotool key alt+s  # "Sim"

# The run stops at its next row, throws its work file away and says so.
told=
for _ in $(seq 300); do
  box=$(other_box) || box=
  [ -n "$box" ] && [ "$box" != "$question" ] && { told=$box; break; }
  sleep 0.1
done
[ -n "$told" ] || fail "no message after the import was stopped"
xdotool windowfocus --sync "$told" 2>/dev/null || true
xdotool key Return

for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end after the import was stopped"
wait "$app_pid" || fail "the program ended with status $?"
app_pid=

after=$(sqlite3 "$work/loja/Cromavel.mdb" "SELECT count(*) FROM Produtos")
[ "$after" = "$before" ] || fail "the catalogue holds $after products, not the $before it had before the run"
[ "$(sqlite3 "$work/loja/Cromavel.mdb" "PRAGMA integrity_check")" = ok ] || fail "the catalogue is damaged"
[ "$(md5sum <"$work/loja/Cromavel.mdb")" = "$before_bytes" ] || fail "the catalogue's file changed"
[ ! -e "$work/loja/CromNew.mdb" ] || fail "the work file of the stopped run was left"
echo "ok: the import was stopped and the catalogue is as it was, with its $before products"
