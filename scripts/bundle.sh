#!/usr/bin/env bash
# Makes a self-contained program folder from the build, for a USB stick or a computer without our libraries:
#
#   scripts/bundle.sh OUTDIR [BUILD_DIR]
#
# OUTDIR receives quorvel and quorvel-cli with the reader of received databases (quorvel-read-db) beside them, lib/ with every shared library they and their Qt plugins need beyond the
# C library (Qt, SQLCipher, OpenSSL, ICU, X and font libraries, libstdc++), plugins/ with the Qt plugins the program
# loads, and qt.conf pointing Qt at them. Programs and libraries find lib/ through a run path relative to themselves
# ($ORIGIN), so the folder runs from wherever it is copied to, FAT sticks included: no symbolic links, no
# permissions needed. The program's "Create USB clone" copies such a folder whole. When the build makes the opener
# page (node and npm there), the folder carries quorvel-open.html as well, for contacts without the program.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 OUTDIR [BUILD_DIR]" >&2
    exit 2
fi
OUT=$1
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${2:-$ROOT/build}

for tool in patchelf ldd; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is needed (apt-get install patchelf)" >&2; exit 2; }
done

if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$BUILD" -j2 --target quorvel quorvel-cli quorvel-read-db >/dev/null
OPENER_PAGE=""
# The list is read whole first: grep stops at its first match, and a writer cut off mid-list would fail the
# pipeline.
BUILD_TARGETS="$(cmake --build "$BUILD" --target help 2>/dev/null || true)"
if grep -q '\bopener_page\b' <<<"$BUILD_TARGETS"; then
    cmake --build "$BUILD" -j2 --target opener_page >/dev/null
    OPENER_PAGE="$BUILD/web/quorvel-open.html"
fi

# Never empties a folder that is not an earlier bundle.
if [ -e "$OUT" ]; then
    if [ -n "$(ls -A "$OUT")" ] && { [ ! -f "$OUT/qt.conf" ] || [ ! -d "$OUT/lib" ]; }; then
        echo "$0: $OUT exists and is not a program folder made by this script" >&2
        exit 2
    fi
    rm -rf -- "$OUT/lib" "$OUT/plugins" "$OUT/qt.conf" "$OUT/quorvel" "$OUT/quorvel-cli" "$OUT/quorvel-read-db" \
        "$OUT/quorvel-open.html"
fi
mkdir -p "$OUT/lib" "$OUT/plugins"

QT_PLUGINS=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || true)
[ -d "$QT_PLUGINS" ] || QT_PLUGINS=/usr/lib/$(gcc -print-multiarch)/qt6/plugins

install -m 755 "$BUILD/app/quorvel" "$OUT/quorvel"
install -m 755 "$BUILD/cli/quorvel-cli" "$OUT/quorvel-cli"
# The programs look for the reader beside themselves first.
install -m 755 "$BUILD/src/data/reader/quorvel-read-db" "$OUT/quorvel-read-db"
if [ -n "$OPENER_PAGE" ]; then
    install -m 644 "$OPENER_PAGE" "$OUT/quorvel-open.html"
fi
# Debugging information stays in the build; the copy is what runs.
strip --strip-debug "$OUT/quorvel" "$OUT/quorvel-cli" "$OUT/quorvel-read-db"

# The plugins the program loads: screens (X11, and offscreen for scripted runs), images, SVG icons, the audio
# recorder's GStreamer back end, TLS and input methods.
PLUGINS=(
    platforms/libqxcb.so platforms/libqoffscreen.so platforms/libqminimal.so
    xcbglintegrations/libqxcb-glx-integration.so xcbglintegrations/libqxcb-egl-integration.so
    imageformats/libqsvg.so imageformats/libqgif.so imageformats/libqico.so imageformats/libqjpeg.so
    iconengines/libqsvgicon.so
    multimedia/libgstreamermediaplugin.so
    tls/libqopensslbackend.so tls/libqcertonlybackend.so
    platforminputcontexts/libcomposeplatforminputcontextplugin.so
)
for plugin in "${PLUGINS[@]}"; do
    if [ -f "$QT_PLUGINS/$plugin" ]; then
        mkdir -p "$OUT/plugins/$(dirname "$plugin")"
        install -m 644 "$QT_PLUGINS/$plugin" "$OUT/plugins/$plugin"
    fi
