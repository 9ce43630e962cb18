#!/usr/bin/env bash
# The material picker on a middle work type of the demo catalogue under Xvfb, after a search for the keyword
# (default 足場; "" for none): builds picker_screenshot and saves the picker's window.
#   tests/materials/screenshot.sh [picture.png] [keyword]   (default: build/material_picker.png)
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --build build --target picker_screenshot >/dev/null
out="$(realpath -m "${1:-build/material_picker.png}")"
xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb build/tests/materials/picker_screenshot "$out" "" "${2-足場}"
