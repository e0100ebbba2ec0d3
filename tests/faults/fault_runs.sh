#!/usr/bin/env bash
# The real program (headless) on a whole station, hit by one kind of fault, then its files checked:
#   fault_runs.sh TAVO kill-run     kill -9 at 20 random moments of the run
#   fault_runs.sh TAVO kill-save    kill -9 at 20 random moments of the station save
#   fault_runs.sh TAVO disk-full    the data drive a tiny tmpfs that fills during the run
#   fault_runs.sh TAVO share-gone   the data folder made read-only, then moved away, mid-run
# Afterwards every file ends with a whole line; a file that collects lines holds lines of the
# uninterrupted run only, in its order (a prefix of them after a kill, nothing lost but what a
# Cancel dropped after a failed write); a file that is replaced is the old one or the new one;
# and the station loads again. The full disk is a tmpfs in a private mount namespace (root,
# unshare -m); without one, the script's disk command makes the writes fail instead. The cruise
# database and its backup copy must pass SQLite's integrity check and hold no station or the whole
# station of the uninterrupted run.
set -u
tavo=$(realpath "$1")
fault=$2
here=$(cd "$(dirname "$0")" && pwd)
fixture=$here/restore/home
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chl=drives/q/quarn/2007/0707/chl
cat "$here/restore/head.tavo" "$here/restore/tail.tavo" >"$work/station.tavo"
grep -v '^click frmWhatsNext.cmdOK' "$work/station.tavo" >"$work/before-save.tavo"
replaced=("$chl/chl007" "$chl/chl007Base" "$chl/chl007.htm" "tavo.cfg")
failures=0

fail() {
    echo "$1"
    failures=$((failures + 1))
}

fresh_home() {
    rm -rf "$1"
    mkdir -p "$1"
    cp -R "$fixture/." "$1/"
}

run() {  # home script [transcript]
    "$tavo" --headless --script "$2" --home "$1" --drives "$1/drives" >"${3:-/dev/null}" 2>&1
}

now_ms() { date +%s%3N; }

databases=("cruises/0707SL.sqlite" "drives/d/backup/0707SL.sqlite")
is_database() {
    case $1 in *.sqlite | *.sqlite-wal | *.sqlite-shm | *.sqlite-journal) return 0 ;; esac
    return 1
}

# The rows of the samples view of a database file (with its log), read from a copy.
database_rows() {
    local copy=$work/dbcheck
    rm -rf "$copy"
    mkdir -p "$copy"
    cp "$1"* "$copy/"
    local db=$copy/$(basename "$1")
    local integrity
    integrity=$(sqlite3 "$db" 'PRAGMA integrity_check' 2>&1)
    [ "$integrity" = ok ] || { echo "damaged: $integrity"; return; }
    [ "$(sqlite3 "$db" "SELECT count(*) FROM sqlite_master WHERE name = 'samples'")" = 1 ] || return 0
    sqlite3 "$db" 'SELECT * FROM samples ORDER BY proc_number, "cast", depth_m, vial' 2>&1
}

check_databases() {  # label home
    local rel rows
    for rel in "${databases[@]}"; do
        [ -f "$2/$rel" ] || continue
        rows=$(database_rows "$2/$rel")
        [ -z "$rows" ] || [ "$rows" = "$(database_rows "$work/reference/$rel")" ] ||
            fail "$1: $rel holds neither no station nor the whole station: $(echo "$rows" | head -n 2)"
    done
}

is_replaced() {
    local file
    for file in "${replaced[@]}"; do [ "$file" = "$1" ] && return 0; done
    return 1
}

# The lines of $1 appear in $2 in the same order (some may be missing).
in_order() {
    awk 'NR == FNR { want[++n] = $0; next } i < n && $0 == want[i + 1] { ++i } END { exit i < n }' "$1" "$2"
}

check_home() {  # label home mode(prefix|subsequence)
    local label=$1 home=$2 mode=$3 file rel old new
    while IFS= read -r -d '' file; do
        rel=${file#"$home/"}
        # Lock files name the process that held them, a new one each run.
        case $(basename "$rel") in .* | tavo.lock) continue ;; esac
        is_database "$rel" && continue
        old=$fixture/$rel
        new=$work/reference/$rel
        if [ -s "$file" ] && [ "$(tail -c 1 "$file" | od -An -c | tr -d ' ')" != '\n' ]; then
            fail "$label: $rel ends in a broken line"
            continue
        fi
        if cmp -s "$file" "$new" || { [ -f "$old" ] && cmp -s "$file" "$old"; }; then continue; fi
        if is_replaced "$rel"; then
            fail "$label: $rel is neither the old file nor the new one"
        elif [ ! -f "$new" ]; then
            fail "$label: $rel is no file of the uninterrupted run"
        elif [ "$mode" = prefix ] && ! cmp -s "$file" "$new" -n "$(stat -c %s "$file")"; then
            fail "$label: $rel is not the start of the uninterrupted run's file"
        elif [ "$mode" = subsequence ] && ! in_order "$file" "$new"; then
            fail "$label: $rel holds lines the uninterrupted run does not, or in another order"
        fi
    done < <(find "$home" -type f -print0)
    if [ -f "$home/$chl/chl007.csv" ] && ! head -n 1 "$home/$chl/chl007.csv" | grep -q '^Sta,Samp,Step,'; then
        fail "$label: the reading log starts without its header"
    fi
    check_databases "$label" "$home"
}