done

# Parts of the C library stay the system's: they must match its dynamic loader.
is_c_library() {
    case "$1" in
        ld-linux*|libc.so.*|libm.so.*|libpthread.so.*|libdl.so.*|librt.so.*|libresolv.so.*|libutil.so.*|libanl.so.*|libnsl.so.*|libmvec.so.*|linux-vdso.so.*) return 0 ;;
    esac
    return 1
}

# Every library the programs and plugins need, followed to the end (ldd lists the whole tree), copied as real files
# under their soname: FAT keeps no links.
ELVES=("$OUT/quorvel" "$OUT/quorvel-cli" "$OUT/quorvel-read-db")
while IFS= read -r -d '' plugin; do ELVES+=("$plugin"); done < <(find "$OUT/plugins" -name '*.so' -print0)
# libssl is opened at run time by the TLS plugin, not linked.
for extra in libssl.so.3; do
    # awk reads the whole cache: stopping at the first match would cut ldconfig off (SIGPIPE), which pipefail counts.
    path=$(ldconfig -p | awk -v name="$extra" '!found && $1 == name && /x86-64|x86_64/ {print $NF; found = 1}')
    [ -n "$path" ] && ELVES+=("$path")
done
declare -A SEEN=()
for elf in "${ELVES[@]}"; do
    while read -r name path; do
        [ -n "$path" ] && [ -f "$path" ] || continue
        is_c_library "$name" && continue
        [ -n "${SEEN[$name]:-}" ] && continue
        SEEN[$name]=1
        install -m 644 "$(readlink -f "$path")" "$OUT/lib/$name"
    done < <(ldd "$elf" | awk '$2 == "=>" {print $1, $3}')
done
for extra in libssl.so.3; do
    path=$(ldconfig -p | awk -v name="$extra" '!found && $1 == name && /x86-64|x86_64/ {print $NF; found = 1}')
    [ -n "$path" ] && [ ! -f "$OUT/lib/$extra" ] && install -m 644 "$(readlink -f "$path")" "$OUT/lib/$extra"
done

# Run paths relative to each file.
patchelf --set-rpath '$ORIGIN/lib' "$OUT/quorvel" "$OUT/quorvel-cli" "$OUT/quorvel-read-db"
for lib in "$OUT"/lib/*; do
    patchelf --set-rpath '$ORIGIN' "$lib" 2>/dev/null || true
done
while IFS= read -r -d '' plugin; do
    patchelf --set-rpath '$ORIGIN/../../lib' "$plugin"
done < <(find "$OUT/plugins" -name '*.so' -print0)

cat > "$OUT/qt.conf" <<'CONF'
[Paths]
Prefix = .
Plugins = plugins
CONF

# The programs must take every library from the folder.
for program in "$OUT/quorvel" "$OUT/quorvel-cli" "$OUT/quorvel-read-db"; do
    outside=$(ldd "$program" | awk '$2 == "=>" {print $1, $3}' | while read -r name path; do
        is_c_library "$name" || case "$path" in "$(cd "$OUT/lib" && pwd)"/*) ;; *) echo "$name $path" ;; esac
    done)
    if [ -n "$outside" ]; then
        echo "$0: $program still takes libraries from outside the folder:" >&2
        echo "$outside" >&2
        exit 1
    fi
done
echo "$OUT: $(du -sh "$OUT" | cut -f1), $(ls "$OUT/lib" | wc -l) libraries"
