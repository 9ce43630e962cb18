#!/usr/bin/env bash
# The estimate search listing a few stored estimates under Xvfb: builds search_screenshot and saves the
# dialog.   tests/exchange/screenshot.sh [picture.png]   (default: build/estimate_search.png)
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --build build --target search_screenshot >/dev/null
out="$(realpath -m "${1:-build/estimate_search.png}")"
xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb build/tests/exchange/search_screenshot "$out"
