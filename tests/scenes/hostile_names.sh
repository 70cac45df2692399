#!/usr/bin/env bash
# The real program with something hostile planted in every name it owns: in the data folder
# (progress, progress.damaged.1, ads.json, links.json, settings.json, settings.damaged,
# ScreenShot_1.png, furrow.lock) and in the scenes folder (the build list, a scene file), plus the
# --script file. Each name in turn is a link to a file outside, to a folder, to /dev/zero or to
# /etc/passwd, a hard link to a file outside, a named pipe, a 4 GiB file or a file nested 200,000
# levels deep. Every case must end within its time limit with its
# exit status and exactly one message naming the name; under strace (when installed) the planted
# name is never opened, nothing outside the data folder is opened for writing, and every file the
# game creates there is created new; the outside file and /etc/passwd stay as they were, and
# nothing of them is copied into the data folder.
set -uo pipefail
. "$(dirname "$0")/unavailable.sh"
furrow=$1
scenes=$2
# How many times slower than a release build the program is (5 for a sanitizer build).
factor=${3:-1}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
status=0
failures=0
cases=0
fail() {
  echo "  FAIL $*"
  status=1
  failures=$((failures + 1))
}

tracer=()
if command -v strace >/dev/null; then
  # -y names the folder behind each descriptor: the data folder's files are opened relative to it.
  tracer=(strace -f -qq -y -e trace=open,openat,creat,rename,renameat,renameat2,truncate -o)
  # LeakSanitizer cannot run under ptrace; the sanitizer build's leak check is the other tests' job.
  export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
else
  echo "strace is not installed: checking files only (scripts/install-deps installs it)"
fi

