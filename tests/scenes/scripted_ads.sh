#!/usr/bin/env bash
# Full-screen ads in a window, met by a script: a stretch of the autopilot closes each one once its
# wait is over, as a full run's does, and plays on; a script's keys act as the real keys do (the
# reverse key drives into the fence, Escape closes the video once it can, and the level goes on).
# The script ends with the game running again.
set -uo pipefail
furrow=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/unavailable.sh"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
status=0
fail() {
  echo "  FAIL $*"
  status=1
}
window() {  # SCRIPT LEVEL: a windowed run nobody sees, its trace in $root/trace.jsonl
  rm -rf "$root/data"
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_CACHE_HOME=$root/cache timeout 90 "$furrow" --scene Gameplay \
    --level "$2" --data-dir "$root/data" --script "$1" --trace "$root/trace.jsonl" >/dev/null 2>"$root/err"
}
printf 'frames 2\nquit\n' >"$root/probe.txt"
if ! window "$root/probe.txt" 1; then
  unavailable "scripted ads: no windowed run here ($(head -c 200 "$root/err"))"
  exit 0
fi

window "$here/scripts/crash_then_autopilot.txt" 2 || fail "the scripted autopilot's run ended with status $?"
shown=$(grep -c '"op":"showRewardedVideo","shown":true' "$root/trace.jsonl")
closed=$(grep -c '"kind":"rewardedVideo","network":"location","op":"closed"' "$root/trace.jsonl")
scale=$(grep '"ev":"state"' "$root/trace.jsonl" | grep -o '"timeScale":[0-9.]*')
if [ "$shown" -ne 1 ] || [ "$closed" -ne 1 ] || [ "$scale" != '"timeScale":1.0' ]; then
  fail "the autopilot under a video: shown $shown, closed $closed, at the end $scale"
fi

# The video is offered only after a crash: shown once, the reverse key drove.
window "$here/scripts/escape_on_video.txt" 2 || fail "the run with Escape on the video ended with status $?"
shown=$(grep -c '"op":"showRewardedVideo","shown":true' "$root/trace.jsonl")
closed=$(grep -c '"kind":"rewardedVideo","network":"location","op":"closed"' "$root/trace.jsonl")
scenes=$(grep '"ev":"state"' "$root/trace.jsonl" | grep -o '"scene":"[^"]*"' | tr '\n' ' ')
scale=$(grep '"ev":"state"' "$root/trace.jsonl" | tail -1 | grep -o '"timeScale":[0-9.]*')
if [ "$shown" -ne 1 ] || [ "$closed" -ne 1 ] || [ "$scenes" != '"scene":"Gameplay" "scene":"Gameplay" ' ] ||
  [ "$scale" != '"timeScale":1.0' ]; then
  fail "a script's keys on a video: shown $shown, closed $closed, scenes $scenes, at the end $scale"
fi

[ $status -eq 0 ] && echo "scripted ads: the autopilot's stretch closed the video and played on; the script's Escape closed it as the real key does"
exit $status
