#!/usr/bin/env bash
# What a run writes and says outside the data folder, and how it ends, when the world around it is
# hostile: a trace that is a named pipe, a device or a folder (refused at once with one line), a
# trace or an output cut short by a full disk (the run ends with status 1 and says why), standard
# streams that are closed (no file the game opens takes their place), signals in the middle of a
# run (the frame finished, the last save made, status 128 + the signal), saves that never succeed
# (status 1 and one line), and a message about a very long path (its reason is never cut off).
set -uo pipefail
furrow=$1
faults=$2
source "$(dirname "$0")/storage_harness.sh"
cases=0
# LABEL EXPECTED GOT ERRFILE PATTERN: the status, and one line on stderr matching PATTERN.
expect() {
  cases=$((cases + 1))
  local said
  said=$(grep -vE '^(warning: )?AUDIO:' "$4")
  if [ "$3" -ne "$2" ] || [ "$(grep -c . <<<"$said")" -ne 1 ] || ! grep -qE "$5" <<<"$said"; then
    fail "$1: status $3 (expected $2), said: $(head -c 400 <<<"$said")"
  fi
}
# The progress file as the game writes it, whole, and nothing left of a save beside it.
whole() {
  cases=$((cases + 1))
  if [ -e "$2/progress" ] && { [ "$(head -1 "$2/progress")" != "# furrow progress 1" ] || grep -qv '^[^=#][^=]*=-\?[0-9]*$' <(tail -n +2 "$2/progress"); }; then
    fail "$1: the progress file is not whole: $(head -c 200 "$2/progress" | od -c | head -3)"
  fi
  [ -z "$(find "$2" -name '*.tmp-*' | head -1)" ] || fail "$1: a save's temporary was left"
}

# ---- The trace ------------------------------------------------------------------------------------
mkfifo "$root/fifo"
mkdir "$root/folder"
for trace in "$root/fifo" /dev/full /dev/null "$root/folder"; do
  timeout 10 "$furrow" --headless --autoplay --data-dir "$root/d-trace" --trace "$trace" >/dev/null 2>"$root/err"
  expect "--trace $trace" 2 $? "$root/err" "^furrow: cannot use the trace file: $trace is (a named pipe|a device|a folder)"
done

# A full disk under the trace: a file system of 32 KiB of its own, in a mount namespace.
if unshare -m true 2>/dev/null; then
  mkdir -p "$root/small"
  unshare -m sh -c "mount -t tmpfs -o size=32k tmpfs '$root/small' && \
    '$furrow' --headless --autoplay --data-dir '$root/d-full' --trace '$root/small/trace.jsonl' >/dev/null 2>'$root/err'"
  expect "a trace on a full disk" 1 $? "$root/err" "^furrow: cannot write the trace file $root/small/trace.jsonl: No space left on device; the run ends"
  # A data folder on a full disk, and one that is read-only: the run plays, and says at the end that
  # nothing could be kept (one warning when it first fails, one line at the end).
  for how in full readonly; do
    d=$root/d-$how
    mkdir -p "$d"
    unshare -m sh -c "mount -t tmpfs -o size=16k tmpfs '$d' && printf '# furrow progress 1\nToatlEarning=5\n' >'$d/progress' && \
      { [ $how = readonly ] && mount -o remount,ro '$d' || head -c 1m /dev/zero >'$d/filler' 2>/dev/null; true; } && \
      '$furrow' --headless --autoplay --max-seconds 40 --data-dir '$d' >'$root/out' 2>'$root/err'"
    got=$?
    cases=$((cases + 1))
    if [ $got -ne 1 ] || ! tail -1 "$root/err" | grep -q '^furrow: not saved: progress' || [ "$(wc -l <"$root/err")" -ne 2 ] ||
      ! grep -q '^level 1: passed' "$root/out"; then
      fail "a data folder that is $how: status $got, said: $(head -c 500 "$root/err")"
    fi
  done
else
  echo "no mount namespace here: the full-disk and read-only cases are skipped"
fi

