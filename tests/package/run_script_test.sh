#!/usr/bin/env bash
# The README's main command as a newcomer starts it on a machine without a screen: scripts/run.sh
# must run the demo on a virtual screen by itself, through the whole station to the next one, say
# so, and leave the station's files and the pictures of its window where it says.
#   run_script_test.sh SOURCE_DIR BUILD_DIR BUILD_TYPE
set -u
source=$1
build=$2
type=$3
source "$(dirname "$0")/checks.sh"

home=$work/tavo-demo
pictures=$work/pictures
# As from a plain ssh session: no display, no platform chosen, no desktop runtime folder.
(cd "$source" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR \
    -u TAVO_DEMO_AUTOPLAY TAVO_BUILD_DIR="$build" TAVO_BUILD_TYPE="$type" TAVO_DEMO_INTERVAL=50 \
    TAVO_DEMO_PICTURES="$pictures" timeout 280 scripts/run.sh --home "$home" </dev/null) >"$work/output" 2>&1
rc=$?
[ $rc -eq 0 ] || fail "scripts/run.sh ended with $rc"

grep -q 'No display found: the demo runs on a virtual screen (Xvfb)' "$work/output" ||
    fail "it did not say that it runs on a virtual screen"
grep -q 'the station is saved and the next one is on the screen' "$work/output" ||
    fail "the demo did not reach the next station"
grep -qF "the station's files (station file, reports, printout, exports) are in $home/demo/chl" "$work/output" ||
    fail "it did not say where the station's files went"
grep -qF "the pictures of its window are in $pictures" "$work/output" || fail "it did not say where the pictures went"
for noise in 'XDG_RUNTIME_DIR' 'QStandardPaths' 'command not found'; do
    grep -q "$noise" "$work/output" && fail "it printed \"$noise\""
done

data=$home/demo/chl
for file in chl007 chl007Base chl007.prn chl007.htm chl007.pdf chl007.csv; do
    [ -s "$data/$file" ] || fail "the demo left no $file in $data"
done
[ "$(sed -n 22p "$home/tavo.cfg" | cut -c1-3)" = "007" ] || fail "tavo.cfg does not record station 007"
[ "$(wc -l <"$data/chl007")" -eq 11 ] || fail "the station file does not hold five header lines and six samples"
# The commands it gives to look further run as printed, on the demo's own cruise database.
grep -qF "its cruise database is $home/cruises/0707SL.sqlite" "$work/output" ||
    fail "it did not say where its cruise database is"
query=$(grep -E '^  sqlite3 ' "$work/output" | head -n 1)
rows=$(bash -c "$query" 2>&1)
grep -q '^007|' <<<"$rows" || fail "\"$query\" gave no sample of station 007: $rows"
export_line=$(grep -E '^  tavo --export section ' "$work/output" | head -n 1)
(cd "$work" && PATH="$build:$PATH" QT_QPA_PLATFORM=offscreen bash -c "$export_line") >"$work/export" 2>&1 ||
    fail "\"$export_line\" failed: $(cat "$work/export")"
for picture in acquisition.png station-end.png; do
    [ -s "$pictures/$picture" ] || fail "no picture $picture"
done

if [ $status -ne 0 ]; then
    echo "== what scripts/run.sh printed"
    cat "$work/output"
fi
exit $status
