#!/usr/bin/env bash
# Installs what is missing, builds the program and the fluorometer simulator, and starts the demo:
# the program in windows against the simulator. Extra arguments go to tavo. Without a display it
# runs on a virtual screen (xvfb-run) with autoplay. TAVO_BUILD_DIR names another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${TAVO_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${TAVO_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build "$build" --target tavo tavo-fluorosim
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
    # Nobody can click a virtual screen: the demo presses its own buttons there and leaves pictures.
    export TAVO_DEMO_AUTOPLAY=${TAVO_DEMO_AUTOPLAY:-1}
    export TAVO_DEMO_PICTURES=${TAVO_DEMO_PICTURES:-$(cd "$build" && pwd)/demo-pictures}
    mkdir -p "$TAVO_DEMO_PICTURES"
    echo "No display found: the demo runs on a virtual screen (Xvfb) and presses its own buttons" \
        "(TAVO_DEMO_AUTOPLAY=$TAVO_DEMO_AUTOPLAY); pictures of its window go to $TAVO_DEMO_PICTURES"
    exec xvfb-run -a -s "-screen 0 1600x1000x24" "$build/tavo" --demo "$@"
fi
exec "$build/tavo" --demo "$@"
