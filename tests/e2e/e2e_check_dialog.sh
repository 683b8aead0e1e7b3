#!/usr/bin/env bash
# End to end: after an earlier import, the Cromavel export is broken the way a shop meets
# it (a price with a letter, America.txt cut short after a third of its lines). "Importar"
# brings up the check's dialog instead of importing; it is photographed (SCREEN_DIR/
# window-check-dialog.png), Esc answers "Cancelar", and the catalogue is as it was.
#
# Usage: e2e_check_dialog.sh TEVRA_CROMAVEL CROMAVEL MAKE_DEMO_EXPORTS SCREEN_DIR
set -euo pipefail
app=$1 cli=$2 make_exports=$3 screens=$4
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=session.sh
. "$here/session.sh"
mkdir -p "$screens"
fail() { echo "FAIL: $*" >&2; cat "$work/app.log" >&2 2>/dev/null; exit 1; }

start_xvfb || fail "Xvfb did not start"

mkdir -p "$work/loja" "$work/config" "$work/exports"
python3 "$make_exports" "$work/exports" 600 >/dev/null
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work
(cd "$work/loja" && "$cli" init >/dev/null && "$cli" import "$work/exports/Cromavel" "$work/exports/Nuvarel" >/dev/null 2>&1) ||
  fail "the earlier import failed"
python3 - "$work/exports/Cromavel/America.txt" <<'PY'
import sys
path = sys.argv[1]
data = open(path, "rb").read()
width = 455  # 453 columns and CR LF
lines = [bytearray(data[i:i + width]) for i in range(0, len(data), width)]
lines[4][445:453] = b"   12.5O"  # the fifth price, typed with a letter O
kept = lines[: len(lines) // 3]
kept[-1] = kept[-1][:200]  # the copy stopped in the middle of a line
open(path, "wb").write(b"".join(kept))
PY
printf '[Tintas]\r\nArquivo Cromavel=%s/exports/Cromavel/\r\nArquivo Nuvarel=%s/exports/Nuvarel/\r\n' \
  "$work" "$work" >"$work/config/Tevra.ini"
before=$(md5sum <"$work/loja/Cromavel.mdb")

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
other_box() {  # the id of a visible window of the program other than the main one, if any
  local id
  for id in $(xdotool search --onlyvisible --name '^Tevra - Cromavel$' 2>/dev/null || true); do
    [ "$id" != "$main" ] && { echo "$id"; return 0; }
  done
  return 1
}

eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 308)) $((Y + 252)) click 1
dialog=
for _ in $(seq 300); do dialog=$(other_box) && break; sleep 0.1; done
[ -n "$dialog" ] || fail "the check's dialog did not come up"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$dialog")"
import -window root "$work/root.png"
convert "$work/root.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$screens/window-check-dialog.png"

# No window manager gives the dialog the focus: the user clicks its text, then presses Esc.
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
xdotool key Escape
for _ in $(seq 50); do other_box >/dev/null || break; sleep 0.1; done
other_box >/dev/null && fail "Esc did not close the dialog"
sleep 0.5
other_box >/dev/null && fail "something was imported after Cancelar"
[ "$(md5sum <"$work/loja/Cromavel.mdb")" = "$before" ] || fail "the catalogue changed after Cancelar"
[ ! -e "$work/loja/CromNew.mdb" ] || fail "an import began after Cancelar"

python3 "$here/close_window.py" "$main"
for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "closing the window did not end the program"
wait "$app_pid" || fail "the program ended with status $?"
app_pid=
echo "e2e: the check's dialog came up, Esc cancelled, the catalogue is as it was; screenshot in $screens"
