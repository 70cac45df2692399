#!/usr/bin/env bash
# The real program on hostile data folders. First every file the game reads is damaged: the whole
# game must still be played, each damaged file reported once, the ads and links files left as they
# were, the damaged progress file kept whole and what could be read of it carried on. Then the data
# folder cannot be made at all: the game plays from memory after one warning, and ends saying that
# its progress was not saved (status 1).
set -euo pipefail
furrow=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
status=0
fail() { echo "$*"; status=1; }

data=$root/data
mkdir "$data"
printf '# furrow progress 1\nToatlEarning=777\nUnlockedLevels=-4\nbroken\001line\n' >"$data/progress"
printf '{"musicVolume": 1e400' >"$data/settings.json"
printf '{"testMode": 1e400, "bannerId": 7}' >"$data/ads.json"
printf '\000\377{"privacy": "file:///etc/passwd"' >"$data/links.json"
mkdir "$root/before"
cp "$data"/* "$root/before/"

out=$("$furrow" --headless --autoplay --data-dir "$data" 2>"$root/stderr") || fail "the run ended with status $?"
passed=$(grep -c '^level [0-9]*: passed' <<<"$out" || true)
[ "$passed" -eq 10 ] || fail "expected ten passed levels, got $passed"
for f in progress ads.json links.json; do
  n=$(grep -c "$data/$f" "$root/stderr" || true)
  [ "$n" -eq 1 ] || fail "$f: expected one warning, got $n"
done
for f in settings.json ads.json links.json; do
  cmp -s "$data/$f" "$root/before/$f" || fail "$f was changed"
done
cmp -s "$data/progress.damaged.1" "$root/before/progress" || fail "progress.damaged.1 is not the damaged file"
earned=0
while read -r n; do earned=$((earned + n)); done < <(sed -n 's/.*earnings \([0-9]*\)$/\1/p' <<<"$out")
grep -qx "ToatlEarning=$((777 + earned))" "$data/progress" || fail "the readable total 777 was not carried on"

got=0
out=$("$furrow" --headless --autoplay --max-seconds 40 --data-dir "$data/progress/data" 2>"$root/stderr") || got=$?
[ $got -eq 1 ] || fail "the run without a data folder ended with status $got, not 1"
grep -q '^level 1: passed' <<<"$out" || fail "level 1 was not passed without a data folder"
n=$(grep -c 'kept in memory' "$root/stderr" || true)
[ "$n" -eq 1 ] || fail "expected one warning about progress kept in memory, got $n"
tail -1 "$root/stderr" | grep -q '^furrow: not saved: progress (' || fail "the end did not say the progress was not saved"
[ "$(wc -l <"$root/stderr")" -eq 2 ] || { fail "more was reported:"; cat "$root/stderr"; }

[ $status -eq 0 ] && echo "hostile data folders: the game played on, each problem reported once"
exit $status
