#!/usr/bin/env bash
# Builds and runs the benchmarks. Usage: bench/run.sh [SIZE_MIB] [WORK_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/ensure-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j2 --target quorvel-bench-package >/dev/null
exec build/bench/quorvel-bench-package "${1:-1024}" "${2:-${TMPDIR:-/tmp}}"
