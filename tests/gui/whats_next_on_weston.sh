#!/usr/bin/env bash
# The windows on a real Wayland compositor (weston, headless): What's Next docks inside the
# acquisition screen by itself there, and works by the keyboard.
set -u
gui_tests=$1
work=$(mktemp -d)
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY
weston --backend=headless-backend.so --socket=tavo-test --idle-time=0 >"$work/weston.log" 2>&1 &
pid=$!
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/tavo-test" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/tavo-test" ] || { echo "weston did not start"; cat "$work/weston.log"; exit 1; }
# The headless compositor has no seat: Qt's Wayland input method would crash on the test's keys.
WAYLAND_DISPLAY=tavo-test QT_QPA_PLATFORM=wayland QT_IM_MODULE=none TAVO_TEST_PLATFORM=wayland \
    "$gui_tests" --gtest_filter='WhatsNextDocked.*' || { tail -n 20 "$work/weston.log"; exit 1; }
