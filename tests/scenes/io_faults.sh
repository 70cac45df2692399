#!/usr/bin/env bash
# The I/O-fault matrix: the real program opens the level selection, which stores one value (one
# save), and each system call it makes on the data folder fails in turn (support/io_faults.c, a
# library preloaded into it), with each error a disk can give, once and for good. Then, in a window,
# every write of the folder fails while the player changes a setting eight times: that is said once. Whatever fails,
# the progress file is the old one or the new one, byte for byte, never anything else; a damaged
# file is never replaced unless its copy is there whole; no temporary file is left; and what the
# run says is true: a run that kept nothing says so and ends with status 1, a run that saved does
# not claim otherwise.
set -uo pipefail
furrow=$1
faults=$2
source "$(dirname "$0")/storage_harness.sh"
runs=0

data=$root/data
printf 'frames 20\nquit\n' >"$root/script.txt"
intact='# furrow progress 1\nToatlEarning=500\n'
damaged='# furrow progress 1\nToatlEarning=500\na line the game never wrote\n'
saved='# furrow progress 1\nToatlEarning=500\nUnlockedLevels=1\n'
errors=(ENOSPC EIO EACCES EDQUOT EMFILE EXDEV EROFS EINTR)

# START FAULT...: one run from a progress file START (intact or damaged) with the fault variables.
run() {
  local start=$1
  shift
  rm -rf "$data"
  mkdir -p "$data"
  if [ "$start" = damaged ]; then printf "$damaged" >"$data/progress"; else printf "$intact" >"$data/progress"; fi
  cp "$data/progress" "$root/before"
  env "$@" LD_PRELOAD="$faults" FURROW_FAULT_DIR="$data" timeout 20 "$furrow" --headless --scene LevelSelection \
    --data-dir "$data" --script "$root/script.txt" >"$root/out" 2>"$root/err"
  local got=$? label="$start, $*"
  runs=$((runs + 1))
  printf "$saved" >"$root/saved"
  local copy=$data/progress.damaged.1
  if cmp -s "$data/progress" "$root/saved"; then
    [ $got -eq 0 ] || fail "$label: saved, but the run ended with status $got"
    if grep -qE 'kept in memory for this run|not saved' "$root/err"; then
      fail "$label: saved, but it says otherwise:"
      sed 's/^/      /' "$root/err"
    fi
    if [ "$start" = damaged ] && ! cmp -s "$copy" "$root/before"; then
      fail "$label: the damaged file was replaced without its copy kept whole"
    fi
  elif cmp -s "$data/progress" "$root/before"; then
    [ $got -eq 1 ] || fail "$label: nothing saved, but the run ended with status $got"
    if ! grep -q 'kept in memory' "$root/err" || ! tail -1 "$root/err" | grep -q '^furrow: not saved: progress'; then
      fail "$label: nothing saved, and it does not say so:"
      sed 's/^/      /' "$root/err"
    fi
  else
    fail "$label: the progress file is neither the old one nor the new one:"
    od -c "$data/progress" | head -5 | sed 's/^/      /'
  fi
  if [ -e "$copy" ] && ! cmp -s "$copy" "$root/before"; then fail "$label: a damaged copy that is not the file"; fi
  local left
  left=$(find "$data" -name '*.tmp-*' | head -3)
  [ -z "$left" ] || fail "$label: temporaries left behind: $left"
  if [ $got -ne 0 ] && [ $got -ne 1 ]; then
    fail "$label: status $got"
    sed 's/^/      /' "$root/err"
  fi
}

for start in intact damaged; do
  # Every counted call of a run without faults, by number and kind ("12 fsync").
  rm -f "$root/calls"
  run "$start" FURROW_FAULT_LOG="$root/calls"
  calls=$(wc -l <"$root/calls")
  [ "$calls" -ge 10 ] || fail "$start: only $calls calls on the data folder were seen: is the library in front?"
  # Each call fails once, with the errors in turn.
  for ((n = 1; n <= calls; n++)); do
    e=${errors[$(((n - 1) % ${#errors[@]}))]}
    run "$start" FURROW_FAULT_AT=$n FURROW_FAULT_ERRNO=$e
  done
  # Each kind of call fails for good, from its first.
  for kind in $(cut -d' ' -f2 "$root/calls" | sort -u); do
    for e in ENOSPC EIO; do run "$start" FURROW_FAULT_KIND="$kind" FURROW_FAULT_AT=1 FURROW_FAULT_LASTING=1 FURROW_FAULT_ERRNO=$e; done
  done
done

# Eight settings changes on a folder that takes no writes: one warning for the one cause (the name of
# each try's temporary file is no new cause).
{
  printf 'frames 5\nclick OkButton\nframes 3\nclick Settings\nframes 3\n'
  for _ in 1 2 3 4 5 6 7 8; do printf 'click GraphicsButton\nframes 3\n'; done
  printf 'quit\n'
} >"$root/settings.txt"
rm -rf "$data"
mkdir -p "$data"
if LD_PRELOAD="$faults" FURROW_FAULT_DIR="$data" FURROW_FAULT_KIND=write FURROW_FAULT_AT=1 FURROW_FAULT_LASTING=1 \
  FURROW_FAULT_ERRNO=EROFS SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_CACHE_HOME=$root/cache timeout 60 \
  "$furrow" --scene Gameplay --level 1 --data-dir "$data" --script "$root/settings.txt" >/dev/null 2>"$root/err"; then
  got=0
else
  got=$?
fi
runs=$((runs + 1))
if [ $got -ne 1 ] || [ "$(grep -c '^warning: SETTINGS: cannot save the settings' "$root/err")" -ne 1 ] ||
  ! tail -1 "$root/err" | grep -q 'settings.json (cannot save'; then
  fail "eight settings changes that cannot be saved: status $got, said:"
  grep -v AUDIO "$root/err" | head -12 | sed 's/^/      /'
fi

echo "io faults: $runs runs, $failures failed"
exit $status
