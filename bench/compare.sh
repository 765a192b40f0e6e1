#!/usr/bin/env bash
# Packs and opens the same random file with quorvel-cli and with the tools a user would otherwise pick
# (openssl enc, gpg --symmetric, age), as whole processes, alternating between the tools run by run, and prints
# the median time and the peak memory of each, with the ratios the project watches.
# Usage: bench/compare.sh QUORVEL_CLI [SIZE_MIB] [RUNS] [WORK_DIR]
set -euo pipefail

CLI="$1"
# The other tools come from Debian (age, gpg, openssl, time), installed by scripts/ensure-deps.sh, which bench/run.sh
# runs first.
for tool in age age-keygen gpg openssl /usr/bin/time; do
    if ! command -v "$tool" >/dev/null; then
        echo "compare.sh: $tool is missing; run scripts/ensure-deps.sh (Debian packages age, gpg, openssl, time)" >&2
        exit 2
    fi
done
SIZE_MIB="${2:-256}"
RUNS="${3:-5}"
WORK_DIR="$(mktemp -d "${4:-${TMPDIR:-/tmp}}/quorvel-compare-XXXXXX")"
trap 'rm -rf "$WORK_DIR"' EXIT

INPUT="$WORK_DIR/input.bin"
head -c "$((SIZE_MIB * 1024 * 1024))" /dev/urandom >"$INPUT"
PASSWORD_FILE="$WORK_DIR/password"
echo "benchmark password" >"$PASSWORD_FILE"
export GNUPGHOME="$WORK_DIR/gnupg"
mkdir -m 700 "$GNUPGHOME"
age-keygen -o "$WORK_DIR/age.key" 2>/dev/null
AGE_RECIPIENT="$(age-keygen -y "$WORK_DIR/age.key")"
KEY=000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f
IV=00010203040506070000000000000000

TOOLS=(quorvel openssl gpg age)
PACKED="$WORK_DIR/packed"
OPENED="$WORK_DIR/opened"

pack() {
    case "$1" in
    quorvel) "$CLI" encrypt-files --password-file "$PASSWORD_FILE" --out "$PACKED/quorvel" --own-id bench "$INPUT" >/dev/null ;;
    openssl) openssl enc -aes-256-ofb -a -A -K "$KEY" -iv "$IV" -in "$INPUT" -out "$PACKED/openssl.b64" ;;
    gpg) gpg --batch --quiet --pinentry-mode loopback --passphrase-file "$PASSWORD_FILE" --symmetric \
        --cipher-algo AES256 --compress-algo none -o "$PACKED/input.gpg" "$INPUT" ;;
    age) age -r "$AGE_RECIPIENT" -o "$PACKED/input.age" "$INPUT" ;;
    esac
}

open_package() {
    case "$1" in
    quorvel) "$CLI" decrypt-file --password-file "$PASSWORD_FILE" --out "$OPENED/quorvel" \
        --documents "$OPENED/documents" "$PACKED"/quorvel/nsu/*.aes >/dev/null ;;
    openssl) openssl enc -d -aes-256-ofb -a -A -K "$KEY" -iv "$IV" -in "$PACKED/openssl.b64" \
        -out "$OPENED/openssl.out" ;;
    gpg) gpg --batch --quiet --pinentry-mode loopback --passphrase-file "$PASSWORD_FILE" -d \
        -o "$OPENED/gpg.out" "$PACKED/input.gpg" ;;
    age) age -d -i "$WORK_DIR/age.key" -o "$OPENED/age.out" "$PACKED/input.age" ;;
    esac
}

# Runs one step as its own process after a sync, so that no step pays for another's write-back, and appends
# "seconds peak_KiB" to the step's figures.
measure() {
    local step="$1" tool="$2"
    sync
    /usr/bin/time -f "%e %M" -o "$WORK_DIR/time" bash -c "$(declare -f pack open_package); \
        CLI='$CLI' INPUT='$INPUT' PASSWORD_FILE='$PASSWORD_FILE' KEY='$KEY' IV='$IV' PACKED='$PACKED' \
        OPENED='$OPENED' WORK_DIR='$WORK_DIR' AGE_RECIPIENT='$AGE_RECIPIENT' GNUPGHOME='$GNUPGHOME' $step $tool"
    tail -n 1 "$WORK_DIR/time" >>"$WORK_DIR/$step.$tool"
}

for ((run = 1; run <= RUNS; run++)); do
    rm -rf "$PACKED" && mkdir -p "$PACKED"
    for tool in "${TOOLS[@]}"; do measure pack "$tool"; done
    for tool in "${TOOLS[@]}"; do
        rm -rf "$OPENED" && mkdir -p "$OPENED"
        measure open_package "$tool"
    done
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
seconds() { cut -d' ' -f1 "$WORK_DIR/$1.$2" | median; }
peak_mib() { cut -d' ' -f2 "$WORK_DIR/$1.$2" | sort -n | tail -n 1 | awk '{ printf "%.0f", $1 / 1024 }'; }

# The round trip must hold, or the figures mean nothing.
rm -rf "$OPENED" && mkdir -p "$OPENED"
open_package quorvel
cmp "$INPUT" "$OPENED/quorvel/input.bin"

echo "$SIZE_MIB MiB of random data, median of $RUNS alternating runs, whole processes (seconds, peak RSS):"
printf "| %-5s |" ""
for tool in "${TOOLS[@]}"; do printf " %-16s |" "$tool"; done
printf "\n|-------|"
for tool in "${TOOLS[@]}"; do printf "%s|" "------------------"; done
printf "\n"
for step in pack open_package; do
    printf "| %-5s |" "${step%_package}"
    for tool in "${TOOLS[@]}"; do printf " %6.2f s %4s MiB |" "$(seconds "$step" "$tool")" "$(peak_mib "$step" "$tool")"; done
    printf "\n"
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "pack: quorvel/age $(ratio "$(seconds pack quorvel)" "$(seconds pack age)") (goal <= 1.2)," \
    "openssl/quorvel $(ratio "$(seconds pack openssl)" "$(seconds pack quorvel)") (goal >= 2)"
echo "open: quorvel/age $(ratio "$(seconds open_package quorvel)" "$(seconds open_package age)") (goal <= 1.0)"
