#!/usr/bin/env bash
# Installs what is missing, builds the program and the fluorometer simulator, and starts the demo:
# the program in windows against the simulator. Extra arguments go to tavo.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${TAVO_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build build --target tavo tavo-fluorosim
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found: the demo opens windows. Without a screen, try: xvfb-run -a scripts/run.sh" >&2
    exit 1
fi
exec build/tavo --demo "$@"
