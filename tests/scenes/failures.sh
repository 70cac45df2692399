#!/usr/bin/env bash
# Every way of failing a level, as scripted runs: each must end on the results screen with the
# level failed ("TimesUp" 2, "LevelSuccess" 0) and the failed panel saying why in plain words.
set -euo pipefail
furrow=$1
here=$(cd "$(dirname "$0")" && pwd)
status=0
# Each run: its script, its level, a trace line that shows the failure came the way it should, and
# the reason the results screen gives (each script ends by dumping it).
runs=(
  'crash_twice|2|"target":"WatchAdButton"|You crashed the vehicle.'
  'fail_hazard|3|"text":"fail"|You hit a hazard.'
  'needle|8|"target":"WatchAdButton"|You ran out of fuel.'
  'walker_fail|1|"text":"traffic"|You fell in the water.'
  'traffic_car|10|"text":"traffic"|You were hit by traffic.'
  'camel_fail|10|"text":"fail"|You fell in the water.'
)
for run in "${runs[@]}"; do
  IFS='|' read -r name level evidence reason <<<"$run"
  set -- "$name" "$level"
  data=$(mktemp -d)
  "$furrow" --headless --scene Gameplay --level "$2" --data-dir "$data" --script "$here/failures/$1.txt" \
    --trace "$data/trace.jsonl" >/dev/null
  last_scene=$(grep '"ev":"scene"' "$data/trace.jsonl" | tail -1)
  if grep -q '"name":"GameOver"' <<<"$last_scene" && grep -qx 'TimesUp=2' "$data/progress" &&
     grep -qF "$evidence" "$data/trace.jsonl" &&
     grep '"ev":"dump"' "$data/trace.jsonl" | grep -qF "\"text\":\"$reason\"" &&
     grep -qx 'LevelSuccess=0' "$data/progress"; then
    echo "$1 (level $2): failed as it should"
  else
    echo "$1 (level $2): did not end on the failed results screen saying '$reason'"; echo "  $last_scene"
    grep '"ev":"dump"' "$data/trace.jsonl" || true; cat "$data/progress"
    status=1
  fi
  rm -rf "$data"
done
exit $status
