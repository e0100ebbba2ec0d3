#!/usr/bin/env bash
# Lists the includes between the core's folders, lowest layer first, and fails on any that points
# upwards (or sideways into a layer above). Usage: scripts/check-layers.sh [--list]
set -euo pipefail
cd "$(dirname "$0")/../src"
layers=(common quality model config station cruisedb archive output calibration acquisition app)
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done
status=0
for layer in "${layers[@]}"; do
    while IFS=: read -r file included; do
        target=${included%%/*}
        [ -n "${rank[$target]:-}" ] || continue
        [ "$target" = "$layer" ] && continue
        if [ "${rank[$target]}" -gt "${rank[$layer]}" ]; then
            echo "UPWARDS: $file includes $included"
            status=1
        elif [ "${1:-}" = "--list" ]; then
            echo "$layer -> $target: $file includes $included"
        fi
    done < <(grep -rHo '^#include "[a-z]*/[A-Za-z0-9_]*\.h"' "$layer" | sed 's/#include "//; s/"$//')
done
# The cruise database's folder is the only one that speaks to SQLite.
while IFS= read -r file; do
    echo "SQLITE OUTSIDE cruisedb: $file"
    status=1
done < <(grep -rl '#include <sqlite3.h>' . | grep -v '^\./cruisedb/' || true)
[ $status -eq 0 ] && [ "${1:-}" != "--list" ] && echo "Includes point downwards: ${layers[*]}"
exit $status
