#!/usr/bin/env bash
# The cover of a demo estimate written to a transfer file and read back, under Xvfb: builds
# transfer_screenshot and saves the editor window.
#   tests/exchange/transfer_screenshot.sh [picture.png]   (default: build/transfer_cover.png)
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --build build --target transfer_screenshot >/dev/null
out="$(realpath -m "${1:-build/transfer_cover.png}")"
xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb build/tests/exchange/transfer_screenshot "$out"