check_loads() {  # label home
    printf '%s\n' 'answer No' 'click FrmMain."Run Samples"' 'type frmLogin.Combo1 "TQA"' \
        'click frmLogin.cmdOK' 'show var SampleCount' >"$work/load.tavo"
    run "$2" "$work/load.tavo" "$work/load.transcript"
    if grep -q '^FAIL' "$work/load.transcript" || ! grep -Eq '^show var SampleCount = "[1-9]' "$work/load.transcript"; then
        fail "$1: the station does not load again:"
        grep -E '^(FAIL|show)' "$work/load.transcript" | head -n 5
    fi
}

fresh_home "$work/reference"
start=$(now_ms)
run "$work/reference" "$work/station.tavo" || { echo "the uninterrupted run fails"; exit 1; }
for rel in "${databases[@]}"; do
    [ -n "$(database_rows "$work/reference/$rel")" ] || { echo "the uninterrupted run leaves no $rel"; exit 1; }
done
whole_ms=$(($(now_ms) - start))
fresh_home "$work/timing"
start=$(now_ms)
run "$work/timing" "$work/before-save.tavo"
before_save_ms=$(($(now_ms) - start))

kill_at_random() {  # from_ms to_ms
    local i from=$1 span=$(($2 - $1 + 1)) home=$work/killed delay
    for i in $(seq 1 20); do
        fresh_home "$home"
        delay=$((from + RANDOM % span))
        "$tavo" --headless --script "$work/station.tavo" --home "$home" --drives "$home/drives" >/dev/null 2>&1 &
        sleep "$((delay / 1000)).$(printf '%03d' $((delay % 1000)))"
        kill -9 $! 2>/dev/null
        wait $! 2>/dev/null
        check_home "kill $i at ${delay} ms" "$home" prefix
        check_loads "kill $i at ${delay} ms" "$home"
    done
    echo "20 kills between $1 and $2 ms checked"
}

in_namespace() {  # runs this script's own fault inside a private mount namespace
    if unshare -m true 2>/dev/null && unshare -m bash "$0" "$tavo" "$fault" inside; then exit 0; fi
    unshare -m true 2>/dev/null && exit 1
    # No namespace here: the file layer fails every write from the first sample on instead, as a
    # disk that is full from then on.
    echo "no private mount namespace here: the writes fail through the script's disk command"
    awk '/^# Sample 07/ { print "disk fail 1 100000" } { print }' "$work/station.tavo" >"$work/full.tavo"
    home=$work/faulty
    fresh_home "$home"
    run "$home" "$work/full.tavo" "$work/faulty.transcript"
    grep -q '"Fix file or network problem' "$work/faulty.transcript" || fail "no write ever failed"
    check_home "$fault" "$home" subsequence
    check_loads "$fault" "$home"
    [ $failures -eq 0 ] || { echo "$failures faults found"; exit 1; }
    exit 0
}

case $fault in
kill-run) kill_at_random 0 "$whole_ms" ;;
kill-save) kill_at_random "$((before_save_ms < whole_ms ? before_save_ms : whole_ms))" "$whole_ms" ;;
disk-full)
    [ "${3:-}" = inside ] || in_namespace
    home=$work/faulty
    fresh_home "$home"
    # Room for the station's own files and three more: the save runs into the full disk.
    mount -t tmpfs -o size=32k tmpfs "$home/drives/q" || { echo "no tmpfs in the namespace"; exit 1; }
    cp -R "$fixture/drives/q/." "$home/drives/q/"
    run "$home" "$work/station.tavo" "$work/faulty.transcript"
    cp -R "$home" "$work/kept"
    umount "$home/drives/q"
    grep -q '"Fix file or network problem' "$work/faulty.transcript" || fail "the disk never filled"
    check_home "$fault" "$work/kept" subsequence
    check_loads "$fault" "$work/kept"
    ;;
share-gone)
    # Once the reading log has its first lines the data folder turns read-only (root ignores the
    # mode bits, so it is made immutable), then it is moved away as an unmounted share would be.
    home=$work/faulty
    fresh_home "$home"
    run "$home" "$work/station.tavo" "$work/faulty.transcript" &
    for _ in $(seq 1 2000); do
        [ "$(wc -l 2>/dev/null <"$home/$chl/chl007.csv" || echo 0)" -ge 3 ] && break
        sleep 0.001
    done
    # The folder's own flag decides whether the phase happened; a file the program renames away
    # meanwhile may refuse its flag, and that is no matter.
    if [ "$(id -u)" -eq 0 ]; then
        protect() {
            chattr "$1" "$home/$chl" 2>"$work/chattr.log" || return 1
            chattr "$1" "$home/$chl"/* 2>/dev/null
            return 0
        }
    else
        protect() { chmod -R "$([ "$1" = +i ] && echo a-w || echo u+w)" "$home/$chl"; }
    fi
    if protect +i; then
        sleep 0.03
        protect -i
    else
        # Some file systems (tmpfs, overlay) refuse the immutable flag: no read-only phase there.
        filesystem=$(stat -f -c %T "$home")
        echo "the read-only phase is left out: chattr +i is refused on $filesystem ($(cat "$work/chattr.log"))"
        case "$filesystem" in
            ext2/ext3 | ext4 | xfs | btrfs) fail "chattr +i should work on $filesystem" ;;
        esac
    fi
    mv "$home/$chl" "$home/$chl.away"
    sleep 0.03
    mv "$home/$chl.away" "$home/$chl"
    wait
    grep -q '"Fix file or network problem' "$work/faulty.transcript" || fail "no write ever failed"
    check_home "$fault" "$home" subsequence
    check_loads "$fault" "$home"
    ;;
*)
    echo "unknown fault $fault"
    exit 2
    ;;
esac
[ $failures -eq 0 ] || { echo "$failures faults found"; exit 1; }
