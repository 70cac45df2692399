#!/usr/bin/env bash
# A whole run as a new player would make it: from the main menu through all ten levels, headless,
# with a fresh data folder. Afterwards level 10 has stored 11, the named keys hold what they always
# have beside each level's best and the wallet, and opening level selection brings it back to 10.
set -euo pipefail
furrow=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
out=$("$furrow" --headless --autoplay --data-dir "$data" --max-seconds 4000)
echo "$out"
passed=$(grep -c '^level [0-9]*: passed' <<<"$out" || true)
[ "$passed" -eq 10 ] || { echo "expected ten passed levels, got $passed"; exit 1; }
grep -qx 'UnlockedLevels=11' "$data/progress" || { echo "UnlockedLevels is not 11 after level 10"; cat "$data/progress"; exit 1; }
# The named keys keep their meaning beside what else the game keeps: the total is every level's
# earnings, each level's best holds the stars it was passed with, and the wallet the garage spends
# from holds the whole total (nothing was spent).
total=0
for level in 1 2 3 4 5 6 7 8 9 10; do
  line=$(grep "^level $level: passed" <<<"$out")
  stars=$(sed -E 's/.*, ([0-9]) stars?,.*/\1/' <<<"$line")
  total=$((total + $(sed -E 's/.*earnings ([0-9]+).*/\1/' <<<"$line")))
  grep -qx "BestStars.$level=$stars" "$data/progress" || { echo "level $level: no best of $stars stars kept"; exit 1; }
  grep -qE "^BestTime.$level=[1-9][0-9]*$" "$data/progress" || { echo "level $level: no best time kept"; exit 1; }
done
grep -qx "ToatlEarning=$total" "$data/progress" || { echo "ToatlEarning is not the levels' $total"; exit 1; }
grep -qx "Wallet=$total" "$data/progress" || { echo "the wallet did not take the earnings"; cat "$data/progress"; exit 1; }
"$furrow" --headless --scene LevelSelection --data-dir "$data" --max-seconds 0.5
grep -qx 'UnlockedLevels=10' "$data/progress" || { echo "level selection did not store 10"; cat "$data/progress"; exit 1; }
echo "full run: 10 passed, 10 levels unlocked"
