#!/usr/bin/env bash
# Builds and starts the application. Usage: scripts/run.sh [ARGUMENTS...]
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/ensure-deps.sh
BUILD_DIR="${QUORVEL_BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j2 >/dev/null

if [ -x "$BUILD_DIR/app/quorvel" ]; then
    exec "$BUILD_DIR/app/quorvel" "$@"
fi
# Until the window exists, the command-line program is the application.
exec "$BUILD_DIR/cli/quorvel-cli" "$@"
