#!/usr/bin/env bash
# The call-up list over the editor, with a few stored estimates, under Xvfb: builds store_screenshot and
# saves the list's window.
#   tests/store/screenshot.sh [picture.png]   (default: build/call_up_list.png)
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --build build --target store_screenshot >/dev/null
out="$(realpath -m "${1:-build/call_up_list.png}")"
xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb build/tests/store/store_screenshot "$out"
