#!/usr/bin/env bash
# Checks the C++ sources before anything is built: the layout .clang-format describes, and no file that
# includes the same header twice (a scripted edit once left hundreds of repeated lines that still compiled).
# Usage: scripts/check-sources.sh [--fix]   (--fix formats in place)
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t SOURCES < <(git ls-files -- '*.cpp' '*.h')

if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${SOURCES[@]}"
    exit 0
fi

status=0
if ! clang-format --dry-run -Werror "${SOURCES[@]}"; then
    echo "Source layout differs from .clang-format: run scripts/check-sources.sh --fix" >&2
    status=1
fi
for file in "${SOURCES[@]}"; do
    repeated=$( (grep -E '^[[:space:]]*#[[:space:]]*include' "$file" || true) | sed 's/[[:space:]]//g' | sort | uniq -d)
    if [ -n "$repeated" ]; then
        echo "$file includes a header more than once: $repeated" >&2
        status=1
    fi
done
exit $status