outside=$root/outside
mkdir -p "$outside/folder"
secret="furrow-outside-secret-$$"
printf '%s\n' "$secret" >"$outside/file"
printf '%s\n' "$secret" >"$outside/folder/inside"
touch -d '2001-01-01 00:00' "$outside/file"
outside_state() { stat -c '%Y %s %n' "$outside/file" "$outside/folder" "$outside/folder"/* /etc/passwd; }
outside_before=$(outside_state)
printf 'frames 3\nkey C down\nframes 2\nkey C up\nframes 5\nquit\n' >"$root/capture.txt"
printf 'frames 30\nquit\n' >"$root/short.txt"

plant() {  # PATH KIND
  rm -rf "$1"
  case $2 in
    link-file) ln -s "$outside/file" "$1" ;;
    link-folder) ln -s "$outside/folder" "$1" ;;
    link-zero) ln -s /dev/zero "$1" ;;
    link-passwd) ln -s /etc/passwd "$1" ;;
    hardlink) ln "$outside/file" "$1" ;;
    fifo) mkfifo "$1" ;;
    huge) truncate -s 4G "$1" ;;
    deep) head -c 200000 /dev/zero | tr '\0' '[' >"$1" ;;
  esac
}

all_kinds="link-file link-folder link-zero link-passwd hardlink fifo huge deep"
# Names the game only writes: a big or odd regular file there is simply replaced.
write_kinds="link-file link-folder link-zero link-passwd hardlink fifo"
windowed_ok=
if SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_CACHE_HOME=$root/cache timeout 20 "$furrow" \
  --scene MainMenu --data-dir "$root/probe" --script "$root/short.txt" >/dev/null 2>"$root/probe.err"; then
  windowed_ok=1
elif grep -q "this build has no window" "$root/probe.err"; then
  echo "a build without a window: the settings and capture cases do not apply"
else
  unavailable "no windowed run here ($(head -c 200 "$root/probe.err")): the settings and capture cases"
fi

# NAME WHERE KINDS MODE STATUS: WHERE is data, scenes or script; MODE headless or windowed.
run_case() {
  local name=$1 where=$2 kind=$3 mode=$4 expected=$5
  local c=$root/case-$cases
  cases=$((cases + 1))
  mkdir -p "$c/data"
  local scene_dir=$scenes script=$root/short.txt
  if [ "$where" = scenes ]; then
    cp -r "$scenes" "$c/scenes"
    scene_dir=$c/scenes
  fi
  local planted
  case $where in
    data) planted=$c/data/$name ;;
    scenes) planted=$c/scenes/$name ;;
    script) planted=$c/$name script=$c/$name ;;
  esac
  # The copies are made only from a damaged file.
  [ "$name" = progress.damaged.1 ] && printf 'not a progress file\n' >"$c/data/progress"
  [ "$name" = settings.damaged ] && printf '{"musicVolume": 7}' >"$c/data/settings.json"
  plant "$planted" "$kind"

  local args limit
  if [ "$mode" = headless ]; then
    args=(--headless --scene MainMenu --max-seconds 0.5 --data-dir "$c/data")
    [ "$where" = script ] && args=(--headless --scene MainMenu --data-dir "$c/data" --script "$script")
    limit=$((2 * factor))
  else
    args=(--scene Gameplay --level 1 --data-dir "$c/data" --script "$root/capture.txt")
    # A window's GL start-up on a software renderer under strace takes under a second on a quiet
    # machine and ten or more on a loaded one (the rest of the suite running beside it); a case that
    # hangs on its planted name never ends, so the limit only needs to be well past that.
    limit=$((30 * factor))
  fi
  local trace=()
  [ ${#tracer[@]} -gt 0 ] && trace=("${tracer[@]}" "$c/strace")
  FURROW_SCENES=$scene_dir SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_CACHE_HOME=$c/cache \
    timeout -k 1 "$limit" "${trace[@]}" "$furrow" "${args[@]}" >"$c/out" 2>"$c/err"
  local got=$?
  local label="$name as $kind ($mode)"
  if [ $got -eq 124 ] || [ $got -eq 137 ]; then
    fail "$label: did not end within $limit s"
  elif [ $got -ne "$expected" ]; then
    fail "$label: exit status $got, expected $expected"
  fi
  local messages says=$name
  # A copy is never written over whatever holds its name: the damaged file's copy takes the next.
  [ "$name" = progress.damaged.1 ] && says=progress.damaged.2
  # The sound device's own reports (slow frames on a dummy device) are not about the folder.
  messages=$(grep -E '^(warning|error|furrow):' "$c/err" | grep -v '^warning: AUDIO:' || true)
  if [ "$(grep -c . <<<"$messages")" -ne 1 ] || ! grep -qF "$says" <<<"$messages"; then
    fail "$label: expected one message naming $says, got:"
    sed 's/^/      /' "$c/err" | head -5
  fi
  # (A hard link shares the outside file's times: the contents must be the same.)
  if [ "$(outside_state)" != "$outside_before" ] && [ "$kind" != hardlink ] || ! grep -qx "$secret" "$outside/file"; then
    fail "$label: a file outside the data folder changed"
  fi
  # grep -r does not follow links: only what the game wrote itself is searched (a planted hard link
  # is the outside file itself).
  if { grep -rlsF -e "$secret" -e "root:x:0:0" "$c/data" "$c/scenes" 2>/dev/null || true; } | grep -vxF "$planted" |
    grep -q .; then
    fail "$label: outside contents were copied in"
  fi
  if [ -f "$c/strace" ]; then
    # The planted name itself is never opened; a pipe only without waiting, to be checked and
    # closed unread. (A script named on the command line may be a link the person chose.)
    local opened
    opened=$(grep -E "open(at)?\(.*\"$planted\"|openat\([0-9]+<$(dirname "$planted")>, \"$(basename "$planted")\"" \
      "$c/strace" | grep -v '= -1' || true)
    [ "$kind" = fifo ] && opened=$(grep -v O_NONBLOCK <<<"$opened" || true)
    # The lock is opened to be checked too; it is never read or written.
    if [ "$where" != script ] && [ "$kind" != huge ] && [ "$kind" != deep ] && [ "$kind" != hardlink ] &&
      [ "$name" != furrow.lock ] && [ -n "$opened" ]; then
      fail "$label: the planted name was opened:"
      grep -E "\"$planted\"" "$c/strace" | head -3 | sed 's/^/      /'
    fi
    # Every open for writing that succeeds is of a new file inside the data folder, or of its
    # lock (devices and the graphics driver's cache aside).
    local writes
    writes=$(grep -E 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|creat\(|truncate\(' "$c/strace" | grep -v '= -1' |
      grep -vE "\"(/dev/|$c/cache/)" || true)
    local bad
    bad=$(grep -vE "(\"$c/data/|[0-9]+<$c/data>, \")[^\"/]*\", [^)]*O_EXCL" <<<"$writes" |
      grep -vE "[0-9]+<$c/data>, \"furrow.lock\", O_RDWR\|O_CREAT[^)]*O_NOFOLLOW" | grep . || true)
    if [ -n "$bad" ]; then
      fail "$label: opened for writing other than as a new file in the data folder:"
      head -3 <<<"$bad" | sed 's/^/      /'
    fi
  fi
}

for kind in $all_kinds; do
  for name in progress ads.json links.json; do run_case "$name" data "$kind" headless 0; done
  run_case build scenes "$kind" headless 1
  run_case mainmenu.json scenes "$kind" headless 1
done
for kind in $write_kinds; do
  run_case progress.damaged.1 data "$kind" headless 0
  run_case furrow.lock data "$kind" headless 0
done
for kind in link-folder link-zero fifo huge; do run_case script.txt script "$kind" headless 2; done
if [ -n "$windowed_ok" ]; then
  for kind in $all_kinds; do run_case settings.json data "$kind" windowed 0; done
  for kind in $write_kinds; do
    run_case settings.damaged data "$kind" windowed 0
    run_case ScreenShot_1.png data "$kind" windowed 0
  done
fi

# A script's capture naming one of the game's own files: refused before anything runs (status 3,
# one message naming it), the file left as it was.
for name in progress settings.json ads.json links.json furrow.lock progress.damaged.1 ScreenShot_1.png; do
  c=$root/capture-$cases
  mkdir -p "$c/data"
  printf 'kept\n' >"$c/data/$name"
  printf 'frames 2\ncapture %s\nframes 2\nquit\n' "$name" >"$c/script.txt"
  timeout $((2 * factor)) "$furrow" --headless --scene MainMenu --data-dir "$c/data" --script "$c/script.txt" \
    >/dev/null 2>"$c/err"
  got=$?
  cases=$((cases + 1))
  if [ $got -ne 3 ] || [ "$(grep -c . "$c/err")" -ne 1 ] || ! grep -qF "'$name'" "$c/err" ||
    [ "$(cat "$c/data/$name")" != kept ]; then
    fail "capture $name: status $got, $(head -c 300 "$c/err")"
  fi
done

# A build list naming a file outside the scenes folder.
c=$root/escape
cp -r "$scenes" "$c"
cp "$c/mainmenu.json" "$root/outside.json"
sed -i 's|^mainmenu.json|../outside.json|' "$c/build"
FURROW_SCENES=$c timeout $((2 * factor)) "$furrow" --headless --scene MainMenu --max-seconds 0.5 --data-dir "$root/escape-data" \
  >/dev/null 2>"$root/escape.err"
got=$?
cases=$((cases + 1))
if [ $got -ne 1 ] || ! grep -q "not a file of the scenes folder" "$root/escape.err"; then
  fail "a build list naming ../outside.json: status $got, $(head -c 300 "$root/escape.err")"
fi

# A scene that fails to load in the middle of a run: the run ends with the error, it does not wait
# in the scene before for ever.
c=$root/broken
cp -r "$scenes" "$c"
printf '{"objects": [' >"$c/gameplay.json"
FURROW_SCENES=$c timeout $((10 * factor)) "$furrow" --headless --autoplay --data-dir "$root/broken-data" >/dev/null 2>"$root/broken.err"
got=$?
cases=$((cases + 1))
if [ $got -ne 1 ] || ! grep -q "gameplay.json" "$root/broken.err"; then
  fail "a broken gameplay.json in an autoplay run: status $got, $(head -c 300 "$root/broken.err")"
fi

echo "hostile names: $cases cases, $failures failed"
exit $status
