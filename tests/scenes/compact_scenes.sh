#!/usr/bin/env bash
# The scenes' compact form (what the web build ships) plays the very same game: the whole autoplay
# from the compact scenes and from their JSON gives the same output, the same trace line for line,
# and the same progress file; and each compact file is smaller than its JSON.
set -euo pipefail
furrow=$1
scenes=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
python3 "$(dirname "$0")/../../scripts/compact-scenes.py" "$scenes" "$root/scenes"
status=0
for form in json compact; do
  dir=$scenes
  [ $form = compact ] && dir=$root/scenes
  mkdir "$root/$form"
  FURROW_SCENES=$dir "$furrow" --headless --autoplay --data-dir "$root/$form/data" --trace "$root/$form/trace.jsonl" \
    --max-seconds 4000 >"$root/$form/out" 2>"$root/$form/err" || { echo "$form: the run ended with status $?"; status=1; }
done
for f in out err trace.jsonl data/progress; do
  if ! cmp -s "$root/json/$f" "$root/compact/$f"; then
    echo "$f differs between the JSON and the compact scenes (first differences, JSON <, compact >):"
    diff "$root/json/$f" "$root/compact/$f" | head -8 | cut -c1-300
    status=1
  fi
done
passed=$(grep -c '^level [0-9]*: passed' "$root/compact/out" || true)
[ "$passed" -eq 10 ] || { echo "compact: expected ten passed levels, got $passed"; status=1; }
for f in "$root"/scenes/*.cbor; do
  json=$scenes/$(basename "$f" .cbor).json
  [ "$(stat -c %s "$f")" -lt "$(stat -c %s "$json")" ] || { echo "$(basename "$f") is no smaller than its JSON"; status=1; }
done
[ $status = 0 ] && echo "compact scenes: the same ten levels, trace and progress as from the JSON"
exit $status
