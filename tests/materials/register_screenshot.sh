#!/usr/bin/env bash
# The simple material registration and the past unit prices on the demo catalogue under Xvfb: builds
# register_screenshot and saves both dialogs' windows.
#   tests/materials/register_screenshot.sh [folder]   (default: build; register.png and past_prices.png)
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --build build --target register_screenshot >/dev/null
out="$(realpath -m "${1:-build}")"
for kind in register past; do
  name=$([ "$kind" = register ] && echo register.png || echo past_prices.png)
  xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb build/tests/materials/register_screenshot "$out/$name" "$kind"
done
