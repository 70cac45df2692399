#!/usr/bin/env bash
# Crash consistency: the autopilot plays the whole game again and again on one data folder and is
# killed (SIGKILL) at a random moment each time, most often in the middle of a save, as every flush
# to disk is slowed (support/io_faults.c). After each kill the progress file must be whole (the
# game's own format, every line of it, and the next game reads it without a word) and must never
# go back (the open levels and the total earnings only grow); the next game removes what the kill
# left of a save. FURROW_KILLS (40) sets the number of kills, FURROW_SLOW_US (40000) the wait
# before each flush.
set -uo pipefail
furrow=$1
faults=$2
kills=${FURROW_KILLS:-40}
slow=${FURROW_SLOW_US:-40000}
source "$(dirname "$0")/storage_harness.sh"
data=$root/data
mkdir -p "$data"

# The value of KEY in the progress file, 0 when it has none.
value() { sed -n "s/^$1=//p" "$data/progress" | tail -1 | grep . || echo 0; }

# The game's own format: its header, then "key=integer" lines in the order the game writes them.
wellFormed() {
  LC_ALL=C awk 'NR == 1 { if ($0 != "# furrow progress 1") exit 1; next }
    { if ($0 !~ /^[^=]+=-?[0-9]+$/) exit 1; split($0, kv, "="); if (NR > 2 && kv[1] <= last) exit 1; last = kv[1] }
    END { if (NR < 1) exit 1 }' "$data/progress" && [ "$(tail -c 1 "$data/progress" | od -An -c | tr -d ' ')" = '\n' ]
}

levels=0 earned=0 inside=0 leftovers=0
RANDOM=$$
for ((k = 1; k <= kills; k++)); do
  : >"$root/calls"
  LD_PRELOAD="$faults" FURROW_FAULT_DIR="$data" FURROW_FAULT_SLOW_US=$slow FURROW_FAULT_LOG="$root/calls" \
    "$furrow" --headless --autoplay --data-dir "$data" >/dev/null 2>"$root/err" &
  pid=$!
  sleep "$((RANDOM % 3)).$(printf '%03d' $((RANDOM % 1000)))"
  kill -KILL $pid 2>/dev/null
  wait $pid 2>/dev/null
  # Inside a save: its new copy was opened and the folder's flush that ends it not yet made.
  if awk '/ open progress(\.damaged\.[0-9]+)?\.tmp-/ { open = 1 } / fsync folder/ { open = 0 } END { exit !open }' \
    "$root/calls"; then
    inside=$((inside + 1))
  fi
  leftovers=$((leftovers + $(find "$data" -name '*.tmp-*' | wc -l)))
  [ -e "$data/progress" ] || continue
  if ! wellFormed; then
    fail "kill $k: the progress file is not whole:"
    od -c "$data/progress" | tail -5 | sed 's/^/      /'
    break
  fi
  open=$(value UnlockedLevels)
  [ "$open" -gt 10 ] && open=10  # 11 after the last level, until level selection shows it as 10
  total=$(value ToatlEarning)
  if [ "$open" -lt $levels ] || [ "$total" -lt $earned ]; then
    fail "kill $k: the progress went back: levels $levels -> $open, earnings $earned -> $total"
  fi
  levels=$open earned=$total
done

# The next game reads what the last kill left without a word, and clears what it left of a save.
"$furrow" --headless --scene MainMenu --max-seconds 0.2 --data-dir "$data" >/dev/null 2>"$root/err" ||
  fail "the game after the kills ended with status $?"
[ -s "$root/err" ] && { fail "the game after the kills said:"; sed 's/^/      /' "$root/err"; }
left=$(find "$data" -name '*.tmp-*' -o -name 'progress.damaged*' | head -3)
[ -z "$left" ] || fail "left in the data folder: $left"
[ $levels -ge 2 ] || fail "the kills left the game no further than level $levels: is a kill a save at all?"

echo "crash consistency: $kills kills, $inside inside a save, $leftovers temporaries left by them and cleared;" \
  "levels open $levels, total earnings $earned"
exit $status