# ---- Standard output ------------------------------------------------------------------------------
timeout 30 "$furrow" --headless --autoplay --data-dir "$root/d-out" >/dev/full 2>"$root/err"
expect "stdout on a full disk" 1 $? "$root/err" "^furrow: cannot write to the standard output: No space left on device; the run ends"
whole "stdout on a full disk" "$root/d-out"

# Closed standard streams: the trace and the saves' files get numbers of their own, so the level
# lines land nowhere, not in the trace or in a progress file.
timeout 30 "$furrow" --headless --autoplay --data-dir "$root/d-closed" --trace "$root/closed.jsonl" >&-
got=$?
cases=$((cases + 1))
[ $got -eq 0 ] || fail "stdout closed: status $got"
grep -q 'passed in' "$root/closed.jsonl" "$root/d-closed/progress" && fail "stdout closed: the level lines landed in a file"
timeout 30 "$furrow" --headless --autoplay --data-dir "$root/d-closed2" --trace "$root/closed2.jsonl" >&- 2>&-
got=$?
cases=$((cases + 1))
[ $got -eq 0 ] || fail "stdout and stderr closed: status $got"
grep -q 'passed in' "$root/closed2.jsonl" "$root/d-closed2/progress" && fail "stdout and stderr closed: the level lines landed in a file"
grep -qx 'UnlockedLevels=11' "$root/d-closed2/progress" || fail "stdout and stderr closed: the progress is not the run's"
whole "stdout and stderr closed" "$root/d-closed2"

# ---- Signals --------------------------------------------------------------------------------------
# With job control on, a job started in the background does not have SIGINT ignored for it.
set -m
# PID: waits for it to end, killing it after 20 s (a signal it did not obey), and gives its status.
ended() {
  for _ in $(seq 200); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$1" 2>/dev/null
  wait "$1"
}
# Headless: in the level selection, and in the middle of the autopilot's saves (each flush slowed).
for signal in TERM INT HUP; do
  d=$root/d-$signal
  "$furrow" --headless --scene LevelSelection --max-seconds 100000000 --data-dir "$d" >/dev/null 2>"$root/err" &
  pid=$!
  for _ in $(seq 100); do [ -e "$d/progress" ] && break; sleep 0.05; done
  kill -$signal $pid
  ended $pid
  got=$?
  expect "SIG$signal in a headless run" $((128 + $(kill -l $signal))) $got "$root/err" "^furrow: stopped by SIG$signal$"
  LD_PRELOAD=$faults FURROW_FAULT_DIR=$d FURROW_FAULT_SLOW_US=50000 \
    "$furrow" --headless --autoplay --data-dir "$d" >"$root/out" 2>"$root/err" &
  pid=$!
  sleep 1
  kill -$signal $pid
  ended $pid
  got=$?
  expect "SIG$signal in the autopilot's saves" $((128 + $(kill -l $signal))) $got "$root/err" "^furrow: stopped by SIG$signal$"
  whole "SIG$signal in the autopilot's saves" "$d"
done
# Windowed: the window's own loop stops the same way (SDL would make it a window closed, status 0).
for signal in TERM INT; do
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_CACHE_HOME=$root/cache \
    "$furrow" --autoplay --data-dir "$root/d-window" >/dev/null 2>"$root/err" &
  pid=$!
  sleep 3
  kill -$signal $pid
  ended $pid
  got=$?
  expect "SIG$signal in a window" $((128 + $(kill -l $signal))) $got "$root/err" "^furrow: stopped by SIG$signal$"
done

set +m

# ---- A long path ----------------------------------------------------------------------------------
long=$root/file/$(printf 'a%.0s' $(seq 300))
for _ in $(seq 16); do long=$long/$(printf 'b%.0s' $(seq 300)); done
touch "$root/file"
timeout 30 "$furrow" --headless --scene MainMenu --max-seconds 0.1 --data-dir "$long" >/dev/null 2>"$root/err"
cases=$((cases + 1))
head -1 "$root/err" | grep -q 'progress and settings are kept in memory for this run only$' ||
  fail "a 5 KiB path: the reason was cut off: ...$(head -1 "$root/err" | tail -c 200)"

echo "outputs: $cases cases"
exit $status
