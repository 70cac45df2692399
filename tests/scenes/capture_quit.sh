#!/usr/bin/env bash
# A script's capture is written after the next frame: a `quit` (or the script's end) right after
# it must still let that frame run, or the picture is silently lost.
set -uo pipefail
. "$(dirname "$0")/unavailable.sh"
furrow=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_CACHE_HOME=$root/cache
# The window's GL driver, loaded at run time, keeps blocks that LeakSanitizer cannot name; the
# sanitizer build's leak check is the other tests' job.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
status=0
for ending in 'quit\n' ''; do
  data=$root/data-${#ending}
  mkdir -p "$data"
  printf "frames 3\ncapture shot.png\n$ending" >"$root/script.txt"
  if ! timeout 60 "$furrow" --window 320x180 --scene MainMenu --data-dir "$data" --script "$root/script.txt" \
    >"$root/out" 2>&1; then
    if grep -qi "this build has no window" "$root/out"; then
      echo "a build without a window: nothing to capture"
      exit 0
    fi
    if grep -qi "could not open a window\|no window\|video" "$root/out"; then
      unavailable "no windowed run here ($(head -c 200 "$root/out"))"
      exit 0
    fi
    echo "the run failed:"; tail -5 "$root/out"; exit 1
  fi
  if [ -s "$data/shot.png" ]; then
    echo "capture then '${ending:-end of script}': written"
  else
    echo "capture then '${ending:-end of script}': no picture written"; status=1
  fi
done
exit $status
