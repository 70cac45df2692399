#!/usr/bin/env bash
# The scenes in scenes/ are exactly what scripts/make-scenes.py writes: no file edited by hand, none
# left behind by the script's changes, none missing.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
python3 "$root/scripts/make-scenes.py" --out "$out"
if ! diff -r -q "$out" "$root/scenes" >"$out.diff" 2>&1; then
  sed -e "s|$out|(what make-scenes.py writes)|g" "$out.diff"
  rm -f "$out.diff"
  echo "scenes/ is not what scripts/make-scenes.py writes: change the script, run it" \
    "(python3 scripts/make-scenes.py) and commit both" >&2
  exit 1
fi
rm -f "$out.diff"
echo "scenes/ is what scripts/make-scenes.py writes ($(ls "$out" | wc -l) files)"
