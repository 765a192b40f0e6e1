#!/usr/bin/env bash
# Builds and runs the benchmarks and prints their figures.
# Usage: bench/run.sh [SIZE_MIB] [WORK_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/ensure-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j2 --target quorvel-bench-package quorvel-bench-contacts quorvel-bench-tiny-entries >/dev/null
WORK_DIR="${2:-${TMPDIR:-/tmp}}"
echo "== packages"
build/bench/quorvel-bench-package "${1:-1024}" "$WORK_DIR"
echo "== packages of countless tiny entries"
build/bench/quorvel-bench-tiny-entries "$WORK_DIR"
echo "== contact store"
build/bench/quorvel-bench-contacts "$WORK_DIR"
