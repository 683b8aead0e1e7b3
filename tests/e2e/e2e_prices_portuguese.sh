#!/usr/bin/env bash
# End to end, on a machine whose language is not Portuguese (LANG=C): the window program
# in a folder with a catalogue. A user types "12.50" into the can's price, presses
# "Gravar" and dismisses the message; the database then holds 12.5. On the way the price
# box's context menu and the folder dialog are photographed (for the README), and their
# Portuguese is checked by the widget tests.
#
# Usage: e2e_prices_portuguese.sh TEVRA_CROMAVEL CROMAVEL SCREEN_DIR
set -euo pipefail
app=$1 cli=$2 screens=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=session.sh
. "$here/session.sh"
mkdir -p "$screens"
fail() { echo "FAIL: $*" >&2; cat "$work/app.log" >&2 2>/dev/null; exit 1; }

start_xvfb || fail "Xvfb did not start"

mkdir -p "$work/loja" "$work/config" "$work/exportacao/Cromavel" "$work/exportacao/Nuvarel"
(cd "$work/loja" && "$cli" init >/dev/null)
printf '[Tintas]\r\nArquivo Cromavel=%s/exportacao/Cromavel/\r\nArquivo Nuvarel=%s/exportacao/Nuvarel/\r\n' \
  "$work" "$work" >"$work/config/Tevra.ini"
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work LANG=C LC_ALL=C
unset LANGUAGE
(cd "$work/loja" && exec "$app") >"$work/app.log" 2>&1 &
app_pid=$!

wait_window() {  # wait_window NAME_REGEX [EXCEPT_ID] -> window id
  local id
  for _ in $(seq 100); do
    for id in $(xdotool search --onlyvisible --name "$1" 2>/dev/null || true); do
      [ "$id" != "${2:-}" ] && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}
geometry() { xdotool getwindowgeometry --shell "$1"; }
shot_area() {  # shot_area NAME X Y WIDTH HEIGHT (screen coordinates)
  import -window root "$work/root.png"
  convert "$work/root.png" -crop "${4}x${5}+${2}+${3}" +repage "$screens/$1.png"
}
shot() {  # shot WINDOW NAME
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(geometry "$1")"
  shot_area "$2" "$X" "$Y" "$WIDTH" "$HEIGHT"
}
click_at() {  # click_at WINDOW X Y [BUTTON] (window coordinates)
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(geometry "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3)) click "${4:-1}"
}

main=$(wait_window '^Tevra - Cromavel - v7\.01\.10$') || fail "the window did not open: $(cat "$work/app.log")"
sleep 0.5

# The price page: tab "Embalagem"; the can's price box at (231, 57), 79 x 21.
click_at "$main" 220 32
sleep 0.3
click_at "$main" 270 67
xdotool key ctrl+a
xdotool type --delay 40 '12.50'
sleep 0.2
# Its context menu, photographed with the box.
click_at "$main" 270 67 3
sleep 0.5
eval "$(geometry "$main")"
shot_area context-menu-pt $((X + 110)) $((Y + 40)) 300 250
xdotool key Escape
sleep 0.2

# "Gravar": the action button at (255, 240), 106 x 24.
click_at "$main" 308 252
box=$(wait_window '^Tevra - Cromavel$' "$main") || fail "no message box after the save"
shot "$box" prices-saved-box
click_at "$box" 20 10
xdotool key Return
sleep 0.3
lata=$(sqlite3 "$work/loja/Cromavel.mdb" 'SELECT Lata FROM Embalagem')
[ "$lata" = "12.5" ] || fail "expected 12.5 for the can, found '$lata'"

# The folder dialog of the first folder image, at (324, 90), 22 x 21, on the import page.
click_at "$main" 130 32
sleep 0.3
click_at "$main" 335 100
dialog=$(wait_window '^Selecione a pasta') || fail "no folder dialog"
sleep 0.8
shot "$dialog" folder-dialog-pt
# "Cancelar", at the dialog's lower right corner.
eval "$(geometry "$dialog")"
click_at "$dialog" $((WIDTH - 45)) $((HEIGHT - 24))
for _ in $(seq 50); do xdotool search --onlyvisible --name '^Selecione a pasta' >/dev/null 2>&1 || break; sleep 0.1; done

kill -0 "$app_pid" 2>/dev/null || fail "the program ended by itself"
python3 "$here/close_window.py" "$main"
for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "closing the window did not end the program"
wait "$app_pid" || fail "the program ended with status $?"
app_pid=
echo "e2e: \"12.50\" typed and saved as $lata under LANG=C; screenshots in $screens"
