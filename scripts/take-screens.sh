#!/usr/bin/env bash
# Captures the game's screens into a folder, at one window size, through SDL's offscreen driver:
#   scripts/take-screens.sh build/app/furrow OUT_DIR WIDTHxHEIGHT [SUFFIX] [FACTOR]
# (docs/screens: `... docs/screens 1280x720 "" 2` and `... docs/screens 2400x1080 -phone 3`)
# Each capture is OUT_DIR/<screen><SUFFIX>.png, made FACTOR times smaller (1: as captured) with its
# colours rounded to 16 levels a channel (scripts/shrink-png.cpp), so the set stays a few MB. The
# runs use fresh data folders with the interstitial ad switched off (the banner stays), so no
# full-screen ad covers a screen; graphics quality is high. The game speaks English unless
# SCREEN_LANGUAGE names another of its languages (SCREEN_LANGUAGE=pl ... docs/screens 1280x720 -pl 2);
# SCREEN_TEXT_SIZE=150 draws the texts larger (100, 125 or 150 %), SCREEN_SAFE_AREA=L,T,R,B keeps
# the layouts inside a phone's unsafe strips as --safe-area does.
set -euo pipefail
furrow=$(realpath "$1")
out=$(realpath -m "$2")
size=$3
suffix=${4:-}
factor=${5:-1}
language=${SCREEN_LANGUAGE:-en}
text_size=${SCREEN_TEXT_SIZE:-100}
safe_area=${SCREEN_SAFE_AREA:-0,0,0,0}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
here=$(cd "$(dirname "$0")" && pwd)
g++ -O2 -std=c++20 -w $(pkg-config --cflags stb) "$here/shrink-png.cpp" -o "$work/shrink-png"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# run NAME SCENE LEVEL UNLOCKED SCRIPT [PROGRESS]: one windowed run of SCRIPT (its `capture X.png`
# lines name the screens), its pictures moved to OUT_DIR; PROGRESS is more lines of the progress
# file (KEY=VALUE, one a line).
run() {
  local name=$1 scene=$2 level=$3 unlocked=$4 script=$5 progress=${6:-}
  # ONLY="settings pause" takes just those runs.
  if [ -n "${ONLY:-}" ] && [[ " $ONLY " != *" $name "* ]]; then return 0; fi
  local data="$work/$name"
  mkdir -p "$data"
  printf '{"testInterstitialId": "", "interstitialId": ""}\n' >"$data/ads.json"
  printf '{"quality": "high", "textSize": %s}\n' "$text_size" >"$data/settings.json"
  printf '# furrow progress 1\nUnlockedLevels=%s\n%s' "$unlocked" "${progress:+$progress
}" >"$data/progress"
  printf '%s\nquit\n' "$script" >"$data/script.txt"
  "$furrow" --scene "$scene" --level "$level" --window "$size" --language "$language" --safe-area "$safe_area" --data-dir "$data" --script "$data/script.txt" \
    >"$data/log.txt" 2>&1 || { echo "run $name failed:"; tail -5 "$data/log.txt"; return 1; }
  for png in "$data"/*.png; do
    [ -e "$png" ] || continue
    "$work/shrink-png" "$png" "$out/$(basename "$png" .png)$suffix.png" "$factor" 16
  done
}

run menus MainMenu 1 1 "frames 40
capture main-menu.png
frames 2
click Garage
frames 60
capture garage.png
frames 2"
run levels LevelSelection 1 4 "frames 40
capture level-selection.png
frames 2"
# A campaign under way: each passed level's best stars under its number, the campaign's line below.
bests="BestStars.1=3
BestTime.1=19400
BestStars.2=2
BestTime.2=64000
BestStars.3=3
BestTime.3=58000
BestStars.4=1
BestTime.4=131000
ToatlEarning=5000"
run bests LevelSelection 1 5 "frames 40
capture level-selection-bests.png
frames 2" "$bests"
# The garage's paint: the green bought and in use, the gold picked and offered for more than the
# wallet holds, the blue still locked.
run paints VehicleSelection 1 5 "frames 40
click /Canvas/Paint/Swatch 3
frames 2
click /Canvas/Paint/Buy
frames 20
capture garage-paints.png
frames 2" "$bests
Wallet=4000
PaintOwned.tractor.1=1
Paint.tractor=1"
# The waypoint: beside the vehicle's top where the work's readout is above it (level 2), over it on
# the way to the destination (level 8), and at the free part's edge when the seed drill is off screen
# (level 4, the camera beside the tractor: its third view).
run waypoint2 Gameplay 2 2 "frames 40
click OkButton
frames 2
autopilot 2
capture waypoint-level-2.png
frames 2"
run waypoint8 Gameplay 8 8 "frames 40
click OkButton
frames 2
autopilot 12
capture waypoint-level-8.png
frames 2"
run waypoint4 Gameplay 4 4 "frames 40
click OkButton
frames 2
autopilot 2
click /HUD/CameraButton
frames 20
click /HUD/CameraButton
frames 20
click /HUD/CameraButton
frames 40
capture waypoint-off-screen.png
frames 2"
for n in 1 2 3 4 5 6 7 8 9 10; do
  run "level$n" Gameplay "$n" "$n" "frames 40
capture level-$n-start.png
frames 2
click OkButton
frames 2
autopilot 7
capture level-$n-play.png
frames 2"
done
# Level 4 after a minute of sowing: the worked strip and the wheels' marks in the field's soil.
run fieldwork Gameplay 4 4 "frames 40
click OkButton
frames 2
autopilot 74
capture field-work.png
frames 2"
# The first pause of a level asks for the location ad; opening the settings first makes the pause
# the second press, which asks for the interstitial (switched off here).
run pause Gameplay 3 3 "frames 2
click OkButton
frames 20
autopilot 3
click Settings
frames 2
click Close
frames 2
click Pause
frames 10
capture pause.png
frames 2"
run settings Gameplay 3 3 "frames 40
click OkButton
frames 20
click Settings
frames 10
capture settings.png
frames 2"
# The main menu worked by the keys alone (the focus frame on Settings), the controls panel, and the
# keys panel once the horn has been given J by a press.
run keyboard MainMenu 1 1 "frames 40
key DownArrow down
frames 2
key DownArrow up
frames 2
key DownArrow down
frames 2
key DownArrow up
frames 2
key RightArrow down
frames 2
key RightArrow up
frames 10
capture menu-keyboard.png
frames 2
key Return down
frames 2
key Return up
frames 10
click /Panels/settingsScreen/Card/ControlsButton
frames 10
capture settings-controls.png
frames 2
click /Panels/controlsScreen/Card/KeysButton
frames 10
click /Panels/keysScreen/Card/Horn Key
frames 5
key J down
frames 2
key J up
frames 10
capture settings-keys.png
frames 2"
run second-chance Gameplay 2 2 "frames 40
click OkButton
frames 5
drive -1 0
wait 4
frames 5
capture second-chance.png
frames 2"
run pass Gameplay 1 1 "frames 2
click OkButton
frames 2
autopilot
wait 5
capture results-pass.png
frames 2"
# Level 3: the camel backed into the marsh.
run fail Gameplay 3 3 "frames 40
click OkButton
frames 2
autopilot 21.5
axis Vertical -1
wait 11
capture results-fail.png
frames 2"
# A pass that beats an older best: three moments of the stars arriving in their sparks, then the
# whole card. The stars come a second apart on the real clock and a window's frames are as long as
# the machine makes them: 12 frames apart, the moments catch a star's sparks from 10 to 30 frames a
# second.
run new-best Gameplay 1 1 "frames 2
click OkButton
frames 2
autopilot
frames 12
capture results-new-best-1.png
frames 12
capture results-new-best-2.png
frames 12
capture results-new-best-3.png
wait 4
capture results-new-best.png
frames 2" "BestStars.1=2
BestTime.1=95000
ToatlEarning=1500"
# The last level after the nine before it: the ending with the campaign's totals.
campaign=$(for n in 1 2 3 4 5 6 7 8 9; do printf 'BestStars.%s=%s\nBestTime.%s=%s\n' "$n" $((n % 3 + 1)) "$n" $((20000 + 5000 * n)); done
  echo "ToatlEarning=13500")
run finale Gameplay 10 10 "click OkButton
frames 2
autopilot
wait 5
capture results-last-level.png
frames 2" "$campaign"
# Level 1's tractor flat out, then at full lock: it leans a little and stays on its wheels. (A
# window's frames take longer than a headless run's, and wait counts frames: these waits give some
# seconds of driving, the more the slower the frames, short of the parking ring.)
run turn Gameplay 1 1 "frames 40
click OkButton
frames 2
drive 1 0
wait 1.2
drive 1 1
wait 0.3
capture handling-turn.png
frames 2"
# Each worked field mid-turn: the rig at work turns at full lock inside the field.
for n in 2 4 5 6; do
  run "field-turn-$n" Gameplay "$n" "$n" "frames 40
click OkButton
frames 2
autopilot 32
drive 1 1
wait 0.5
capture field-turn-$n.png
frames 2"
done
# The four camera views of level 4, the drill at work.
run views Gameplay 4 4 "frames 40
click OkButton
frames 2
autopilot 40
capture view-behind.png
frames 2
click CameraButton
autopilot 3
capture view-right.png
frames 2
click CameraButton
autopilot 3
capture view-close.png
frames 2
click CameraButton
autopilot 3
capture view-left.png
frames 2"
# A knock: level 4's tractor backed flat out into the fence behind the start, the second chance
# watched. The dialogue and the video stop the game's time, so the dust thrown up where it hit and
# the camera's knock go on when the video closes: the autopilot's moment closes it once it can be
# closed, as a player would, and the picture is taken at once.
run knock Gameplay 4 4 "frames 40
click OkButton
frames 2
drive -1 0
wait 3
click WatchAdButton
frames 5
autopilot 2
capture knock.png
frames 2"
ls "$out" | wc -l
