#!/bin/bash
# Runs two builds of the furrow program in turn, RUNS times each, each a full headless autoplay with
# a fresh data folder under ${TMPDIR:-/tmp}, and prints the median wall and processor seconds of
# each, their speed against real time and the ratio of the second to the first. For "before and
# after" figures measured on the same machine at the same time:
#
#   bench/alternate.sh OLD/app/furrow build/app/furrow [RUNS]
#
# First each build plays once, untimed, with a trace: the two traces, outputs and progress files
# are compared (a speed-up must not change the game), and the game seconds of the run (the time of
# the trace's last event) are what "real time" is measured against.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 FIRST_FURROW SECOND_FURROW [RUNS]" >&2
  exit 2
fi
first=$1 second=$2 runs=${3:-5}
work=$(mktemp -d "${TMPDIR:-/tmp}/furrow-alternate-XXXXXX")
trap 'rm -rf "$work"' EXIT
for which in first second; do
  "${!which}" --headless --autoplay --data-dir "$work/$which.data" --trace "$work/$which.trace" >"$work/$which.out"
done
same=yes
for part in trace out data/progress; do
  if [ "$part" = data/progress ]; then a=$work/first.data/progress b=$work/second.data/progress; else a=$work/first.$part b=$work/second.$part; fi
  cmp -s "$a" "$b" || { echo "the two builds' ${part#data/} differ" >&2; same=no; }
done
[ "$same" = yes ] && echo "the two builds' traces, outputs and progress files are byte for byte the same"
game_seconds=$(tail -n 1 "$work/first.trace" | sed -n 's/.*"t":\([0-9.]*\).*/\1/p')
echo "game seconds of the run: $game_seconds"
for ((i = 0; i < runs; i++)); do
  for which in first second; do
    program=${!which}
    rm -rf "$work/data"
    /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$program" --headless --autoplay --data-dir "$work/data" >/dev/null
    read -r wall user sys peak <"$work/time"
    echo "$wall $(echo "$user + $sys" | bc) $peak" >>"$work/$which"
  done
done
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
for which in first second; do
  wall=$(cut -d' ' -f1 "$work/$which" | median)
  cpu=$(cut -d' ' -f2 "$work/$which" | median)
  peak=$(cut -d' ' -f3 "$work/$which" | sort -n | tail -1)
  printf '%-6s %s: wall %.3f s (%.0fx real time), processor %.3f s (%.0fx), peak %d KiB\n' "$which" "${!which}" \
    "$wall" "$(echo "$game_seconds / $wall" | bc -l)" "$cpu" "$(echo "$game_seconds / $cpu" | bc -l)" "$peak"
  eval "${which}_wall=$wall ${which}_cpu=$cpu"
done
printf 'second against first: %.2fx the speed by wall time, %.2fx by processor time\n' \
  "$(echo "$first_wall / $second_wall" | bc -l)" "$(echo "$first_cpu / $second_cpu" | bc -l)"
[ "$same" = yes ]  # the exit status says whether the two builds played the same game
