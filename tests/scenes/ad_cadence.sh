#!/usr/bin/env bash
# In a headless run with a trace, pause, settings and pause again show the ad calls in the order
# the pause counter gives: the first pause (odd) loads an interstitial and shows the location-based
# one; settings count without an ad; the second pause (odd again) does the same as the first.
set -euo pipefail
furrow=$1
here=$(cd "$(dirname "$0")" && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$furrow" --headless --scene Gameplay --level 1 --data-dir "$data" --script "$here/scripts/pause_settings_pause.txt" \
  --trace "$data/trace.jsonl" >/dev/null
# The calls after the first click on Pause, one a line.
got=$(sed -n '/"target":"Pause"/,$p' "$data/trace.jsonl" |
      sed -n 's/.*"ev":"click".*"target":"\([^"]*\)".*/click \1/p; s/.*"call":"\([^"]*\)".*"ev":"ad".*/ad \1/p; s/.*"ev":"ad".*"call":"\([^"]*\)".*/ad \1/p')
expected="click Pause
ad ShowLocationInterstitial
click Resume
click Settings
click Close
click Pause
ad ShowLocationInterstitial"
if [ "$got" != "$expected" ]; then
  echo "ad calls out of order:"; echo "$got"; exit 1
fi
grep -q '"network":"bannerInterstitial","op":"loadInterstitial"' "$data/trace.jsonl"
echo "pause, settings, pause: ad calls in order"
