#!/usr/bin/env bash
# End to end: the window program in a folder with a catalogue database and two export
# folders named in Tevra.ini. A user clicks "Importar", waits for the success message,
# dismisses it, looks at the price page and closes the window; then the database and the
# settings file are checked. Screenshots of both pages are left in SCREEN_DIR.
#
# Usage: e2e_import_window.sh TEVRA_CROMAVEL CROMAVEL MAKE_DEMO_EXPORTS SCREEN_DIR
set -euo pipefail
app=$1 cli=$2 make_exports=$3 screens=$4
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=session.sh
. "$here/session.sh"
mkdir -p "$screens"
fail() { echo "FAIL: $*" >&2; exit 1; }

start_xvfb || fail "Xvfb did not start"

# The shop's folder: database, exports and settings.
mkdir -p "$work/loja" "$work/config" "$work/exports"
python3 "$make_exports" "$work/exports" 600 >/dev/null
(cd "$work/loja" && "$cli" init >/dev/null)
printf '[Tintas]\r\nArquivo Cromavel=%s/exports/Cromavel/\r\nArquivo Nuvarel=%s/exports/Nuvarel/\r\n' \
  "$work" "$work" >"$work/config/Tevra.ini"
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work

(cd "$work/loja" && exec "$app") >"$work/app.log" 2>&1 &
app_pid=$!

wait_window() {  # wait_window NAME_REGEX -> window id
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
shot() {  # shot WINDOW NAME
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root "$work/root.png"
  convert "$work/root.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$screens/$2.png"
}
click_at() {  # click_at WINDOW X Y (window coordinates)
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3)) click 1
}

main=$(wait_window '^Tevra - Cromavel - v7\.01\.10$') || fail "the window did not open: $(cat "$work/app.log")"
sleep 0.5
shot "$main" window-import-page

# "Importar": the action button at (255, 240), 106 x 24.
click_at "$main" 308 252
box=
for _ in $(seq 300); do
  for id in $(xdotool search --onlyvisible --name '^Tevra - Cromavel$' 2>/dev/null || true); do
    [ "$id" != "$main" ] && box=$id
  done
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || fail "no message box after the import"
shot "$main" window-after-import
shot "$box" message-box
# No window manager gives the box the focus: the user clicks it, then presses Enter.
click_at "$box" 20 10
xdotool key Return
for _ in $(seq 50); do xdotool search --onlyvisible --name '^Tevra - Cromavel$' >/dev/null 2>&1 || break; sleep 0.1; done

# The price page: tab "Embalagem" at x 99 + 82 .. 162, y 21 .. 43.
click_at "$main" 220 32
sleep 0.5
shot "$main" window-price-page

python3 "$here/close_window.py" "$main"
for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "closing the window did not end the program"
wait "$app_pid" || fail "the program ended with status $?"
app_pid=

db=$work/loja/Cromavel.mdb
[ -f "$db" ] || fail "the catalogue is gone"
[ ! -e "$work/loja/CromNew.mdb" ] || fail "CromNew.mdb was left behind"
products=$(sqlite3 "$db" 'SELECT COUNT(*) FROM Produtos')
[ "$products" -eq 600 ] || fail "expected 600 products, found $products"
types=$(sqlite3 "$db" 'SELECT COUNT(*) FROM Tipos')
[ "$types" -gt 0 ] || fail "Tipos is empty"
grep -q "Arquivo Cromavel=$work/exports/Cromavel/" "$work/config/Tevra.ini" || fail "Cromavel folder not saved"
grep -q "Arquivo Nuvarel=$work/exports/Nuvarel/" "$work/config/Tevra.ini" || fail "Nuvarel folder not saved"
echo "e2e: $products products imported through the window; settings saved; screenshots in $screens"
