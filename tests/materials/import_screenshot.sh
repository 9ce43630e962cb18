#!/usr/bin/env bash
# "ファイル取込" on a small material list under Xvfb, as F12 on a sheet page shows it: builds import_screenshot
# and saves the dialog's window.
#   tests/materials/import_screenshot.sh [picture.png]   (default: build/file_import.png)
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --build build --target import_screenshot >/dev/null
out="$(realpath -m "${1:-build/file_import.png}")"
xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb build/tests/materials/import_screenshot "$out"
