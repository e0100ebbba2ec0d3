#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the demo use, only those missing.
set -euo pipefail

packages=(
    cmake g++ ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-qpa-plugins libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libsqlite3-dev sqlite3 libcups2-dev
    cups-daemon cups-client cups-ipp-utils cups-filters
    libxkbcommon-dev libxcb1-dev libfontconfig-dev xvfb xauth socat fonts-dejavu-core
    openbox xdotool weston qt6-wayland
    chromium poppler-utils fonts-liberation
    dpkg-dev desktop-file-utils lintian help2man
    clang libclang-rt-14-dev e2fsprogs util-linux
    python3 python3-pandas
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg -s "$package" 2>/dev/null | grep -q '^Status: install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)

# Another apt (unattended upgrades on a ship's PC) may hold the lock: wait for it up to five
# minutes, then go on.
lock_wait_s=300
apt_get() {
    local errors started=$SECONDS told=""
    errors=$(mktemp)
    while ! DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=10 "$@" 2>"$errors"; do
        if ! grep -q 'Could not get lock' "$errors" || [ $((SECONDS - started)) -ge $lock_wait_s ]; then
            cat "$errors" >&2
            rm -f "$errors"
            return 1
        fi
        if [ -z "$told" ]; then
            echo "Another program is installing packages (apt's lock is held): waiting up to 5 minutes..."
            told=yes
        fi
        sleep 5
    done
    grep -v '^Waiting for cache lock' "$errors" >&2 || true
    rm -f "$errors"
}
apt_get update
apt_get install -y --no-install-recommends "${missing[@]}"
