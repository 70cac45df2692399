#!/usr/bin/env bash
# Runs every row of the tables of examples in the README and docs/cli.md, each with a time limit, on
# a fresh profile and without a display, and checks the exit status the table gives. `make` rows
# build the tree this test belongs to (already built, so they only check it) and play in a folder of
# their own. Then checks that `furrow --help` explains every option docs/cli.md lists (and no other)
# with its default, and that `furrow --version` gives the build's version and commit.
set -uo pipefail
src=$1
bin=$2
version=$3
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
done < <(cat "$src/README.md" "$src/docs/cli.md" | awk '/^\| command \| what happens \| exit status \|$/ { on = 1 } /^$/ { on = 0 } on')

if [ $rows -lt 1 ]; then
  echo "no examples found in the tables of the README and docs/cli.md"
  status=1
fi

furrow=$bin/app/furrow
# | `--name VALUE` | what it does | default |, in the options table of docs/cli.md.
documented=$(sed -n '/^## Options/,/^## /p' "$src/docs/cli.md" | sed -nE 's/^\| `(--[a-z-]+)[^`]*` \|.*\|(.*)\|$/\1\2/p')
helped=$("$furrow" --help | sed -nE 's/^  (--[a-z-]+).*/\1/p')
if [ "$(cut -d' ' -f1 <<<"$documented" | sort)" != "$(sort <<<"$helped")" ]; then
  echo "furrow --help and the options table of docs/cli.md name different options:"
  diff <(cut -d' ' -f1 <<<"$documented" | sort) <(sort <<<"$helped") | sed 's/^/    /'
  status=1
fi
while read -r name default; do
  line=$("$furrow" --help | grep -E "^  $name( |$)")
  [ -n "$line" ] || continue
  # The option's name, its value's name, then what it does: at least a few words of it.
  if [ "$(wc -w <<<"$line")" -lt 6 ]; then
    echo "furrow --help does not say what $name does: $line"
    status=1
  fi
  if [ -n "${default// /}" ] && ! grep -q "default" <<<"$line"; then
    echo "furrow --help does not give the default of $name: $line"
    status=1
  fi
done <<<"$documented"

said=$("$furrow" --version)
if [[ ! $said =~ ^furrow\ ${version//./\\.}(\ \(commit\ ([0-9a-f]{12})(,\ modified)?\))?$ ]]; then
  echo "furrow --version says '$said', not 'furrow $version' with the commit it was built from"
  status=1
elif [ -n "${BASH_REMATCH[2]}" ] && ! git -C "$src" cat-file -e "${BASH_REMATCH[2]}^{commit}" 2>/dev/null; then
  echo "furrow --version names commit ${BASH_REMATCH[2]}, which this tree does not have"
  status=1
elif [ -z "${BASH_REMATCH[2]}" ] && git -C "$src" rev-parse HEAD >/dev/null 2>&1; then
  echo "furrow --version names no commit, though the tree is a git checkout: $said"
  status=1
fi
exit $status
