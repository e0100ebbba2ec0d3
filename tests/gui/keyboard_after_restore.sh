#!/usr/bin/env bash
# The real program on a real X desktop (Xvfb with the openbox window manager), driven by real key
# events: the station left unsaved is restored at login by the keyboard, answered Yes and No, and
# the Enter and Space pressed seconds later stay with the acquisition screen; the program runs on.
set -u
tavo=$1
restore=$(cd "$2" && pwd)  # the stopped station's home and script
source "$(dirname "${BASH_SOURCE[0]}")/xcb_desktop.sh"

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
