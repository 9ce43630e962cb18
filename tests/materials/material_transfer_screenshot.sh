#!/usr/bin/env bash
# The material transfer over the summary sheet of a small working estimate under Xvfb: builds
# material_transfer_screenshot and saves the screen.
#   tests/materials/material_transfer_screenshot.sh [picture.png]   (default: build/material_transfer.png)
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --build build --target material_transfer_screenshot >/dev/null
out="$(realpath -m "${1:-build/material_transfer.png}")"
xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb build/tests/materials/material_transfer_screenshot "$out"
