#!/usr/bin/env bash
# The HUD's keys do what its buttons do, through the buttons' own handlers: Enter closes the
# objective panel (with the click sound), H plays the horn, V steps the camera mode, P pauses (with
# the pause ad) and P again resumes.
set -euo pipefail
furrow=$1
here=$(cd "$(dirname "$0")" && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$furrow" --headless --scene Gameplay --level 1 --data-dir "$data" --script "$here/scripts/hud_keys.txt" \
  --trace "$data/trace.jsonl" >/dev/null
python3 - "$data/trace.jsonl" <<'PY'
import json, sys
events = [json.loads(line) for line in open(sys.argv[1])]
def after(i, pred):
    return next((j for j in range(i + 1, len(events)) if pred(events[j])), None)
def key_click(i, key, target):
    j = after(i, lambda e: e["ev"] == "click" and e.get("key") == key)
    assert j is not None, f"{key} worked no button"
    assert events[j]["target"] == target and events[j]["ok"], f"{key} worked {events[j]} instead of {target}"
    return j
problems = []
def check(what, ok):
    if not ok:
        problems.append(what)
i = key_click(-1, "Return", "OkButton")
check("Enter: no click sound", after(i - 1, lambda e: e["ev"] == "sound" and e["source"].endswith("#click")))
d = after(i, lambda e: e["ev"] == "dump")
check("Enter: the objective panel is still open", d is not None and not events[d]["activeInHierarchy"])
i = key_click(d, "H", "Horn")
check("H: the horn did not play", after(i - 1, lambda e: e["ev"] == "sound" and e["source"].endswith("#horn")
                                       and e["op"] == "play"))
i = key_click(i, "V", "CameraButton")
states = [e for e in events[i:] if e["ev"] == "state"]
check("V: the camera mode did not go to 1", states and states[0]["PivotChange"] == 1)
i = key_click(i, "P", "Pause")
check("P: no pause ad", after(i - 1, lambda e: e["ev"] == "ad" and e["call"] == "ShowLocationInterstitial"))
check("P: the time scale is not 0", len(states) > 1 and states[1]["timeScale"] == 0)
i = key_click(i, "P", "Resume")
check("P again: the time scale is not back to 1", len(states) > 2 and states[2]["timeScale"] == 1)
if problems:
    print("\n".join(problems))
    sys.exit(1)
print("Enter, H, V and P work their buttons")
PY
