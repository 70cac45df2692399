#!/usr/bin/env bash
# The web game (WebAssembly under node) against the native one:
#  1. the whole autoplay run gives the same output, the same trace, line for line, and the same
#     progress file: same physics, same floating point, same game; the web game reads the scenes
#     in the compact form it ships (COMPACT_SCENES), the native one their JSON;
#  2. a scene whose grid makes 65536 x 65536 objects is refused by both with the same message:
#     on wasm32 a 32-bit `long` would wrap that count to 0 and try to build four billion objects.
set -euo pipefail
web=$1
native=$2
compact=${3:-}
[ -x "$native" ] || { echo "no native program at $native: run make build first"; exit 1; }
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
status=0
fail() { echo "$*"; status=1; }

for side in native web; do
  mkdir "$root/$side"
  scenes=${FURROW_SCENES:-}
  [ $side = web ] && [ -n "$compact" ] && scenes=$compact
  FURROW_SCENES=$scenes "${!side}" --headless --autoplay --data-dir "$root/$side/data" --trace "$root/$side/trace.jsonl" \
    --max-seconds 4000 >"$root/$side/out" 2>"$root/$side/err" || fail "$side: the run ended with status $?"
done
cat "$root/web/out"
passed=$(grep -c '^level [0-9]*: passed' "$root/web/out" || true)
[ "$passed" -eq 10 ] || fail "web: expected ten passed levels, got $passed"
for f in out err trace.jsonl data/progress; do
  if ! cmp -s "$root/native/$f" "$root/web/$f"; then
    fail "$f differs between the native and the web game (first differences, native <, web >):"
    diff "$root/native/$f" "$root/web/$f" | head -8 | cut -c1-300
  fi
done
lines=$(wc -l <"$root/web/trace.jsonl")
[ "$lines" -gt 100 ] || fail "the trace has only $lines lines"

scenes=$root/scenes
mkdir "$scenes"
echo 'huge.json Huge' >"$scenes/build"
cat >"$scenes/huge.json" <<'JSON'
{
  "prefabs": { "Crop": { "name": "Crop", "components": [] } },
  "objects": [ { "prefab": "Crop", "grid": { "origin": [0, 0, 0], "step": [1, 0, 1], "count": [65536, 65536] } } ]
}
JSON
for side in native web; do
  code=0
  FURROW_SCENES=$scenes timeout 60 "${!side}" --headless --max-seconds 0.1 --data-dir "$root/$side/data" \
    >/dev/null 2>"$root/$side/huge" || code=$?
  [ "$code" -eq 1 ] || fail "$side: the huge grid scene ended with status $code, not 1"
  grep -q 'grid makes too many objects' "$root/$side/huge" || { fail "$side: no message about the grid:"; cat "$root/$side/huge"; }
done
cmp -s "$root/native/huge" "$root/web/huge" || fail "the messages about the huge grid differ"

[ "$status" -eq 0 ] && echo "web and native: the same $lines trace lines, the same progress, the same refusal"
exit "$status"
