#!/usr/bin/env bash
# scripts/check-layers on a small tree with the project's folder order: an include that runs down passes, one
# that runs up fails and is named, and a docs page out of order fails.
set -euo pipefail
root=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src/sheets" "$tree/src/db" "$tree/docs"
cp "$root/src/CMakeLists.txt" "$tree/src/"
cp "$root/docs/layers.md" "$tree/docs/"
check() { "$root/scripts/check-layers" "$tree" >"$tree/out" 2>&1; }

printf '#include "db/query.h"\n#include "sheets/dm2.h"\n#include <QString>\n' >"$tree/src/sheets/a.cpp"
check || { cat "$tree/out"; echo "FAIL: downward includes refused"; exit 1; }

printf '#include "db/query.h"\n  #include "app/entry.h"\n' >"$tree/src/sheets/a.cpp"
if check; then echo "FAIL: an upward include passed"; exit 1; fi
grep -q 'src/sheets/a.cpp:2: sheets/ includes app/' "$tree/out" || { cat "$tree/out"; echo "FAIL: not named"; exit 1; }

printf '#include "db/query.h"\n' >"$tree/src/sheets/a.cpp"
sed -i '/^| `rates\/` |/d' "$tree/docs/layers.md"
if check; then echo "FAIL: a docs page without rates/ passed"; exit 1; fi
echo "ok"
