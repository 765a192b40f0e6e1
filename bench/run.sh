#!/usr/bin/env bash
# Builds and runs the benchmarks and prints their figures.
# Usage: bench/run.sh [SIZE_MIB] [WORK_DIR] [RUNS]
# SIZE_MIB sizes the engine and comparison runs (default 256); RUNS is how many runs each median takes (default 3 for
# the engine, 5 for the comparison table).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/ensure-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j2 --target quorvel-cli quorvel-bench-package quorvel-bench-stages quorvel-bench-contacts \
    quorvel-bench-tiny-entries quorvel-bench-read-db >/dev/null
WORK_DIR="${2:-${TMPDIR:-/tmp}}"
echo "== packages, sealed and unsealed, beside the format's floor"
build/bench/quorvel-bench-package "${1:-256}" "$WORK_DIR" "${3:-3}"
echo "== packages of countless tiny entries"
build/bench/quorvel-bench-tiny-entries "$WORK_DIR"
echo "== contact store"
build/bench/quorvel-bench-contacts "$WORK_DIR"
echo "== received databases at the entry cap"
build/bench/quorvel-bench-read-db "$WORK_DIR"
echo "== CPU work per byte of each stage"
# perf's own cycle counter where the machine offers one; the time-stamp counter otherwise.
if perf stat -x, -e cycles true 2>&1 | grep -q '^[0-9]'; then
    cycles_per_ns=$(perf stat -x, -e cycles,task-clock build/bench/quorvel-bench-stages 8 2>&1 >/dev/null \
        | awk -F, '$3 == "cycles" { c = $1 } $3 == "task-clock" { t = $1 } END { if (t > 0) printf "%.3f", c / (t * 1e6) }')
    PERF_CYCLES_PER_NS="$cycles_per_ns" build/bench/quorvel-bench-stages 64
else
    build/bench/quorvel-bench-stages 64
fi
echo "== against other tools"
bash bench/compare.sh build/cli/quorvel-cli "${1:-256}" "${3:-5}" "$WORK_DIR"
