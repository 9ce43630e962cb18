#!/usr/bin/env bash
# A picture of the program under Xvfb: by default the detail sheet of a demo estimate, one line checked and one
# changed (drawn in their colours); with "refusal" the refusal of a name too long for 名称, typed into it; with
# "amount" the refusal of a unit price whose amount passes the largest of a line.
#   tests/sheets/screenshot.sh [picture.png] [sheet|refusal|amount]   (default: build/detail_sheet.png, sheet)
set -euo pipefail
cd "$(dirname "$0")/../.."
kind="${2:-sheet}"
options=()
if [ "$kind" = amount ]; then
  kind=refusal
  options=(--amount)
fi
program="${kind}_screenshot"
cmake --build build --target "$program" >/dev/null
out="$(realpath -m "${1:-build/detail_sheet.png}")"
xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb "build/tests/sheets/$program" "${options[@]}" "$out"
