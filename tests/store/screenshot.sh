#!/usr/bin/env bash
# Pictures under Xvfb of the call-up list with a few stored estimates, or of the overwrite-or-new question
# over the cover: builds the picture program and saves the list's window, or the screen.
#   tests/store/screenshot.sh [list|register] [picture.png]   (default: list, build/call_up_list.png or
#                                                              build/register_question.png)
set -euo pipefail
cd "$(dirname "$0")/../.."
what="${1:-list}"
case "$what" in
  list) program=store_screenshot; default=build/call_up_list.png ;;
  register) program=register_screenshot; default=build/register_question.png ;;
  *) echo "usage: $0 [list|register] [picture.png]" >&2; exit 2 ;;
esac
cmake --build build --target store_screenshot >/dev/null
ln -sf store_screenshot build/tests/store/register_screenshot
out="$(realpath -m "${2:-$default}")"
xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb "build/tests/store/$program" "$out"
