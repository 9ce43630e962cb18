#!/usr/bin/env bash
# The cover of an estimate whose total passes the largest amount the files carry, under Xvfb: builds
# amount_screenshot and saves the editor window.
#   tests/cover/amount_screenshot.sh [picture.png] [--largest]   (default: build/cover_amounts.png)
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --build build --target amount_screenshot >/dev/null
out="$(realpath -m "${1:-build/cover_amounts.png}")"
xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb build/tests/cover/amount_screenshot ${2:-} "$out"
