#!/usr/bin/env bash
# Builds the database reader and its bench, and prints the figures of reading a received company list at the entry
# cap: through the programs' reading path, and the reader process alone (its time and peak memory).
# Usage: bench/read_db.sh [WORK_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/ensure-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j2 --target quorvel-bench-read-db >/dev/null
WORK="$(mktemp -d "${1:-${TMPDIR:-/tmp}}/quorvel-read-db-bench.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
build/bench/quorvel-bench-read-db write "$WORK"
build/bench/quorvel-bench-read-db read "$WORK"
# The request the programs send for that file (ReadDbProtocol.h), handed to the reader alone.
python3 - "$WORK/at-cap.cpwl" "bench@example.orgbench-company-key" >"$WORK/request" <<'PY'
import struct, sys
def string(b):
    b = b if isinstance(b, bytes) else b.encode()
    return struct.pack("<I", len(b)) + b
tables = [("pw", ["id", "firstname", "lastname", "company", "pw", "uid", "t"]),
          ("users", ["firstname", "lastname", "division", "function", "email", "phone1", "phone2", "FK_G"])]
data = open(sys.argv[1], "rb").read()
out = struct.pack("<II", 0x42445251, 1) + string(sys.argv[2])
out += struct.pack("<IQQQQ", 1 << 20, 10_000_000, 500_000, 50_000_000, 64) + struct.pack("<I", len(tables))
for name, columns in tables:
    out += string(name) + b"\0" + struct.pack("<I", len(columns)) + b"".join(string(c) for c in columns)
sys.stdout.buffer.write(out + struct.pack("<Q", len(data)) + data)
PY
/usr/bin/time -f "the reader alone: %e s wall, %U s CPU, peak memory %M KiB" \
    build/bench/quorvel-read-db --memory-mib 1024 --cpu-seconds 60 <"$WORK/request" | wc -c \
    | awk '{ printf "  its answer: %.1f MiB\n", $1 / 1048576 }'
