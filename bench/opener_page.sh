#!/usr/bin/env bash
# The opener page's speed and peak JS heap in headless Chromium, next to its floor (WebCrypto's bare AES key
# stream in the same run) and quorvel-cli on the same data. Usage: bench/opener_page.sh [SIZE_MIB ...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/ensure-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j2 --target quorvel-cli opener_page >/dev/null
NODE_PATH="$PWD/build/web/node_modules" QUORVEL_OPEN_PAGE="$PWD/build/web/quorvel-open.html" \
    QUORVEL_CLI="$PWD/build/cli/quorvel-cli" node bench/opener_page_bench.cjs "$@"
