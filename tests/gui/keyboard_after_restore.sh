#!/usr/bin/env bash
# The real program on a real X desktop (Xvfb with the openbox window manager), driven by real key
# events: the station left unsaved is restored at login by the keyboard, answered Yes and No, and
# the Enter and Space pressed seconds later stay with the acquisition screen; the program runs on.
set -u
tavo=$1
restore=$(cd "$2" && pwd)  # the stopped station's home and script
work=$(mktemp -d)
[ -n "${KEEP:-}" ] && echo "work in $work"
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

# openbox and Qt keep their settings and caches in the test's folder, not in the user's home.
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$(head -n 1 "$work/display")

openbox --sm-disable --startup "touch $work/wm-ready" >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -e "$work/wm-ready" ] && break; sleep 0.1; done
[ -e "$work/wm-ready" ] || { echo "openbox did not start"; cat "$work/openbox.log"; exit 1; }

# Waits until a window of that title is shown (a regular expression over the whole title).
shown() {
    timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" >/dev/null 2>&1
}
alive() { kill -0 "$1" 2>/dev/null; }

status=0
try() {  # name, the key that answers "Restore Readings?"
    local name=$1 answer=$2 home=$work/$1 pid
    mkdir -p "$home"
    cp -R "$restore/home/." "$home/"
    # Two of three samples read, then the program stopped before the station was saved.
    "$tavo" --headless --script "$restore/head.tavo" --home "$home" --drives "$home/drives" >"$home.head" 2>&1 ||
        { echo "$name: the stopped run failed"; return 1; }
    # No fluorometer here: a device of the test's own, so no machine's port is opened.
    QT_QPA_PLATFORM=xcb "$tavo" --home "$home" --drives "$home/drives" --serial "$home/no-fluorometer" \
        >"$home.log" 2>&1 &
    pid=$!
    pids+=("$pid")
    shown "Pelamar Fluorometer Logging Program.*" || { echo "$name: no main menu"; return 1; }
    # The five boxes, then "Run Samples".
    xdotool key Tab Tab Tab Tab Tab space
    shown Login || { echo "$name: no login"; return 1; }
    xdotool type TQA
    xdotool key Return
    shown "Restore Readings\\?" || { echo "$name: no restore question"; return 1; }
    sleep 1  # read as a person would
    xdotool key "$answer"
    sleep 2.5
    for key in Return space; do
        xdotool key "$key"
        sleep 0.7
        alive "$pid" || { echo "$name: $key after the restore question ended the program"; return 1; }
    done
    xdotool search --onlyvisible --name "^Fluoresence Logging Program.*" >/dev/null ||
        { echo "$name: the acquisition screen is gone"; return 1; }
    kill "$pid"
}
# Where the window system hands the keyboard after the question is a race: several tries each.
for n in 1 2 3; do
    try answered_yes_$n Return || status=1
    try answered_no_$n n || status=1
done
[ $status -ne 0 ] && [ -z "${KEEP:-}" ] && for log in "$work"/*.log; do echo "== $log"; tail -n 20 "$log"; done
exit $status
