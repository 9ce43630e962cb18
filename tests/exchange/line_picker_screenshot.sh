#!/usr/bin/env bash
# The estimate-line picker on the breakdown lines of a stored estimate, three of them marked, under Xvfb:
# builds line_picker_screenshot and saves the picker's window.
#   tests/exchange/line_picker_screenshot.sh [picture.png]   (default: build/line_picker.png)
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --build build --target line_picker_screenshot >/dev/null
out="$(realpath -m "${1:-build/line_picker.png}")"
xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb build/tests/exchange/line_picker_screenshot "$out"
