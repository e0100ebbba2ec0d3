#!/usr/bin/env bash
# The README's two ways to install: the Debian package with apt-get (its dependencies resolved by
# apt) and cmake --install into a prefix. Each installed tavo runs a scenario station. The package
# is removed again afterwards. Needs root (CI); a machine that has tavo installed already is left
# alone.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -u
build=$1
source=$2
source "$(dirname "$0")/checks.sh"
installed_here=""
cleanup() {
    if [ -n "$installed_here" ]; then
        DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 purge -y tavo >"$work/purge.log" 2>&1 ||
            { echo "FAIL the package could not be removed again"; cat "$work/purge.log"; }
    fi
    rm -rf "$work"
}
trap cleanup EXIT
scenario() {
    bash "$source/tests/scenarios/run_scenario.sh" "$1" "$source/tests/scenarios/run_autoread.tavo" ||
        fail "$1 did not run the scenario as expected"
}

# The prefix first: any user can do it.
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install failed"; }
for file in bin/tavo bin/tavo-fluorosim share/man/man1/tavo.1.gz share/doc/tavo/README.md share/doc/tavo/copyright; do
    [ -f "$work/prefix/$file" ] || fail "cmake --install left no $file"
done
scenario "$work/prefix/bin/tavo"

if [ "$(id -u)" -ne 0 ]; then
    echo "not root: the apt-get install of the package is left to CI"
    exit $status
fi
# One install of the package on this machine at a time: another run's removal would pull it away.
exec 9>/tmp/tavo-install-test.lock
flock 9
if dpkg -s tavo >/dev/null 2>&1; then
    echo "tavo is installed on this machine already: the test does not replace it"
    exit $status
fi
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; exit 1; }
deb=$(find "$work/out" -maxdepth 1 -name 'tavo_*.deb' | head -n 1)
installed_here=yes
if ! DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 install -y "$deb" >"$work/apt.log" 2>&1; then
    cat "$work/apt.log"
    fail "apt-get install $deb failed"
    exit 1
fi
[ "$(command -v tavo)" = /usr/bin/tavo ] || fail "the installed tavo is not /usr/bin/tavo on the PATH"
man -w tavo >/dev/null 2>&1 || [ -f /usr/share/man/man1/tavo.1.gz ] || fail "no manual page for tavo"
scenario /usr/bin/tavo
[ $status -eq 0 ] && echo "installed with apt-get and with cmake --install; both ran the scenario"
exit $status
