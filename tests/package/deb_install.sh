#!/usr/bin/env bash
# The game as a player gets it: the .deb made from this build (cpack), unpacked into a temporary
# root (dpkg -x) and played from another folder, with nothing pointing at the source or build tree.
# Checks the package's dependencies, what it lays out (program, scenes, font, desktop entry, icons,
# AppStream metadata), that no path of this machine's trees is in the program, the desktop entry and
# the metadata through their validators, the autopilot's whole run, and in a window the font and
# the window's icon.
set -uo pipefail
src=$1
bin=$2
version=$3
# ON for a sanitizer build, whose instrumentation names every source file it was built from.
sanitized=${4:-OFF}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
status=0
fail() {
  echo "FAIL $*"
  status=1
}
need() {  # PROGRAM PACKAGE
  command -v "$1" >/dev/null || {
    echo "FAIL $1 is not installed: scripts/install-deps installs it (package $2)"
    exit 1
  }
}
need cpack cmake
need dpkg-deb dpkg
need dpkg-shlibdeps dpkg-dev
need desktop-file-validate desktop-file-utils
need appstreamcli appstream
need xvfb-run xvfb
need xprop x11-utils
# In a sanitizer tree the window's GL driver, unloaded at exit, looks leaked (docs/reliability.md).
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
export SDL_AUDIODRIVER=dummy

if ! (cd "$bin" && cpack -G DEB -B "$root/pkg") >"$root/cpack.log" 2>&1; then
  sed 's/^/    /' "$root/cpack.log"
  echo "FAIL cpack could not make the .deb"
  exit 1
