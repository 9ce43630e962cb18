#!/usr/bin/env bash
# The transfer writer's refusal of a figure past the limit in the program's message box, and the same text
# in the error display, under Xvfb at 1366 x 768 and at 1600 x 1000, each without and with a window manager
# (openbox, when installed): builds transfer_refusal_screenshot and saves the screens.
#   tests/exchange/transfer_refusal_screenshot.sh [folder]   (default: build/transfer_refusal)
# SCREENSHOT_DISPLAY sets the first display number tried (default 99).
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --build build --target transfer_refusal_screenshot >/dev/null
out="$(realpath -m "${1:-build/transfer_refusal}")"
for size in 1366x768 1600x1000; do
  managers=(none)
  command -v openbox >/dev/null 2>&1 && managers+=(openbox)
  for wm in "${managers[@]}"; do
    mkdir -p "$out/$size-$wm"
    # shellcheck disable=SC2016
    xvfb-run -a -n "${SCREENSHOT_DISPLAY:-99}" -s "-screen 0 ${size}x24" sh -c '
      if [ "$1" != none ]; then "$1" >/dev/null 2>&1 & sleep 1; fi
      QT_QPA_PLATFORM=xcb build/tests/exchange/transfer_refusal_screenshot "$2"' sh "$wm" "$out/$size-$wm"
  done
done
