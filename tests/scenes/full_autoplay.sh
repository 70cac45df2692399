#!/usr/bin/env bash
# A whole run as a new player would make it: from the main menu through all ten levels, headless,
# with a fresh data folder. Afterwards level 10 has stored 11, and opening level selection brings
# it back to 10.
set -euo pipefail
furrow=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
out=$("$furrow" --headless --autoplay --data-dir "$data" --max-seconds 4000)
echo "$out"
passed=$(grep -c '^level [0-9]*: passed' <<<"$out" || true)
[ "$passed" -eq 10 ] || { echo "expected ten passed levels, got $passed"; exit 1; }
grep -qx 'UnlockedLevels=11' "$data/progress" || { echo "UnlockedLevels is not 11 after level 10"; cat "$data/progress"; exit 1; }
"$furrow" --headless --scene LevelSelection --data-dir "$data" --max-seconds 0.5
grep -qx 'UnlockedLevels=10' "$data/progress" || { echo "level selection did not store 10"; cat "$data/progress"; exit 1; }
echo "full run: 10 passed, 10 levels unlocked"
