#!/usr/bin/env bash
# Pictures of the cover and the three sheets in each view (pages_screenshot.cpp), into the folder given
# (default build/pages): offscreen/ at 1366 x 749 and 1600 x 1000, openbox/ and bare/ of a maximised editor on
# a screen of 1366 x 768 under Xvfb, with the openbox window manager and without one. The openbox pictures are
# left out when openbox is not installed.
#   tests/editor/pages_screenshot.sh [folder]
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --build build --target pages_screenshot >/dev/null
out="$(realpath -m "${1:-build/pages}")"
program=build/tests/editor/pages_screenshot
QT_QPA_PLATFORM=offscreen "$program" "$out/offscreen"
xvfb-run -a -s "-screen 0 1366x768x24" env QT_QPA_PLATFORM=xcb "$program" "$out/bare"
if command -v openbox >/dev/null; then
  xvfb-run -a -s "-screen 0 1366x768x24" sh -c \
    'openbox & sleep 1; QT_QPA_PLATFORM=xcb "$0" "$1"; status=$?; kill $! 2>/dev/null; exit $status' \
    "$program" "$out/openbox"
fi
