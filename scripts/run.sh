#!/usr/bin/env bash
# Builds and starts the application. Usage: scripts/run.sh [ARGUMENTS...]
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/ensure-deps.sh
BUILD_DIR="${QUORVEL_BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j2 >/dev/null

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "quorvel: no display found; run the command-line program instead: $BUILD_DIR/cli/quorvel-cli --help" >&2
    exit 1
fi
exec "$BUILD_DIR/app/quorvel" "$@"
