#!/usr/bin/env bash
# Builds the Debian package from the build:
#
#   scripts/package.sh [BUILD_DIR]          # BUILD_DIR defaults to build/
#
# Prints the path of the .deb (BUILD_DIR/packages/quorvel_VERSION_ARCH.deb). It installs below /usr: the two
# programs, the menu entry, metadata, icons, file types, manual pages and bash completion; Depends are taken from the
# shared libraries the programs link. Install it with: sudo apt install ./BUILD_DIR/packages/quorvel_*.deb
set -euo pipefail

if [ $# -gt 1 ]; then
    echo "usage: $0 [BUILD_DIR]" >&2
    exit 2
fi
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(realpath -m "${1:-$ROOT/build}")

# dpkg-shlibdeps (dpkg-dev) finds the Depends; file lets CPack tell which files to strip.
bash "$ROOT/scripts/ensure-deps.sh" dpkg-dev file
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j2 --target quorvel quorvel-cli quorvel-read-db quorvel_desktop_files >/dev/null
# The opener page goes into /usr/share/quorvel when the build makes it (node and npm there).
BUILD_TARGETS="$(cmake --build "$BUILD" --target help 2>/dev/null || true)"
if grep -q '\bopener_page\b' <<<"$BUILD_TARGETS"; then
    cmake --build "$BUILD" -j2 --target opener_page >/dev/null
fi

rm -f "$BUILD"/packages/quorvel_*.deb
(cd "$BUILD" && cpack -G DEB --config CPackConfig.cmake >/dev/null)
deb=$(ls "$BUILD"/packages/quorvel_*.deb)
echo "$deb"
