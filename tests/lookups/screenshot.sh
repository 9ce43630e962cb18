#!/usr/bin/env bash
# The lookup dialogs over the editor on the demo masters under Xvfb: builds lookup_screenshot and saves one
# picture of each dialog into the folder given.
#   tests/lookups/screenshot.sh [folder]   (default: build/lookups)
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --build build --target lookup_screenshot >/dev/null
out="$(realpath -m "${1:-build/lookups}")"
mkdir -p "$out"
for dialog in Form_tantou_sel KYAKU_SEL Form_kou Form_koumoku Form_M_name trad_sen2 Form_memo Form_calen \
  Form_SITEN_TOUROKU FROM_TAX_RATE Form_L Form_M; do
  xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb build/tests/lookups/lookup_screenshot \
    "$dialog" "$out/$dialog.png"
done
