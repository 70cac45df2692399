#!/usr/bin/env bash
# Two games on one data folder. A game left open while the whole game is played in another must
# never write over what the other keeps: a second headless run refuses to start (status 2, one
# line), a second windowed game plays without saving and says so, once, and ends with status 1; eight
# games started at once leave the progress of exactly one whole run; a game that is killed lets the
# folder go.
set -uo pipefail
furrow=$1
faults=$2
source "$(dirname "$0")/storage_harness.sh"
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$root"' EXIT
data=$root/data
mkdir -p "$data"
printf 'frames 30\nquit\n' >"$root/short.txt"

# The first game: the level selection for as long as it takes, holding the folder.
"$furrow" --headless --scene LevelSelection --max-seconds 100000000 --data-dir "$data" >/dev/null 2>"$root/first.err" &
first=$!
for _ in $(seq 100); do [ -e "$data/progress" ] && break; sleep 0.05; done
cp "$data/progress" "$root/kept"

# A second headless run: refused before it plays.
timeout 20 "$furrow" --headless --autoplay --data-dir "$data" >"$root/out" 2>"$root/err"
got=$?
if [ $got -ne 2 ] || [ "$(grep -c . "$root/err")" -ne 1 ] || ! grep -q 'another game is using the data folder' "$root/err" ||
  [ -s "$root/out" ]; then
  fail "a second headless run: status $got, said: $(head -c 400 "$root/err")"
fi

# A second windowed game plays (into level 1, whose start stores its result keys) without saving.
if SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_CACHE_HOME=$root/cache timeout 60 "$furrow" --scene Gameplay \
  --level 1 --data-dir "$data" --script "$root/short.txt" >/dev/null 2>"$root/err"; then
  got=0
else
  got=$?
fi
said=$(grep -vE '^(warning: )?AUDIO:' "$root/err")
if [ $got -ne 1 ] || [ "$(grep -c '^warning: .*another game is using the data folder' <<<"$said")" -ne 1 ] ||
  ! tail -1 <<<"$said" | grep -q '^furrow: not saved: progress'; then
  fail "a second windowed game: status $got, said: $(head -c 600 <<<"$said")"
fi
cmp -s "$data/progress" "$root/kept" || fail "the second games changed the first one's progress"
[ -z "$(find "$data" -name '*.tmp-*' -o -name 'settings.json' | head -1)" ] || fail "the second games wrote in the folder"

# A game that is killed lets the folder go: the next one plays and saves.
kill -KILL $first
wait $first 2>/dev/null
timeout 60 "$furrow" --headless --autoplay --max-seconds 30 --data-dir "$data" >"$root/out" 2>"$root/err" ||
  fail "the game after the first was killed: status $?, $(head -c 300 "$root/err")"
grep -q '^level 1: passed' "$root/out" || fail "the game after the first was killed did not play"

# Eight at once: one plays, seven refuse, and the progress is that one run's, whole.
rm -rf "$data"
mkdir -p "$data"
pids=()
for i in $(seq 8); do
  "$furrow" --headless --autoplay --data-dir "$data" >"$root/out.$i" 2>"$root/err.$i" &
  pids+=($!)
done
played=0 refused=0
for i in $(seq 8); do
  wait "${pids[$((i - 1))]}"
  case $? in
    0) played=$((played + 1)) winner=$i ;;
    2) refused=$((refused + 1)) ;;
    *) fail "game $i of eight: $(head -c 300 "$root/err.$i")" ;;
  esac
done
if [ $played -ne 1 ] || [ $refused -ne 7 ]; then
  fail "eight at once: $played played and $refused refused"
else
  earned=0
  while read -r n; do earned=$((earned + n)); done < <(sed -n 's/.*earnings \([0-9]*\)$/\1/p' "$root/out.$winner")
  grep -qx "ToatlEarning=$earned" "$data/progress" && grep -qx 'UnlockedLevels=11' "$data/progress" ||
    fail "eight at once: the progress is not the whole run's ($earned earned): $(tr '\n' ' ' <"$data/progress")"
fi

echo "two games: a second headless and a second windowed game kept off, eight at once: $played played, $refused refused"
exit $status
