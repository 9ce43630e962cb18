#!/usr/bin/env bash
# The rate dialog under Xvfb with row 5 pointed at (highlighted, its preview shown): builds
# rate_dialog_screenshot and saves the dialog.
#   tests/rates/screenshot.sh [picture.png]   (default: build/rate_dialog.png)
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --build build --target rate_dialog_screenshot >/dev/null
out="$(realpath -m "${1:-build/rate_dialog.png}")"
xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb build/tests/rates/rate_dialog_screenshot "$out"
