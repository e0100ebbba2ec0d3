#!/usr/bin/env bash
# Runs one scenario script headless in a fresh program home and checks what it leaves:
#   NAME.expected  the whole transcript
#   NAME.home/     copied into the program home first (drive letters live under its drives/ folder)
#   NAME.files/    files the run must leave in the home, byte for byte
# and reads every database export the run wrote with a CSV reader (export_columns.py).
# The run must exit 0, or with the code of the transcript's "exit N" line when the program ended.
set -u
tavo=$1
script=$2
# The run happens in a folder of its own: paths given from here must still lead to the files.
case "$tavo" in */*) tavo=$(realpath "$tavo") ;; esac
script=$(realpath "$script")
dir=$(dirname "$script")
name=$(basename "$script" .tavo)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
home=$work/home
mkdir -p "$home/drives"
if [ -d "$dir/$name.home" ]; then
    cp -R "$dir/$name.home/." "$home/"
fi
(cd "$work" && "$tavo" --headless --script "$script" --home "$home" --drives "$home/drives") >"$work/transcript" 2>"$work/stderr"
rc=$?
status=0
if [ ! -f "$dir/$name.expected" ]; then
    echo "no $name.expected; the transcript was:"
    cat "$work/transcript"
    exit 1
fi
if ! diff -u "$dir/$name.expected" "$work/transcript"; then
    echo "transcript differs from $name.expected"
    status=1
fi
want=0
last=$(grep -E '^exit [0-9]+$' "$dir/$name.expected" | tail -n 1)
[ -n "$last" ] && want=${last#exit }
if [ "$rc" -ne "$want" ]; then
    echo "exit code $rc, expected $want"
    cat "$work/stderr"
    status=1
fi
if [ -d "$dir/$name.files" ]; then
    while IFS= read -r -d '' expected; do
        rel=${expected#"$dir/$name.files/"}
        if [ ! -f "$home/$rel" ]; then
            echo "missing file $rel"
            status=1
        elif ! cmp -s "$expected" "$home/$rel"; then
            echo "file $rel differs:"
            diff <(od -c "$expected") <(od -c "$home/$rel") | head -n 20
            status=1
        fi
    done < <(find "$dir/$name.files" -type f -print0)
fi
# Every database export the run wrote reads back with its header's field count.
if ! python3 "$dir/export_columns.py" "$home"; then
    echo "an export line has another field count than its header"
    status=1
fi
exit $status
