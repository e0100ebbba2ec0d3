# Sourced by the package tests: a scratch folder removed at the end, and fail() that marks the
# test failed but lets it go on to report the rest; each script ends with "exit $status".
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() {
    echo "FAIL $*"
    status=1
}
