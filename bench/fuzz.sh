#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a fixed number of executions, seeded from the golden
# vectors; prints the executions and the findings of each.
# Usage: bench/fuzz.sh [TOTAL_EXECUTIONS]   (default 10,000,000, shared out as below)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/ensure-deps.sh
TOTAL="${1:-10000000}"
BUILD_DIR="${QUORVEL_FUZZ_BUILD_DIR:-build-fuzz}"
CXX=clang++ CC=clang cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O1 -g" \
    -DQUORVEL_FUZZ=ON -DQUORVEL_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" -j2 --target quorvel-fuzz-base64 quorvel-fuzz-container quorvel-fuzz-package_reader \
    quorvel-fuzz-ini quorvel-fuzz-received_db >/dev/null

WORK="$(mktemp -d "${TMPDIR:-/tmp}/quorvel-fuzz.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
# Seeds: the vectors as they are (armoured text) for the decoder; their decrypted containers for the container and
# package readers; small INI files for the INI reader; the plaintext page images of a contact file, a company
# list and mutations of their schema, which the received-database target writes itself, for that target.
mkdir -p "$WORK"/seeds/{base64,container,ini,received_db}
cp tests/data/vectors/*.aes tests/data/vectors/*.txt "$WORK/seeds/base64/"
python3 - "$WORK/seeds/container" <<'PY'
import json, pathlib, sys
sys.path.insert(0, "tests/interop")
import refformat
out = pathlib.Path(sys.argv[1])
vectors = pathlib.Path("tests/data/vectors")
for case in json.loads((vectors / "manifest.json").read_text())["cases"]:
    armoured = (vectors / case["file"]).read_bytes()
    ciphertext = refformat.unarmour(armoured)
    (out / case["file"]).write_bytes(refformat.decrypt_bytes(case["password"], ciphertext))
PY
printf '[Organisation]\nCompany=Example Ltd\nUserId=U1001\nCompanyKey=K3y\n\n[Contacts]\nGlobalTestKey=x\n' \
    >"$WORK/seeds/ini/organisation.ini"
printf '[App]\nlanguage=english\nUSB=0\n; comment\n[User]\nFirstname=Anna\n' >"$WORK/seeds/ini/localsettings.ini"
QUORVEL_FUZZ_WRITE_SEEDS="$WORK/seeds/received_db" "$BUILD_DIR/fuzz/quorvel-fuzz-received_db" >/dev/null
cp fuzz/regressions/received_db-* "$WORK/seeds/received_db/"

run() { # NAME SEEDS RUNS [OPTIONS...]
    local name="$1" seeds="$2" runs="$3"
    shift 3
    local corpus="$WORK/corpus-$name" artifacts="$WORK/artifacts-$name/"
    mkdir -p "$corpus" "$artifacts"
    local log="$WORK/$name.log"
    local start=$SECONDS
    "$BUILD_DIR/fuzz/quorvel-fuzz-$name" -runs="$runs" -artifact_prefix="$artifacts" -print_final_stats=1 \
        -detect_leaks=0 "$@" "$corpus" "$seeds" >"$log" 2>&1 || true
    local done findings slow
    done=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
    # A slow unit is an input that took over ten seconds: on a busy machine that is the machine, not a fault; they
    # are counted apart (a hang that never ends shows as a timeout finding).
    findings=$(find "$artifacts" -type f ! -name 'slow-unit-*' | wc -l)
    slow=$(find "$artifacts" -type f -name 'slow-unit-*' | wc -l)
    printf '%-16s %12s executions  %4d s  %d findings  %d slow units\n' "$name" "$done" $((SECONDS - start)) \
        "$findings" "$slow"
    if [ "$findings" -gt 0 ]; then
        # The work folder goes at the end; the inputs that failed stay beside the build.
        mkdir -p "$BUILD_DIR/fuzz-findings/$name"
        cp "$artifacts"* "$BUILD_DIR/fuzz-findings/$name/"
        echo "kept in $BUILD_DIR/fuzz-findings/$name:"
        ls "$artifacts"
        tail -30 "$log"
    fi
    echo "$done" >>"$WORK/total"
}

# Short inputs keep the executions fast; every rule of the formats shows within a few hundred bytes. The package
# reader and the received-database target write a real file for every input, so they get the smallest shares and a
# RAM-backed folder where there is one; a received database is a few pages of 1 KiB.
run base64 "$WORK/seeds/base64" $((TOTAL * 40 / 100)) -max_len=512
run container "$WORK/seeds/container" $((TOTAL * 30 / 100)) -max_len=512
run ini "$WORK/seeds/ini" $((TOTAL * 26 / 100)) -max_len=512
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
run package_reader "$WORK/seeds/container" $((TOTAL * 2 / 100)) -max_len=1024
run received_db "$WORK/seeds/received_db" $((TOTAL * 2 / 100)) -max_len=8192
printf "%-16s %12s executions\n" total "$(awk "{ s += \$1 } END { print s }" "$WORK/total")"
