#!/usr/bin/env bash
# Installs what is missing, builds, and starts the demo: the program against the fluorometer
# simulator. Extra arguments go to tavo.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found: the demo opens windows (try: xvfb-run scripts/run.sh)." >&2
fi
exec build/tavo --demo "$@"
