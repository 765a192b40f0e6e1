#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and those named as
# arguments (tools only some scripts use). Idempotent and silent when everything
# is already there.
set -euo pipefail

PACKAGES=(
    build-essential cmake pkg-config ccache clang-format
    qt6-base-dev qt6-multimedia-dev qt6-svg-dev qt6-l10n-tools
    libsqlcipher-dev sqlcipher libssl-dev openssl
    # the reader of received databases: the system's SQLite (never together with SQLCipher) in a seccomp sandbox
    libsqlite3-dev libseccomp-dev
    libgtest-dev
    xvfb xdg-utils shared-mime-info desktop-file-utils libglib2.0-bin dbus-daemon
    python3
    # encrypt and decrypt screens, voice notes, assistive technology
    pulseaudio pulseaudio-utils gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-pulseaudio
    espeak-ng sox at-spi2-core python3-pyatspi

    # contacts screen; password strength where a password is chosen
    libzxcvbn-dev

    # settings screen, portable copies
    fusefat fuse3 dosfstools patchelf

    # file safety, sanitizers, fuzzing
    fusefat dosfstools fuse3 util-linux clang

    # benchmarks
    age gpg time

    # desktop installation: icons, validators, manual pages, completion (the install test)
    librsvg2-bin appstream desktop-file-utils shared-mime-info xdg-utils libglib2.0-bin man-db bash-completion

    # the opener page: its tests run it in headless Chromium (node and npm below)
    chromium
)
# The opener page is built with node and npm. A node from elsewhere (NodeSource) brings its own npm; Debian's
# nodejs needs the npm package beside it.
if ! command -v node >/dev/null && ! command -v nodejs >/dev/null; then
    PACKAGES+=(nodejs npm)
elif ! command -v npm >/dev/null; then
    PACKAGES+=(npm)
fi
PACKAGES+=("$@")

missing=()
for pkg in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

echo "Installing missing packages: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq >/dev/null
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
