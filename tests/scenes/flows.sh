#!/usr/bin/env bash
# Every scene has its place in the flow: each scripted run must pass through its scenes in order.
set -euo pipefail
furrow=$1
here=$(cd "$(dirname "$0")" && pwd)
status=0
check() {  # script, first scene, expected scenes
  local data; data=$(mktemp -d)
  local scene_args=()
  [ "$2" != "-" ] && scene_args=(--scene "$2")
  "$furrow" --headless "${scene_args[@]}" --level 1 --data-dir "$data" --script "$here/scripts/$1.txt" \
    --trace "$data/trace.jsonl" >/dev/null
  local got; got=$(sed -n 's/.*"name":"\([^"]*\)".*/\1/p' <(grep '"ev":"scene"' "$data/trace.jsonl") | tr '\n' ' ')
  if [ "$got" = "$3 " ]; then echo "$1: $got"; else echo "$1: expected '$3', got '$got'"; status=1; fi
  rm -rf "$data"
}
check startup_play - "Startup MainMenu LevelSelection"
check garage MainMenu "MainMenu VehicleSelection Gameplay"
check quick_play MainMenu "MainMenu Loading Gameplay"
check escape Gameplay "Gameplay LevelSelection"
check paused_to_levels Gameplay "Gameplay LevelSelection Gameplay"
check pad_back LevelSelection "LevelSelection MainMenu"
check pad_menu MainMenu "MainMenu LevelSelection"
exit $status
