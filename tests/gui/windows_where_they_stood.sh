#!/usr/bin/env bash
# The real program on a real X desktop (Xvfb with the openbox window manager), driven by real key
# events: while the next station's base file is missing the acquisition screen is hidden and its
# questions and the creation form open where it stood; it comes back to the very place the analyst
# had moved it to.
set -u
tavo=$1
home_src=$(cd "$2" && pwd)  # a cruise whose station 007 has been run
source "$(dirname "${BASH_SOURCE[0]}")/xcb_desktop.sh"

# The id of the shown window of that title (a regular expression over the whole title).
# A search can fail on a window that goes while it looks: it is tried again, for up to 20 s.
shown() {
    local id try
    for try in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.2
    done
    return 1
}
# x y width height of a window's inside on the screen.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                             /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
fail() { echo "$1"; status=1; }
# A window whose middle lies within 30 pixels of the middle of where the screen stood.
over_the_screen() {
    local name=$1 id x y w h
    id=$(shown "$2") || { fail "no $name"; return; }
    read -r x y w h < <(geometry "$id")
    local dx=$(((x + w / 2) - (sx + sw / 2))) dy=$(((y + h / 2) - (sy + sh / 2)))
    [ ${dx#-} -le 30 ] && [ ${dy#-} -le 30 ] ||
        fail "$name at $x,$y ${w}x$h, not over where the acquisition screen stood ($stood)"
}

home=$work/home
mkdir -p "$home"
cp -R "$home_src/." "$home/"
chl=$home/drives/q/quarn/2007/0707/chl
rm -f "$chl/chl008"
# Station 007 run: it loads with the recalculation dialog, and What's Next follows.
printf '%s\r\n' "93.3 26.7" KALDER "0.0060 0.0060 0.0060 0.0060" "0.0060 0.0060 0.0060 0.0060" \
    "007   2  0.00987  2.011" "2  07   10  138  8   1 '1'   50155   26301" \
    "2  08   20  138  8   1 '1'   41020   21876" >"$chl/chl007"
sed -i '36s/^01/00/;37s/^01/00/' "$home/tavo.cfg"  # no printout, no database files

QT_QPA_PLATFORM=xcb "$tavo" --home "$home" --drives "$home/drives" --serial "$home/no-fluorometer" \
    >"$work/tavo.log" 2>&1 &
pid=$!
pids+=("$pid")
status=0
shown "Pelamar Fluorometer Logging Program.*" >/dev/null || { echo "no main menu"; exit 1; }
xdotool key Tab Tab Tab Tab Tab space  # "Run Samples"
shown Login >/dev/null || { echo "no login"; exit 1; }
xdotool type TQA
xdotool key Return

# Recalculated, then "&Next Station" with "OK": station 008 has no base file.
next_station() {
    shown "Data found - recalculate or reload base\\?" >/dev/null || { echo "no recalculation"; exit 1; }
    sleep 0.5
    xdotool key Tab Tab Tab Tab Tab space  # "Recalculate Data"
    shown "Select What's Next" >/dev/null || { echo "no What's Next"; exit 1; }
    sleep 0.5
    xdotool key alt+n
    sleep 0.3
    xdotool key shift+Tab space
    shown "Base File Not Found!" >/dev/null || { echo "no base file question"; exit 1; }
}

shown "Data found - recalculate or reload base\\?" >/dev/null || { echo "no recalculation"; exit 1; }
screen=$(shown "Fluoresence Logging Program.*") || { echo "no acquisition screen"; exit 1; }
# The analyst has moved the screen away from where the window manager put it.
xdotool windowmove "$screen" 300 200
sleep 0.5
stood=$(geometry "$screen")
read -r sx sy sw sh <<<"$stood"
[ "$sx $sy" = "300 200" ] || echo "note: the screen stands at $stood"

next_station
over_the_screen "base file question" "Base File Not Found!"
xdotool key Escape  # Cancel: the next numbers, and no later base file
over_the_screen "question at the last station" "No Later Base File"
xdotool key Escape  # Cancel: stay on station 007
shown "Data found - recalculate or reload base\\?" >/dev/null
back=$(geometry "$screen")
[ "$back" = "$stood" ] || fail "the acquisition screen came back at $back, it stood at $stood"

next_station
xdotool key Return  # Yes: the creation form
over_the_screen "creation form" "Create Chl Base File"

kill -0 "$pid" 2>/dev/null || fail "the program ended"
[ $status -ne 0 ] && [ -z "${KEEP:-}" ] && for log in "$work"/*.log; do echo "== $log"; tail -n 20 "$log"; done
exit $status
