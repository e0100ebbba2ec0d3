#!/usr/bin/env bash
# Builds the Debian package from a built tree, unpacks it into a temporary root and runs the
# program from there: its version, and a whole scenario station headless.
#   package_test.sh BUILD_DIR SOURCE_DIR VERSION
set -u
build=$1
source=$2
version=$3
source "$(dirname "$0")/checks.sh"

if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    fail "cpack could not build the package"
    exit 1
fi
deb=$(find "$work/out" -maxdepth 1 -name 'tavo_*.deb' | head -n 1)
[ -n "$deb" ] || { fail "no tavo_*.deb in $work/out"; exit 1; }
dpkg-deb -x "$deb" "$work/root"
root=$work/root

for file in usr/bin/tavo usr/bin/tavo-fluorosim usr/share/applications/tavo.desktop \
    usr/share/icons/hicolor/scalable/apps/tavo.svg usr/share/doc/tavo/README.md \
    usr/share/doc/tavo/docs/acquisition.png usr/share/doc/tavo/docs/station-end.png \
    usr/share/doc/tavo/docs/SCENARIOS.md usr/share/doc/tavo/docs/CRUISE_DATABASE.md usr/share/doc/tavo/bench/README.md usr/share/doc/tavo/copyright \
    usr/share/doc/tavo/changelog.gz usr/share/man/man1/tavo.1.gz usr/share/man/man1/tavo-fluorosim.1.gz; do
    [ -f "$root/$file" ] || fail "the package lacks /$file"
done
# Only the program: no tests, benchmarks or libraries of the build.
extra=$(dpkg-deb -c "$deb" | awk '{print $NF}' | grep -v '^\./usr/share/doc/' | grep -E '_tests$|bench|\.a$|/include/' || true)
[ -z "$extra" ] || fail "the package holds build files: $extra"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6core6 libqt6gui6 libqt6widgets6 libqt6serialport6 libqt6printsupport6 qt6-qpa-plugins libsqlite3-0; do
    grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
# Each once: a library named by hand as well as found by dpkg-shlibdeps is listed twice.
duplicates=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' | sort | uniq -d)
[ -z "$duplicates" ] || fail "Depends names $duplicates more than once: $depends"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version)"

# The installed programs find their libraries on the system, not in the build tree.
for program in tavo tavo-fluorosim; do
    missing=$(ldd "$root/usr/bin/$program" | grep 'not found' || true)
    [ -z "$missing" ] || fail "$program misses libraries: $missing"
    if readelf -d "$root/usr/bin/$program" | grep -E 'RPATH|RUNPATH' | grep -q "$build"; then
        fail "$program still looks into the build tree"
    fi
done
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$root/usr/share/applications/tavo.desktop" || fail "the desktop file does not validate"
fi
grep -q '^Exec=tavo$' "$root/usr/share/applications/tavo.desktop" || fail "the menu entry does not start tavo"
grep -q '^Icon=tavo$' "$root/usr/share/applications/tavo.desktop" || fail "the menu entry has no tavo icon"

# What the installed README points to is installed beside it.
for link in $(grep -oE '(docs|bench)/[A-Za-z0-9_.-]+\.(md|png)' "$root/usr/share/doc/tavo/README.md" | sort -u); do
    [ -f "$root/usr/share/doc/tavo/$link" ] || fail "the installed README names $link, which is not installed"
done
maintainer=$(dpkg-deb -f "$deb" Maintainer)
case "$maintainer" in
    *@localhost* | "") fail "no real maintainer: \"$maintainer\"" ;;
esac
zcat "$root/usr/share/man/man1/tavo.1.gz" | grep -q -- 'headless' || fail "the manual page of tavo lacks its options"
# help2man takes the synopsis from "Usage:" and "or:" lines: each way to start a program is one.
for program in tavo tavo-fluorosim; do
    synopsis=$(zcat "$root/usr/share/man/man1/$program.1.gz" | sed -n '/^\.SH SYNOPSIS/,/^\.SH /p' | grep -c "^\.B $program\$")
    ways=$("$root/usr/bin/$program" --help | grep -cE "^(Usage|  or): +$program ")
    [ "$ways" -ge 2 ] && [ "$synopsis" -eq "$ways" ] ||
        fail "the manual page of $program has $synopsis synopsis lines for the $ways ways to start it"
done

# Debian's own checks: no errors; the warnings are listed.
if command -v lintian >/dev/null; then
    lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1
    grep -E '^[EW]: ' "$work/lintian.log"
    if grep -q '^E: ' "$work/lintian.log"; then fail "lintian found errors in the package"; fi
else
    fail "lintian is not installed (scripts/install-deps.sh installs it)"
fi

got=$("$root/usr/bin/tavo" --version)
[ "$got" = "tavo $version" ] || fail "tavo --version printed \"$got\", expected \"tavo $version\""
"$root/usr/bin/tavo" --help | grep -q -- '--headless --script FILE' || fail "tavo --help lists no options"
"$root/usr/bin/tavo-fluorosim" --help | grep -q -- '--replay FILE' || fail "tavo-fluorosim --help lists no replay"
got=$("$root/usr/bin/tavo-fluorosim" --version)
[ "$got" = "tavo-fluorosim $version" ] || fail "tavo-fluorosim --version printed \"$got\""

# A whole station with its transcript and files, run by the installed program.
if ! bash "$source/tests/scenarios/run_scenario.sh" "$root/usr/bin/tavo" \
    "$source/tests/scenarios/run_autoread.tavo"; then
    fail "the installed tavo did not run the scenario as expected"
fi

[ "$status" -eq 0 ] && echo "package $(basename "$deb") installs and runs"
exit $status
