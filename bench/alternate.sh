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
#
#   bench/alternate.sh --peer build/app/furrow [RUNS]
#
# races one build against the peer racing game's one-kart headless race (its package's program),
# in turn: at the same length (the peer's race as long as the full autoplay) and by steady rate
# (the slope between a quarter of that length and the whole, furrow's autoplay cut short with
# --max-seconds), by wall and by processor time; and, named for what it is, the whole autoplay
# against the peer's 160-second race, which mostly measures the peer's start-up.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 FIRST_FURROW SECOND_FURROW [RUNS]" >&2
  echo "       $0 --peer FURROW [RUNS]" >&2
  exit 2
fi
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
if [ "$1" = --peer ]; then
  furrow=$2 runs=${3:-5} peer=
  for p in /usr/games/supertuxkart /usr/bin/supertuxkart; do [ -x "$p" ] && peer=$p && break; done
  [ -n "$peer" ] || { echo "the peer racing game is not installed (apt-get install supertuxkart)" >&2; exit 2; }
  work=$(mktemp -d "${TMPDIR:-/tmp}/furrow-peer-XXXXXX")
  trap 'rm -rf "$work"' EXIT
  "$furrow" --headless --autoplay --data-dir "$work/trace.data" --trace "$work/trace" >/dev/null
  game=$(tail -n 1 "$work/trace" | sed -n 's/.*"t":\([0-9.]*\).*/\1/p')
  full=$(printf '%.0f' "$game") short=$((full / 4))
  # One timed run: NAME then the command; appends "wall processor peak" to $work/NAME.
  timed() {
    local name=$1
    shift
    /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$@" >/dev/null 2>&1
    read -r wall user sys peak <"$work/time"
    echo "$wall $(echo "$user + $sys" | bc) $peak" >>"$work/$name"
  }
  race() {
    rm -rf "$work/home" && mkdir -p "$work/home"
    timed "$1" env -i HOME="$work/home" PATH=/usr/bin:/bin "$peer" --no-graphics --profile-time="$2" \
      --track=lighthouse --numkarts=1
  }
  for ((i = 0; i < runs; i++)); do
    rm -rf "$work/data" && timed furrow_full "$furrow" --headless --autoplay --data-dir "$work/data"
    race peer_full "$full"
    rm -rf "$work/data" && timed furrow_short "$furrow" --headless --autoplay --data-dir "$work/data" --max-seconds "$short"
    race peer_short "$short"
    race peer_160 160
  done
  for name in furrow_full furrow_short peer_full peer_short peer_160; do
    eval "${name}_wall=$(cut -d' ' -f1 "$work/$name" | median) ${name}_cpu=$(cut -d' ' -f2 "$work/$name" | median)"
    eval "${name}_peak=$(cut -d' ' -f3 "$work/$name" | sort -n | tail -1)"
  done
  echo "furrow's full autoplay: $game game seconds; the lengths raced: $full s and $short s; medians of $runs runs in turn"
  for by in wall cpu; do
    eval "fw=\$furrow_full_$by fs=\$furrow_short_$by pw=\$peer_full_$by ps=\$peer_short_$by p160=\$peer_160_$by"
    label=$([ $by = wall ] && echo "wall time" || echo "processor time")
    printf '%s: furrow %.3f s (%.0fx real time), the peer %.3f s (%.0fx): same length %.2fx (target 3x)\n' "$label" \
      "$fw" "$(echo "$game / $fw" | bc -l)" "$pw" "$(echo "$full / $pw" | bc -l)" \
      "$(echo "($game / $fw) / ($full / $pw)" | bc -l)"
    printf '%s: steady rate furrow %.0fx, the peer %.0fx: %.2fx (target 2.5x)\n' "$label" \
      "$(echo "($game - $short) / ($fw - $fs)" | bc -l)" "$(echo "($full - $short) / ($pw - $ps)" | bc -l)" \
      "$(echo "(($game - $short) / ($fw - $fs)) / (($full - $short) / ($pw - $ps))" | bc -l)"
    printf '%s: the whole autoplay against the peer'"'"'s 160 s race (mostly its start-up): %.2fx\n' "$label" \
      "$(echo "($game / $fw) / (160 / $p160)" | bc -l)"
  done
  echo "peak: furrow $furrow_full_peak KiB, the peer $peer_full_peak KiB"
  exit 0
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
