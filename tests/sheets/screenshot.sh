#!/usr/bin/env bash
# The detail sheet of a demo estimate under Xvfb, one line checked and one changed (drawn in their colours):
# builds sheet_screenshot and saves the editor window.
#   tests/sheets/screenshot.sh [picture.png]   (default: build/detail_sheet.png)
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --build build --target sheet_screenshot >/dev/null
out="$(realpath -m "${1:-build/detail_sheet.png}")"
xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb build/tests/sheets/sheet_screenshot "$out"