fi
debs=("$root"/pkg/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "FAIL cpack made ${#debs[@]} packages, not one: ${debs[*]}"
  exit 1
fi
deb=${debs[0]}
echo "made $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"

# The runtime packages of what the program links, and nothing needed only to build it.
depends=$(dpkg-deb -f "$deb" Depends)
for package in libsdl2-2.0-0 libbullet libgles2 libegl1 libstdc++6; do
  grep -qE "(^|, )${package//+/\\+}" <<<"$depends" || fail "the package does not depend on $package: $depends"
done
grep -qE -- '-dev\b' <<<"$depends" && fail "the package depends on a development package: $depends"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is $(dpkg-deb -f "$deb" Version), not $version"

dpkg -x "$deb" "$root/root"
usr=$root/root/usr
desktop=$(find "$usr/share/applications" -name '*.desktop' 2>/dev/null)
if [ "$(grep -c . <<<"$desktop")" -ne 1 ]; then
  echo "FAIL the package holds $(grep -c . <<<"$desktop") desktop entries, not one"
  exit 1
fi
id=$(basename "$desktop" .desktop)
for file in bin/furrow share/furrow/scenes/build share/furrow/fonts/DejaVuSans.ttf share/metainfo/$id.metainfo.xml; do
  [ -s "$usr/$file" ] || fail "the package has no /usr/$file"
done
# Each icon is a PNG of its folder's size.
for size in 16 22 24 32 48 64 128 256 512; do
  icon=$usr/share/icons/hicolor/${size}x${size}/apps/$id.png
  if [ ! -f "$icon" ]; then
    fail "the package has no ${size}x${size} icon"
  elif [ "$(od -An -tx1 -j12 -N12 "$icon" | tr -d ' \n')" != "$(printf '49484452%08x%08x' "$size" "$size")" ]; then
    fail "the ${size}x${size} icon is not a PNG of that size"
  fi
done

# An installed program must not lean on the machine it was built on.
if [ "$sanitized" != ON ]; then
  for tree in "$src" "$bin"; do
    grep -qaF "$tree/" "$usr/bin/furrow" && fail "the installed program holds the path $tree/"
  done
fi

# The desktop entry and the metadata as the desktop's own tools read them.
if ! out=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$out" ]; then
  fail "desktop-file-validate: $out"
fi
grep -qx 'Exec=furrow' "$desktop" || fail "the desktop entry does not start furrow: $(grep '^Exec=' "$desktop")"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry's icon is not $id: $(grep '^Icon=' "$desktop")"
metainfo=$usr/share/metainfo/$id.metainfo.xml
if ! out=$(appstreamcli validate --no-net "$metainfo" 2>&1); then
  fail "appstreamcli validate:"
  sed 's/^/    /' <<<"$out"
fi
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metadata does not launch $id.desktop"
grep -qF "<release version=\"$version\"" "$metainfo" || fail "the metadata has no release $version"

# Played from another folder, on a fresh profile, with no FURROW_SCENES to find the scenes.
mkdir -p "$root/elsewhere" "$root/home"
play() {
  (cd "$root/elsewhere" && env -u FURROW_SCENES -u DISPLAY -u WAYLAND_DISPLAY HOME="$root/home" \
    XDG_DATA_HOME="$root/home/data" "$@")
}
said=$(play "$usr/bin/furrow" --version)
[[ $said == "furrow $version"* ]] || fail "the installed furrow --version says '$said'"
play timeout -k 5 300 "$usr/bin/furrow" --headless --autoplay >"$root/autoplay.out" 2>"$root/autoplay.err"
got=$?
passed=$(grep -c '^level [0-9]*: passed' "$root/autoplay.out")
if [ $got -ne 0 ] || [ "$passed" -ne 10 ]; then
  fail "the installed game's autoplay: exit status $got, $passed of 10 levels passed"
  tail -5 "$root/autoplay.err" | sed 's/^/    /'
else
  echo "the installed game's autoplay passed all ten levels"
fi

# A copy of the program with no data beside it looks there first, and says where it looked.
if [ ! -e /usr/local/share/furrow/scenes ]; then
  mkdir -p "$root/lone/bin"
  cp "$usr/bin/furrow" "$root/lone/bin/"
  play "$root/lone/bin/furrow" --headless --max-seconds 1 >/dev/null 2>"$root/lone.err"
  got=$?
  if [ $got -ne 1 ] || ! grep -qF "looked in $root/lone/share/furrow/scenes and " "$root/lone.err"; then
    fail "a program with no data beside it: exit status $got, $(head -c 300 "$root/lone.err")"
  fi
fi

# In a window: the texts have their font, and the window has the game's icon.
play env SDL_VIDEODRIVER=offscreen timeout -k 5 60 "$usr/bin/furrow" --autoplay --max-seconds 2 \
  --data-dir "$root/window-data" >/dev/null 2>"$root/window.err"
got=$?
[ $got -eq 0 ] || fail "the installed game in a window: exit status $got, $(head -c 300 "$root/window.err")"
grep -F "RENDER:" "$root/window.err" && fail "the installed game's renderer complained (above)"
# The game runs until its window is found (a window's GL start-up on a busy machine takes seconds).
cat >"$root/icon.sh" <<EOF
"$usr/bin/furrow" --autoplay --max-seconds 60 --data-dir "$root/icon-data" >/dev/null 2>"$root/icon.err" &
game=\$!
while kill -0 "\$game" 2>/dev/null; do
  id=\$(xwininfo -root -tree | awk '/"Furrow"/ { print \$1; exit }')
  if [ -n "\$id" ] && xprop -id "\$id" _NET_WM_ICON | head -c 200 | grep -q 'Icon ('; then
    xprop -id "\$id" _NET_WM_ICON | head -c 200
    break
  fi
  sleep 0.2
done
kill "\$game" 2>/dev/null
wait
EOF
icon=$(play xvfb-run -a -s "-screen 0 1280x720x24" timeout -k 5 120 bash "$root/icon.sh" 2>&1)
if grep -qF "Icon (128 x 128)" <<<"$icon"; then
  echo "the window has the game's icon, 128x128"
else
  fail "the window shows no 128x128 icon: $(head -c 200 <<<"$icon") $(head -c 300 "$root/icon.err")"
fi

[ $status -eq 0 ] && echo "the .deb installs, validates and plays from a temporary root"
exit $status
