#!/usr/bin/env bash
# Builds everything and runs every test suite. Usage: scripts/test.sh
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/ensure-deps.sh
# Layout and repeated includes first: a quick check that needs no build.
bash scripts/check-sources.sh
# Compilations are cached across builds and clones: a fresh clone of a tree built before compiles only what changed.
# Paths are taken relative to the tree, and the working folder is left out of the key, so another clone hits too.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
LAUNCHER=()
if command -v ccache >/dev/null; then
    LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
BUILD_DIR="${QUORVEL_BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${LAUNCHER[@]}" >/dev/null
cmake --build "$BUILD_DIR" -j2
# Tests never see a real display or the real home folder.
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD_DIR" --output-on-failure -j2

# Second stage: the suites of everything below the window (engine, containers, armour, platform layer, data layer,
# command line: all the code that reads outside input) again, built with AddressSanitizer and
# UndefinedBehaviorSanitizer; any finding fails the test that made it. Optimised and without debug information so
# that it stays quick; the stack traces still name the functions. The window's suites stay out to keep the run
# short (QUORVEL_SANITIZE_GUI=1 adds them), and so does the opener page, which holds no C++ to check;
# QUORVEL_SANITIZE=0 skips the stage.
if [ "${QUORVEL_SANITIZE:-1}" != "0" ]; then
    SANITIZE_DIR="${QUORVEL_SANITIZE_BUILD_DIR:-build-sanitize}"
    cmake -S . -B "$SANITIZE_DIR" "${LAUNCHER[@]}" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" \
        -DQUORVEL_SANITIZE=ON -DQUORVEL_BUILD_OPENER_PAGE=OFF -DQUORVEL_BUILD_GUI="$([ "${QUORVEL_SANITIZE_GUI:-0}" = 1 ] && echo ON || echo OFF)" >/dev/null
    cmake --build "$SANITIZE_DIR" -j2
    # Leaks are not checked: the toolkit keeps caches for the process's life on purpose.
    ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1" \
        UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        ctest --test-dir "$SANITIZE_DIR" --output-on-failure -j2
fi
