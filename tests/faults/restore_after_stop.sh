#!/usr/bin/env bash
# A station stopped after two of its three samples, started again and restored, then finished and
# saved, leaves the same station file and result log as the same station run without a stop.
set -u
tavo=$1
dir=$(cd "$(dirname "$0")/restore" && pwd)
work=$(mktemp -d)
[ -n "${KEEP:-}" ] && echo "work in $work"
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
chl=drives/q/quarn/2007/0707/chl

run() {  # home, script parts...
    local home=$1
    shift
    cat "$@" >"$work/script.tavo"
    if ! "$tavo" --headless --script "$work/script.tavo" --home "$home" --drives "$home/drives" \
        >>"$work/$(basename "$home").transcript" 2>&1; then
        echo "the run in $(basename "$home") failed:"
        grep -m 5 FAIL "$work/$(basename "$home").transcript"
        exit 1
    fi
}

for home in whole stopped; do
    mkdir -p "$work/$home"
    cp -R "$dir/home/." "$work/$home/"
done
run "$work/whole" "$dir/head.tavo" "$dir/tail.tavo"
run "$work/stopped" "$dir/head.tavo"
run "$work/stopped" "$dir/restart.tavo" "$dir/tail.tavo"

status=0
grep -q '"Restore Readings?".* -> Yes' "$work/stopped.transcript" || { echo "no restore question"; status=1; }
for file in "$chl/chl007" "$chl/chl007Base" "drives/d/backup/chl007.prn"; do
    if ! cmp -s "$work/whole/$file" "$work/stopped/$file"; then
        echo "$file differs from the uninterrupted run's:"
        diff "$work/whole/$file" "$work/stopped/$file" | head -n 20
        status=1
    fi
done
exit $status
