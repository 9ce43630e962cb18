#!/usr/bin/env bash
# The largest amount of a line on the sheets, the cover, the register, the transfer and the call-up list,
# under Xvfb at 1366 x 768: builds limit_screenshot and saves the screens (see limit_screenshot.cpp).
#   tests/cover/limit_screenshot.sh [folder]   (default: build/limit)
# SCREENSHOT_DISPLAY sets the first display number tried (default 99).
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --build build --target limit_screenshot >/dev/null
out="$(realpath -m "${1:-build/limit}")"
mkdir -p "$out"
xvfb-run -a -n "${SCREENSHOT_DISPLAY:-99}" -s "-screen 0 1366x768x24" env QT_QPA_PLATFORM=xcb \
  build/tests/cover/limit_screenshot "$out"
