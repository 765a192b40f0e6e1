#!/usr/bin/env bash
# Tries the Debian package on this machine (Debian 12, as root): checks it with lintian, installs it with dpkg -i,
# checks the menu entry, metadata and file types with the desktop's tools, starts quorvel-cli and the window (under
# an Xvfb of its own) from the installed paths, removes the package with dpkg -r and checks that nothing of it is
# left. Not part of the tests: it changes the machine.
#
#   scripts/try-deb.sh [PACKAGE.deb]        # default: build one with scripts/package.sh
#
# XVFB_DISPLAY (default 99) is the display number the window is started on.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
DISPLAY_NUMBER=${XVFB_DISPLAY:-99}
APP_ID=$(sed -n 's/^QUORVEL_APP_ID:STRING=//p' "$ROOT/build/CMakeCache.txt" 2>/dev/null || true)
APP_ID=${APP_ID:-example.quorvel.Quorvel}

if [ "$(id -u)" -ne 0 ]; then
    echo "$0: installs a package: run it as root" >&2
    exit 2
fi
if dpkg-query -W -f='${Status}' quorvel 2>/dev/null | grep -q "installed"; then
    echo "$0: quorvel is already installed; this trial would remove it at the end" >&2
    exit 2
fi
bash "$ROOT/scripts/ensure-deps.sh" lintian dpkg-dev file x11-utils

DEB=${1:-}
if [ -z "$DEB" ]; then
    DEB=$(bash "$ROOT/scripts/package.sh")
fi
DEB=$(realpath "$DEB")

work=$(mktemp -d)
xvfb_pid=""
gui_pid=""
window_pid=""
installed=0
# A failed trial leaves the machine as it found it, too.
cleanup() {
    [ -n "$window_pid" ] && kill "$window_pid" 2>/dev/null || true
    [ -n "$gui_pid" ] && kill "$gui_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    [ "$installed" = 1 ] && dpkg -r quorvel >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

step() { printf '\n== %s\n' "$*"; }
fail() { echo "FAILED: $*" >&2; exit 1; }

# The folders a package like ours touches, with the caches their triggers rebuild.
watched=(/usr/bin /usr/share/applications /usr/share/metainfo /usr/share/mime /usr/share/icons/hicolor
         /usr/share/man/man1 /usr/share/bash-completion/completions /usr/share/doc)
snapshot() { find "${watched[@]}" -xdev 2>/dev/null | sort; }

step "package $(basename "$DEB")"
dpkg-deb --field "$DEB" Package Version Depends Recommends
step "lintian"
lintian --tag-display-limit 0 --display-info "$DEB" 2>&1 | grep -v "^running with root privileges" || true
lintian "$DEB" >/dev/null 2>&1 || fail "lintian reports errors"

snapshot >"$work/before"

step "dpkg -i"
installed=1
dpkg -i "$DEB"

step "installed files"
dpkg -L quorvel | grep -v '/$' | while read -r path; do [ -d "$path" ] || echo "$path"; done

step "desktop-file-validate"
desktop-file-validate "/usr/share/applications/$APP_ID.desktop" && echo "no errors"
step "appstreamcli validate --no-net"
appstreamcli validate --no-net "/usr/share/metainfo/$APP_ID.metainfo.xml"

# A fresh user of this machine, asking the way a GNOME session asks.
home="$work/home"
mkdir -p "$home/.config" "$home/.local/share" "$home/runtime"
chmod 700 "$home/runtime"
as_user=(env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME="$home" XDG_CONFIG_HOME="$home/.config"
         XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/runtime" XDG_CURRENT_DESKTOP=GNOME
         GIO_USE_VFS=local)

step "file types"
printf 'hello\n' >"$work/message.txt"
printf 'secret\n' >"$work/password"
echo "U2FsdGVkX1+vupppZksvRf5pq5g5XjFRlipRkwB0K1Y=" >"$home/sample.aes"
type=$("${as_user[@]}" xdg-mime query filetype "$home/sample.aes")
handler=$("${as_user[@]}" xdg-mime query default "$type")
echo "xdg-mime query filetype sample.aes: $type"
echo "xdg-mime query default $type: $handler"
[ "$type" = application/x-quorvel-aes ] || fail "wrong file type"
[ "$handler" = "$APP_ID.desktop" ] || fail "wrong default application"

step "quorvel-cli from $(command -v quorvel-cli)"
[ "$(command -v quorvel-cli)" = /usr/bin/quorvel-cli ] || fail "quorvel-cli is not the installed one"
"${as_user[@]}" quorvel-cli --help | head -3
"${as_user[@]}" quorvel-cli encrypt-files --out "$work/out" --own-id anna --password-file "$work/password" \
    --message "from the installed program" "$work/message.txt" >"$work/package-path"
echo "packed: $(basename "$(cat "$work/package-path")")"
"${as_user[@]}" quorvel-cli decrypt-file --out "$work/in" --password-file "$work/password" \
    --documents "$home/Documents" "$(cat "$work/package-path")"
cmp "$work/message.txt" "$work/in/message.txt" && echo "round trip: identical"
step "the reader of received databases"
[ -x /usr/libexec/quorvel/quorvel-read-db ] || fail "/usr/libexec/quorvel/quorvel-read-db is not installed"
ldd /usr/libexec/quorvel/quorvel-read-db | grep -q libsqlcipher && fail "the reader links SQLCipher"
step "man -l"
MANWIDTH=80 man -l /usr/share/man/man1/quorvel-cli.1.gz | head -4

step "quorvel from $(command -v quorvel) under Xvfb :$DISPLAY_NUMBER"
"${as_user[@]}" QT_QPA_PLATFORM=offscreen quorvel --check-installation || true
export DISPLAY=":$DISPLAY_NUMBER"
Xvfb ":$DISPLAY_NUMBER" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.2; done
"${as_user[@]}" DISPLAY="$DISPLAY" dbus-run-session -- quorvel >"$work/gui.log" 2>&1 &
gui_pid=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --class quorvel 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || { cat "$work/gui.log"; fail "no window appeared"; }
echo "window: \"$(xdotool getwindowname "$window")\", class $(xprop -id "$window" WM_CLASS | cut -d= -f2)"
if [ -n "${QUORVEL_SHOTS_DIR:-}" ]; then
    import -window root "$QUORVEL_SHOTS_DIR/installed-window.png"
fi
# The window's own process; its private bus session ends with it.
window_pid=$(xdotool getwindowpid "$window")
kill "$window_pid"
window_pid=""
wait "$gui_pid" 2>/dev/null || true
gui_pid=""

step "dpkg -r"
dpkg -r quorvel
installed=0
snapshot >"$work/after"
step "left behind"
if ! diff "$work/before" "$work/after"; then
    fail "the removal left files behind or took others away"
fi
leftovers=$(grep -rl -i quorvel /usr/share/applications/mimeinfo.cache /usr/share/mime/globs2 \
    /usr/share/mime/mime.cache 2>/dev/null || true)
[ -z "$leftovers" ] || fail "caches still name the program: $leftovers"
echo "nothing: the watched folders are as before and no cache names the program"
