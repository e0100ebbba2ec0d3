#!/usr/bin/env bash
# A program home that cannot be created or written ends tavo with a clear message and a
# non-zero exit, in every mode, before anything else runs. Runs as root too: the homes used are
# impossible for root as well (inside /proc, or below a regular file).
set -u
tavo=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo 'expect FrmMain:visible "True"' >"$work/script.tavo"
echo "not a folder" >"$work/plainfile"
status=0

check() {  # what, expected message part, command...
    local what=$1 message=$2
    shift 2
    "$@" >"$work/out" 2>"$work/err" </dev/null
    local rc=$?
    if [ "$rc" -eq 0 ] || [ "$rc" -ge 128 ]; then
        echo "FAIL $what: exit code $rc, expected a plain non-zero exit"
        status=1
    fi
    if ! grep -q -- "$message" "$work/err"; then
        echo "FAIL $what: no message \"$message\"; stderr was:"
        cat "$work/err"
        status=1
    fi
    if grep -q "FrmMain" "$work/out"; then
        echo "FAIL $what: the script ran"
        status=1
    fi
}

check "home in /proc" "/proc/tavo-test cannot be created" \
    "$tavo" --headless --script "$work/script.tavo" --home /proc/tavo-test
check "home below a file" "$work/plainfile/home cannot be created" \
    "$tavo" --headless --script "$work/script.tavo" --home "$work/plainfile/home"
check "home is a file" "$work/plainfile cannot be created" \
    "$tavo" --headless --script "$work/script.tavo" --home "$work/plainfile"
check "TAVO_HOME in /proc" "/proc/tavo-test cannot be created" \
    env TAVO_HOME=/proc/tavo-test "$tavo" --headless --script "$work/script.tavo"
check "windows, home below a file" "$work/plainfile/home cannot be created" \
    "$tavo" --home "$work/plainfile/home"

[ "$status" -eq 0 ] && echo "all homes refused with a message"
exit $status
