#!/bin/bash
# A new user's visit of the guide in French, end to end, for a look: the
# sign-in, the terms, the first save choice, the quick start, the contents,
# the net worth statement with two figures typed the French way, the goals
# checklist, Options, a search, the printer window, Save as PDF's file
# window and the exit question, each saved as a picture of its window.
#   DISPLAY=:N [QT_SCALE_FACTOR=2] tests/app/french_tour.sh BUILD SHOTS_DIR
# It needs an X server with a window manager (openbox) on DISPLAY, xdotool,
# xwininfo and ImageMagick's import; it starts the guide with
# LANG=fr_CA.UTF-8 in BUILD/run-users (made afresh).
set -euo pipefail
BUILD=$(cd "$1" && pwd); OUT=$2; mkdir -p "$OUT"
S=${QT_SCALE_FACTOR:-1}
ROOT=$(cd "$(dirname "$0")/../.." && pwd)

win() { xdotool search --onlyvisible --name "$1" | tail -1; }
origin() { xwininfo -id "$1" | awk -v k="$2" '$0 ~ "Absolute upper-left " k {print $4}'; }
# click NAME X Y: at logical client coordinates of the window named NAME.
click() {
  local w; w=$(win "$1")
  xdotool mousemove $(( $(origin "$w" X) + $2 * S )) $(( $(origin "$w" Y) + $3 * S )) click 1
}
# shot FILE NAME: the window named NAME with its frame.
shot() {
  sleep 1
  local w; w=$(win "$2")
  local x y wd ht
  x=$(origin "$w" X); y=$(origin "$w" Y)
  wd=$(xwininfo -id "$w" | awk '/Width:/{print $2}'); ht=$(xwininfo -id "$w" | awk '/Height:/{print $2}')
  import -window root -crop $((wd + 8))x$((ht + 28))+$((x - 4))+$((y - 24)) "$OUT/$1.png"
}

rm -rf "$BUILD/run-users"
cd "$ROOT"
LANG=fr_CA.UTF-8 make BUILD="$BUILD" run-users > "$OUT/run.log" 2>&1 &
for _ in $(seq 60); do [ -n "$(win Bienvenue)" ] && break; sleep 1; done
MAIN='Varnelle.+:'
shot 01-login Bienvenue
click Bienvenue 22 79; sleep 0.5; click Bienvenue 336 105; xdotool type --delay 30 'Zoé'
shot 02-login-new Bienvenue
click Bienvenue 118 156; sleep 1.5; shot 03-terms Contrat
click Contrat 246 316; sleep 1.5; shot 04-first-save enregistrement
click enregistrement 89 122; sleep 0.3; click enregistrement 86 220; sleep 2
shot 05-quick-start rapide
click rapide 83 434; sleep 3; shot 06-contents "$MAIN"
click "$MAIN" 117 131; sleep 2; click "$MAIN" 515 398; sleep 1.5
xdotool type --delay 40 '12345,67'; xdotool key Return; sleep 0.3
xdotool type --delay 40 '5000'; xdotool key Return
shot 07-net-worth "$MAIN"
for _ in 1 2 3; do click "$MAIN" 515 398; sleep 1.5; done
shot 08-goals "$MAIN"
click "$MAIN" 593 234; sleep 1.5; shot 09-options Options
xdotool key Escape; sleep 1
click "$MAIN" 593 292; sleep 1.5
xdotool type --delay 40 'valeur nette'; xdotool key Return; sleep 1.5
shot 10-search Rechercher
xdotool key Escape; sleep 1
click "$MAIN" 594 350; sleep 2; shot 11-printer imprimante
click imprimante 65 91; sleep 3; shot 12-save-as-pdf PDF
xdotool key ctrl+a; xdotool type --delay 10 "$(cd "$OUT" && pwd)/copie.pdf"; xdotool key Return
sleep 4
click "$MAIN" 593 413; sleep 1.5; shot 13-exit '^Varnelle$'
click '^Varnelle$' 118 156; sleep 2
echo "pictures in $OUT; the printout is $OUT/copie.pdf"
