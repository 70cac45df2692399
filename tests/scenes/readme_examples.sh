#!/usr/bin/env bash
# Runs every row of the README's table of examples, each with a time limit, on a fresh profile and
# without a display, and checks the exit status the table gives. `make` rows build the tree this
# test belongs to (already built, so they only check it) and play in a folder of their own.
set -uo pipefail
src=$1
bin=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
status=0
rows=0
rel_bin=$(realpath --relative-to="$src" "$bin")
# In a sanitizer tree the window's GL driver, unloaded at exit, looks leaked to LeakSanitizer (see
# docs/reliability.md); this test is about how runs end, the leak check is the other tests' job.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

while IFS= read -r line; do
  # | `command` | what happens | status |
  [[ $line =~ ^\|\ \`(.+)\`\ \|.*\|\ ([0-9]+)\ \|$ ]] || continue
  command=${BASH_REMATCH[1]}
  expected=${BASH_REMATCH[2]}
  rows=$((rows + 1))
  home=$root/home-$rows
  mkdir -p "$home"
  run=$command
  # The README speaks of build/; the test runs the tree it was built in.
  run=${run//build\/app\/furrow/$rel_bin/app/furrow}
  if [[ $run == make* ]]; then
    run="make --no-print-directory BUILD=$rel_bin PLAY_DATA=$root/play-$rows ${run#make}"
  fi
  start=$(date +%s)
  (cd "$src" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_DATA_HOME="$home/data" \
    XDG_CACHE_HOME="$home/cache" SDL_AUDIODRIVER=dummy timeout -k 5 300 bash -c "$run") \
    >"$root/out-$rows" 2>&1
  got=$?
  took=$(($(date +%s) - start))
  if [ $got -eq "$expected" ]; then
    echo "ok ($got, ${took} s): $command"
  else
    [ $got -eq 124 ] && echo "did not end within 300 s: $command" || echo "exit status $got, not $expected: $command"
    tail -5 "$root/out-$rows" | sed 's/^/    /'
    status=1
  fi
done <"$src/README.md"

if [ $rows -lt 1 ]; then
  echo "no examples found in the README's table"
  status=1
fi
exit $status
