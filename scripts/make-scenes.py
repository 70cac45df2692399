#!/usr/bin/env python3
"""Writes the scene files in scenes/ and the build list.

The scenes are data; this script is how we keep seven of them, and ten levels in one of them,
consistent: one place says where a level's things stand and how the HUD is wired. Run it after
changing a level and commit what it writes: `python3 scripts/make-scenes.py`. With `--out DIR` it
writes them there instead (the test suite checks that they are the ones in scenes/).
"""
import json
import math
import os
import sys

from texts import LANGUAGES, TEXTS

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(os.path.dirname(HERE), "scenes")


# ---- Building blocks ---------------------------------------------------------------------------

def obj(name, pos=None, rot=None, scale=None, tag=None, active=None, comps=(), children=()):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = [round(float(v), 4) for v in pos]
    if rot is not None:
        o["rotation"] = [round(float(v), 4) for v in rot]
    if scale is not None:
        o["scale"] = [round(float(v), 4) for v in scale]
    if comps:
        o["components"] = list(comps)
    if children:
        o["children"] = list(children)
    return o


def comp(type_, **fields):
    c = {"type": type_}
    c.update(fields)
    return c


def bind(path, call, arg=None):
    b = {"object": path, "call": call}
    if arg is not None:
        b["arg"] = arg
    return b


def mesh(mesh_name, material="default", shadow=False, static=False):
    return comp("MeshRenderer", mesh=mesh_name, material=material, castShadow=shadow, isStatic=static)


def box(size, center=(0, 0, 0), trigger=False):
    return comp("BoxCollider", size=list(size), center=list(center), isTrigger=trigger)


# UI: positions and sizes in canvas units of a 1280x720 reference. Text sizes come from one scale;
# the smallest is over 3 % of the screen's height on every screen shape the game is laid out for.
TYPE = {"small": 24, "body": 30, "label": 36, "heading": 48, "title": 56, "display": 72}

# UI: positions and sizes in canvas units of a 1280x720 reference.
ANCHORS = {
    "center": ([0.5, 0.5], [0.5, 0.5]), "top": ([0.5, 1], [0.5, 1]), "bottom": ([0.5, 0], [0.5, 0]),
    "left": ([0, 0.5], [0, 0.5]), "right": ([1, 0.5], [1, 0.5]), "topleft": ([0, 1], [0, 1]),
    "topright": ([1, 1], [1, 1]), "bottomleft": ([0, 0], [0, 0]), "bottomright": ([1, 0], [1, 0]),
    "stretch": ([0, 0], [1, 1]),
}


def rect(anchor="center", pos=(0, 0), size=(100, 100), pivot=None, whole_screen=False):
    """A rectangle laid out inside the screen's safe area; `whole_screen` reaches under its unsafe
    strips too (a layer over the whole screen: what it holds keeps to the safe area)."""
    lo, hi = ANCHORS[anchor]
    r = comp("RectTransform", anchorMin=lo, anchorMax=hi, pivot=pivot or [0.5, 0.5],
             anchoredPosition=list(pos), sizeDelta=list(size))
    if whole_screen:
        r["ignoreSafeArea"] = True
    return r


def image(name, anchor="center", pos=(0, 0), size=(100, 100), sprite="", color=(1, 1, 1, 1), active=None,
          enabled=True, raycast=True, extra=(), children=(), tag=None, fill=None, whole_screen=False,
          pressed=None):
    img = comp("Image", sprite=sprite, color=list(color), raycastTarget=raycast)
    if pressed:
        img["pressedSprite"] = pressed  # what a held button shows
    if not enabled:
        img["enabled"] = False
    if fill is not None:
        img["fillMethod"] = "horizontal"
        img["fillAmount"] = fill
    return obj(name, active=active, tag=tag, comps=[rect(anchor, pos, size, whole_screen=whole_screen), img, *extra],
               children=children)


def layer(name, color, **fields):
    """A plain layer over the whole screen, to its very edges (a backdrop, a dimmer, a fade)."""
    return image(name, "stretch", (0, 0), (0, 0), "white", color, whole_screen=True, **fields)


def words(value, **fields):
    """A Text component showing `value`: a key of the text table (scripts/texts.py), shown in the
    player's language, or a text with no letters in it (a count, a clock, an arrow)."""
    if value in TEXTS:
        return comp("Text", key=value, **fields)
    if any(ch.isalpha() for ch in value):
        raise SystemExit(f"make-scenes: the text '{value}' is not a key of the text table (scripts/texts.py)")
    return comp("Text", text=value, **fields)


def text(name, value, anchor="center", pos=(0, 0), size=(400, 60), font=32, color=(1, 1, 1, 1), align="center",
         active=None):
    return obj(name, active=active, comps=[rect(anchor, pos, size),
                                           words(value, fontSize=font, color=list(color), alignment=align)])


def button(name, label=None, anchor="center", pos=(0, 0), size=(220, 70), click=(), press=(), release=(),
           sprite="button", color=(0.2, 0.55, 0.25, 1), active=None, interactable=True, extra=(), children=(),
           enabled=True, font=28, pressed=None, latches=False):
    """`latches`: a held button that, with the settings' held buttons toggled, a press switches on
    and the next one off."""
    kids = list(children)
    if label:
        kids.append(text(name + " Label", label, "stretch", (0, 0), (0, 0), font=font))
    held = comp("Button", interactable=interactable, onClick=list(click), onPress=list(press), onRelease=list(release))
    if latches:
        held["latches"] = True
    return image(name, anchor, pos, size, sprite, color, active=active, enabled=enabled, pressed=pressed,
                 extra=[held, *extra],
                 children=kids)


# The cards that menus and settings groups sit on (the "card" sprite carries its own colours).
CARD_COLOUR = (1, 1, 1, 1)


def card(name, pos, size, children, color=CARD_COLOUR):
    """A card at `pos` (from the screen's centre) holding `children`, whose centre-anchored places
    are given from the screen's centre too, as they were without it."""
    for child in children:
        r = child["components"][0]
        if r["type"] == "RectTransform" and r["anchorMin"] == [0.5, 0.5] and r["anchorMax"] == [0.5, 0.5]:
            x, y = r["anchoredPosition"]
            r["anchoredPosition"] = [x - pos[0], y - pos[1]]
    return image(name, "center", pos, size, "card", color, raycast=False, children=children)


def canvas(name="Canvas", children=(), sort=0, extra=()):
    return obj(name, comps=[comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5, sortOrder=sort),
                            *extra], children=children)


def camera(name="Main Camera", pos=(0, 5, -10), rot=(15, 0, 0), comps=(), children=(), tag="MainCamera"):
    return obj(name, pos, rot, tag=tag, comps=[comp("Camera", fieldOfView=60, near=0.3, far=900, main=True), *comps],
               children=children)


AUDIO = comp("AudioScript")
ADS = obj("AdManager", comps=[comp("AdManager")])


def on_type_scale(o):
    """Every text of a scene in one of the type scale's sizes: a size asked for between two steps
    takes the nearer, and none is smaller than the scale's smallest (3 % of a phone's height)."""
    steps = sorted(TYPE.values())
    for c in o.get("components", []):
        if c["type"] == "Text":
            c["fontSize"] = min(steps, key=lambda s: (abs(s - c["fontSize"]), -s))
    for child in o.get("children", []):
        on_type_scale(child)


def scene_text(value, indent=0, lead=0):
    """JSON with every list or object that fits in a line of 100 (after `lead` characters of its
    key) on one line, and the rest one entry a line: easy to read and to diff, and a third of the
    bytes of one value a line."""
    flat = json.dumps(value)
    if not isinstance(value, (list, dict)) or not value or indent + lead + len(flat) <= 100:
        return flat
    pad = " " * (indent + 1)
    if isinstance(value, dict):
        items = [f"{pad}{json.dumps(k)}: {scene_text(v, indent + 1, len(json.dumps(k)) + 2)}" for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + scene_text(v, indent + 1) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def write(file_name, objects, prefabs=None):
    for o in objects:
        on_type_scale(o)
    scene = {"objects": objects}
    if prefabs:
        scene["prefabs"] = prefabs
    with open(os.path.join(OUT, file_name), "w") as f:
        f.write(scene_text(scene) + "\n")


def ground(size=3000, name="Ground", land_mesh="land_farm"):
    # A flat height field: rays against it stay exact however far from its centre they land. What
    # shows is the land: flat where the levels are, rising into hills and tree lines beyond.
    centre = (size / 2 - 200, 0, size / 2 - 400)
    return obj(name, centre, comps=[comp("HeightFieldCollider", cells=2, size=size)],
               children=[land(land_mesh, centre)])


def land(land_mesh, parent=(0, 0, 0)):
    """The land mesh is laid out in world metres: placed at the world's origin, unscaled."""
    return obj("Land", [-v for v in parent], comps=[mesh(land_mesh, "grass", static=True)])


def static_thing(name, pos, model, rot_y=0, scale=None, material="default", shadow=True):
    return obj(name, pos, (0, rot_y, 0) if rot_y else None, scale=scale,
               comps=[mesh(model, material, shadow, static=True)])


def fence_run(name, start, end, step=3.0, solid=False):
    """Fence sections from `start` to `end` on the ground, each `step` long; a `solid` run stops
    what runs into it with one box along its whole length (one static body, not one a section)."""
    (x0, _, z0), (x1, _, z1) = start, end
    length = math.hypot(x1 - x0, z1 - z0)
    n = max(1, int(round(length / step)))
    yaw = math.degrees(math.atan2(-(z1 - z0), x1 - x0))
    kids = [static_thing(f"{name} {i}", (x0 + (x1 - x0) * (i + 0.5) / n, 0, z0 + (z1 - z0) * (i + 0.5) / n), "fence",
                         yaw, (length / n, 1, 1), shadow=False) for i in range(n)]
    if solid:
        kids.append(obj(f"{name} Collider", ((x0 + x1) / 2, 0, (z0 + z1) / 2), (0, yaw, 0),
                        comps=[box((length, 1.2, 0.3), (0, 0.6, 0))]))
    return obj(name, children=kids)


SHOW_WHEELS = {
    "tractor": [((-0.8, 0.8, -0.75), "tractor_wheel_rear", 1), ((0.8, 0.8, -0.75), "tractor_wheel_rear", 1),
                ((-0.72, 0.5, 1.3), "tractor_wheel_front", 1), ((0.72, 0.5, 1.3), "tractor_wheel_front", 1)],
    "harvester": [((-1.32, 0.5, -2.3), "harvester_wheel", 0.625), ((1.32, 0.5, -2.3), "harvester_wheel", 0.625),
                  ((-1.45, 0.8, 1.1), "harvester_wheel", 1), ((1.45, 0.8, 1.1), "harvester_wheel", 1)],
}


# The other parts of a vehicle on show: (name, place, mesh, material).
SHOW_PARTS = {
    "tractor": [("Cab Glass", (0, 0, 0), "tractor_glass", "glass")],
    "harvester": [("Reel", (0, 1.55, 3.95), "harvester_reel", "default"),
                  ("Cab Glass", (0, 0, 0), "harvester_glass", "glass")],
}


def show_vehicle(name, model, pos, yaw, active=None):
    """A vehicle to look at (menus, garage): its body, wheels and parts, no physics."""
    wheels = [obj(f"{name} Wheel {i}", hub, scale=(k, k, k) if k != 1 else None, comps=[mesh(m)])
              for i, (hub, m, k) in enumerate(SHOW_WHEELS.get(model, []))]
    parts = [obj(f"{name} {part}", at, comps=[mesh(m, material)]) for part, at, m, material in SHOW_PARTS.get(model, [])]
    paint = [comp("Paintwork", vehicle=model)] if model in PAINTED else []
    return obj(name, pos, (0, yaw, 0), active=active, comps=[mesh(model, "default", True), *paint],
               children=wheels + parts)


# The vehicles whose body the garage paints (the schemes are the game's; their meshes the content's).
PAINTED = ("tractor", "harvester")


STAGES = ["patch_stubble", "patch_ploughed", "patch_green", "patch_wheat"]


# ---- Each level's own surroundings ------------------------------------------------------------
# What the player sees from the chase and on-foot cameras: hedgerows and trees along the play
# area's edges, a farmyard ahead or beside the route, the neighbours' fields beyond the hedges and
# earth tracks joining them. Everything stands outside the ground the level is played on (its
# `keep` boxes), so every level plays as before; the flat pieces (tracks, worn grass) lie on it.
# The buildings, hedges, fences and trees have plain static colliders: driving into one is a crash
# like any other, and a walker stops at it. A few meshes are used many times over, and each
# level's dressing is shown only while that level is played.

# Per level, in metres from the level's origin: the play area's boxes (x0, x1, z0, z1) nothing may
# stand in, the hedges' x on the left and right, the farmyard's centre and turn (0: its front
# towards -z, 90: towards -x, 270: towards +x), and where the track up the route from behind the
# start ends (level 10's leads the walk and the ride to the village; level 1 has its road instead).
DRESSING = {
    1: dict(keep=[(-9, 17, -14, 96)], hedges=(-26, 30), yard=(46, 96, 90), track=None),
    2: dict(keep=[(-48, 27, -22, 132)], hedges=(-56, 32), yard=(44, 166, 0), track=76),
    3: dict(keep=[(-8, 17, -10, 170)], hedges=(-24, 30), yard=(52, 60, 90), track=78),
    4: dict(keep=[(-32, 32, -20, 130)], hedges=(-38, 38), yard=(-40, 166, 0), track=72),
    5: dict(keep=[(-32, 32, -20, 130)], hedges=(-38, 38), yard=(44, 166, 0), track=72),
    6: dict(keep=[(-32, 32, -20, 130), (48, 72, -160, 320)], hedges=(-38, 80), yard=(-70, 70, 270), track=76),
    7: dict(keep=[(-48, 9, -8, 128)], hedges=(-56, 24), yard=(52, 70, 90), track=16),
    8: dict(keep=[(-12, 12, -10, 122)], hedges=(-24, 26), yard=(-38, 158, 0), track=104),
    9: dict(keep=[(-22, 27, -10, 192)], hedges=(-30, 34), yard=(58, 96, 90), track=56),
    10: dict(keep=[(-18, 44, -14, 134)], hedges=(-26, 52), yard=(-60, 60, 270), track=110),
}

HEDGE_Z = (-40, 205)  # the hedgerows' run along z
WORLD_EDGE_Z = (-150, 310)  # where the flat land ends and the hills begin, along z


def road(name, level, x, z0, z1):
    """The 8 m road from z0 to z1 at x, on its verges (gravel shoulders and worn grass, blended into
    the meadow): flat, with no collider."""
    length, mid = z1 - z0, (z0 + z1) / 2
    return [obj(name, at(level, x, mid), scale=(8, 1, length), comps=[mesh("road", "road", static=True)]),
            static_thing(f"{name} Verges", at(level, x, mid, 0.004), "road_verge", 0, (1, 1, length),
                         material="road", shadow=False)]


def clear_of(level, x, z, r):
    """Whether a thing of radius `r` at (x, z) stands outside the level's play area."""
    return all(x + r < x0 or x - r > x1 or z + r < z0 or z - r > z1 for x0, x1, z0, z1 in DRESSING[level]["keep"])


def blocker(name, pos, model, size, rot_y=0, scale=None, material="default", shadow=True, centre_y=None):
    """Scenery that stops what runs into it: the mesh and a static box of `size` (model units)."""
    o = static_thing(name, pos, model, rot_y, scale, material, shadow)
    o["components"].append(box(size, (0, size[1] / 2 if centre_y is None else centre_y, 0)))
    return o


def tree_at(name, pos, rnd, kind=None):
    kind = kind or ("tree" if rnd.random() < 0.65 else "poplar")
    k = (1.5 if kind == "tree" else 1.25) * (0.85 + 0.35 * rnd.random())
    return blocker(name, pos, kind, (0.7, 4, 0.7), rnd.uniform(0, 360), (k, k, k))


def farmyard_local():
    """The farmyard as laid out around its centre, its front (the gravel apron) towards -z:
    (name, x, z, model, yaw, scale, collider size or None, material, shadow)."""
    b = 1.3  # buildings a little over life size beside the drawn-large vehicles
    return [
        ("Yard", 0, 2, "yard", 0, (46, 1, 30), None, "road", False),
        ("Barn", -10, 12, "barn", 180, (b, b, b), (10, 8, 14), "default", True),
        ("Machine Shed", 12, 14, "machine_shed", 180, (b, b, b), (12.4, 6, 8), "default", True),
        ("Silo", -25, 18, "silo", 0, (b, b, b), (5.4, 13, 5.4), "default", True),
        ("Silo 2", -25, 8, "silo", 0, (1.1, 0.85, 1.1), (5.4, 13, 5.4), "default", True),
        ("Farmhouse", 30, 8, "house", 200, (1.7, 1.7, 1.7), (5, 4.5, 4), "default", True),
        ("Lawn", 30, 2, "mown", 0, (16, 1, 18), None, "grass", False),
        ("Lean-to", 14, -6, "shed", 0, (b, b, b), (8.6, 4, 5), "default", True),
        ("Bale 1", -2, -8, "hay_bale", 0, None, (1.2, 1.5, 1.5), "default", True),
        ("Bale 2", -0.6, -8, "hay_bale", 0, None, (1.2, 1.5, 1.5), "default", True),
        ("Bale 3", -1.3, -8, "hay_bale", 0, None, None, "default", True),
        ("Bale 4", 2.5, -9.5, "hay_bale", 75, None, (1.2, 1.5, 1.5), "default", True),
        ("Paddock", -32, -10, "mown", 90, (22, 1, 26), None, "grass", False),
        ("Trough", -30, -12, "trough", 20, None, (2.4, 0.9, 0.9), "default", True),
    ]


def farmyard_near(level):
    cx, cz, yaw = DRESSING[level]["yard"]
    kids = []
    for name, x, z, model, rot, scale, size, material, shadow in farmyard_local():
        if size:
            kids.append(blocker(name, (x, 0, z), model, size, rot, scale, material, shadow))
        else:
            kids.append(static_thing(name, (x, 0.006, z), model, rot, scale, material, shadow))
    # The bale on top of the first two.
    kids[[k["name"] for k in kids].index("Bale 3")]["position"][1] = 1.25
    # The paddock's fence: three sides around the mown grass, a gate in the front.
    kids += [fence_run("Paddock Fence West", (-45, 0, -23), (-45, 0, 3), solid=True),
             fence_run("Paddock Fence North", (-45, 0, 3), (-19, 0, 3), solid=True),
             fence_run("Paddock Fence East", (-19, 0, 3), (-19, 0, -23), solid=True),
             fence_run("Paddock Fence South", (-45, 0, -23), (-36, 0, -23), solid=True),
             fence_run("Paddock Fence South 2", (-28, 0, -23), (-19, 0, -23), solid=True),
             blocker("Paddock Gate", (-32, 0, -23), "gate", (4.3, 1.5, 0.3)),
             fence_run("Yard Fence Back", (-20, 0, 26), (40, 0, 26), solid=True)]
    return obj("Farmyard", at(level, cx, cz), (0, yaw, 0), children=kids)


def yard_footprint(level, pad=6):
    cx, cz, yaw = DRESSING[level]["yard"]
    half_x, half_z = (50, 28) if yaw % 180 == 0 else (28, 50)
    return (cx - half_x - pad, cx + half_x + pad, cz - half_z - pad, cz + half_z + pad)


def hedgerows(level, rnd):
    """Both hedgerows: bushes one after another along z with a field gate in each, a tree now and
    then among them; none inside the play area or the farmyard. Each unbroken run of bushes stops
    what runs into it with one box (one static body a run, not one a bush)."""
    kids = []
    yard = yard_footprint(level, 2)
    for side, x in zip(("Left", "Right"), DRESSING[level]["hedges"]):
        gate_z = rnd.choice((30, 50, 120, 150))
        z = HEDGE_Z[0]
        k = 0
        run = []  # the bushes' z of the run being laid

        def close_run():
            if run:
                z0, z1 = run[0] - 2.1, run[-1] + 2.1
                kids.append(obj(f"{side} Hedge Run {len(kids)}", at(level, x, (z0 + z1) / 2),
                                comps=[box((1.6, 1.8, z1 - z0), (0, 0.9, 0))]))
                run.clear()

        while z < HEDGE_Z[1]:
            inside_yard = yard[0] < x < yard[1] and yard[2] < z < yard[3]
            if any(x0 < x < x1 and abs(z - z0) < 5 for x0, z0, x1, _ in lanes(level) if z0 == _):
                close_run()
                z += 4
                continue
            if abs(z - gate_z) < 4:
                close_run()
                if clear_of(level, x, z, 3) and not inside_yard:
                    kids.append(blocker(f"{side} Gate", at(level, x, gate_z), "gate", (4.3, 1.5, 0.3), 90))
                z += 6
                continue
            if clear_of(level, x, z, 3) and not inside_yard:
                length = 0.9 + 0.25 * rnd.random()
                kids.append(static_thing(f"{side} Hedge {k}", at(level, x + rnd.uniform(-0.3, 0.3), z), "hedge_bush",
                                         90 + rnd.uniform(-4, 4), (length, 0.8 + 0.5 * rnd.random(), 1)))
                run.append(z)
                if rnd.random() < 0.28:
                    kids.append(tree_at(f"{side} Hedge Tree {k}", at(level, x + rnd.uniform(-1, 1), z + 2), rnd))
            else:
                close_run()
            k += 1
            z += 4
        close_run()
    return kids


def neighbours_near(level, rnd):
    """The neighbours' fields just beyond the hedges, at every stage, one after another along z."""
    kids = []
    yard = yard_footprint(level)
    left, right = DRESSING[level]["hedges"]
    for side, x0, x1 in (("Left", left - 70, left - 4), ("Right", right + 4, right + 70)):
        z = HEDGE_Z[0]
        k = rnd.randrange(4)
        while z < HEDGE_Z[1]:
            length = rnd.choice((50, 60, 70))
            cx, cz = (x0 + x1) / 2, z + length / 2
            overlaps_yard = not (x1 < yard[0] or x0 > yard[1] or z + length < yard[2] or z > yard[3])
            blocked = any(not (x1 < kx0 or x0 > kx1 or z + length < kz0 or z > kz1)
                          for kx0, kx1, kz0, kz1 in DRESSING[level]["keep"])
            if not overlaps_yard and not blocked:
                stage = STAGES[k % 4]
                pos = at(level, cx, cz, 0.015)
                kids.append(static_thing(f"{side} Field {k}", pos, stage, scale=(x1 - x0, 1, length - 3),
                                         material="farmland", shadow=False))
                if stage in ("patch_green", "patch_wheat"):
                    crop = "crop_green" if stage == "patch_green" else "crop_wheat"
                    kids.append(static_thing(f"{side} Crop {k}", pos, crop, material="farmland",
                                             scale=(x1 - x0 - 4, 0.9 if stage == "patch_wheat" else 0.5, length - 7),
                                             shadow=False))
                elif stage == "patch_stubble" and rnd.random() < 0.8:  # bales left on the stubble
                    for b in range(5):
                        bx, bz = cx + rnd.uniform(-0.35, 0.35) * (x1 - x0), cz + rnd.uniform(-0.4, 0.4) * length
                        kids.append(static_thing(f"{side} Field Bale {k}.{b}", at(level, bx, bz), "hay_bale",
                                                 rnd.uniform(0, 180)))
            k += 1
            z += length
    return kids


def clumps(level, rnd):
    """Tree clumps in the corners and beyond the far end of the play area."""
    left, right = DRESSING[level]["hedges"]
    spots = [(left - 8, -30), (right + 8, -35), (left * 0.5, 215), (right * 0.6, 225), (left - 20, 110),
             (right + 22, 185)]
    kids = []
    yard = yard_footprint(level, 2)
    for c, (x, z) in enumerate(spots):
        for t in range(rnd.randrange(3, 6)):
            tx, tz = x + rnd.uniform(-9, 9), z + rnd.uniform(-9, 9)
            in_yard = yard[0] < tx < yard[1] and yard[2] < tz < yard[3]
            if clear_of(level, tx, tz, 3) and not in_yard:
                kids.append(tree_at(f"Clump {c} Tree {t}", at(level, tx, tz), rnd))
    return kids


def lanes(level):
    """The lane from the route to the farmyard's apron, as (x0, z0, x1, z1) runs along x or z (x0
    <= x1): a yard ahead, off to one side so that the HUD's bar at the top does not hide it, is
    reached up the middle past the field and across in front of its paddock; one beside the route
    straight across."""
    cx, cz, yaw = DRESSING[level]["yard"]
    if yaw == 0:
        return [(0, 114, 0, cz - 27), (min(0, cx), cz - 27, max(0, cx), cz - 27), (cx, cz - 27, cx, cz - 12)]
    front = cx - 13 if yaw == 90 else cx + 13
    return [(min(0, front), cz, max(0, front), cz)]


def tracks(level, rnd):
    """The earth track up the route from the start, and a lane to the farmyard; worn grass around."""
    d = DRESSING[level]
    kids = []
    # Flat on the ground, under the wheel marks: the track mesh's own height is 0.012.
    lift = -0.006
    if d["track"] is not None:  # from the world's edge behind the start
        start, end = WORLD_EDGE_Z[0], d["track"]
        kids.append(static_thing("Route Track", at(level, 0, (start + end) / 2, lift), "track", 0,
                                 (6, 1, end - start), material="road", shadow=False))
    for k, (x0, z0, x1, z1) in enumerate(lanes(level)):
        along_z = x0 == x1
        kids.append(static_thing(f"Yard Lane {k}", at(level, (x0 + x1) / 2, (z0 + z1) / 2, lift), "track",
                                 0 if along_z else 90, (5, 1, abs(z1 - z0) if along_z else abs(x1 - x0)),
                                 material="road", shadow=False))
    # Worn grass on a grid of 30 m cells between the hedges, one patch inside each cell (patches lie
    # in one plane, and where two overlapped they would flicker).
    left, right = d["hedges"]
    cols = max(1, int((right - left - 8) // 30))
    cell_x = (right - left - 8) / cols
    for row in range(7):
        for col in range(cols):
            if rnd.random() < 0.25:
                continue
            size = rnd.uniform(14, 26)
            x = left + 4 + (col + 0.5) * cell_x + rnd.uniform(-1, 1) * (cell_x - size) / 2
            z = -25 + (row + 0.5) * 30 + rnd.uniform(-1, 1) * (30 - size) / 2
            kids.append(static_thing(f"Worn Grass {row}.{col}", at(level, x, z, 0.003), "grass_patches",
                                     rnd.choice((0, 180)), (size, 1, size), material="grass", shadow=False))
    return kids


def far_country(level, rnd):
    """Past the far end of the play, between the last tree clumps and the hills: a row of the
    neighbours' fields at their stages across the whole width of the level's land, and a distant
    farmstead among them (barn, silos, house), so the view ahead ends in farmland, not bare ground."""
    kids = []
    z0, z1 = 238, 290
    farm_x = rnd.choice((-70, -40, 40, 70))
    x = -125
    k = rnd.randrange(4)
    while x < 125:
        width = rnd.choice((40, 50, 60))
        x0, x1 = x, min(125, x + width)
        x += width
        if x0 - 8 < farm_x < x1 + 8:
            continue  # the farmstead's plot
        if any(not (x1 < kx0 or x0 > kx1 or z1 < kz0 or z0 > kz1) for kx0, kx1, kz0, kz1 in DRESSING[level]["keep"]):
            continue
        stage = STAGES[k % 4]
        k += 1
        pos = at(level, (x0 + x1) / 2, (z0 + z1) / 2, 0.015)
        kids.append(static_thing(f"Far Field {k}", pos, stage, scale=(x1 - x0 - 3, 1, z1 - z0),
                                 material="farmland", shadow=False))
        if stage == "patch_wheat":
            kids.append(static_thing(f"Far Crop {k}", pos, "crop_wheat", material="farmland",
                                     scale=(x1 - x0 - 7, 0.9, z1 - z0 - 4), shadow=False))
    b = 1.3
    yaw = rnd.choice((0, 20, 160, 200))
    farm = [blocker("Barn", (0, 0, 0), "barn", (10, 8, 14), 90, (b, b, b)),
            blocker("Silo", (-4, 0, 14), "silo", (5.4, 13, 5.4), 0, (b, b, b)),
            blocker("House", (16, 0, -4), "house", (5, 4.5, 4), 180, (1.7, 1.7, 1.7))]
    kids.append(obj("Far Farmstead", at(level, farm_x, (z0 + z1) / 2), (0, yaw, 0), children=farm))
    return kids


def level_dressing(level):
    import random
    rnd = random.Random(level * 7919)
    return obj("Surroundings", children=[farmyard_near(level), *hedgerows(level, rnd), *neighbours_near(level, rnd),
                                         *clumps(level, rnd), *tracks(level, rnd), *far_country(level, rnd)])


def sky_backdrop():
    return [obj("Sun", (0, 50, 0), (50, 30, 0))]


# ---- Menus --------------------------------------------------------------------------------------

def world_sound(name, pos, clip, volume, loop=True, spatial=True, calls=None, near=4, far=90):
    """A sound of the world at a place: a looping source (birds, wind), or with `calls` (min, max
    seconds) a one-shot heard now and then (a dog, a cow)."""
    comps = [comp("AudioSource", clip=clip, loop=loop and not calls, playOnAwake=not calls, volume=volume,
                  spatial=spatial, minDistance=near, maxDistance=far)]
    if calls:
        comps.append(comp("CallSound", minGap=calls[0], maxGap=calls[1]))
    return obj(name, pos, comps=comps)


def ambience(place):
    """Wind over the open land, birds in the trees either side, and the farmyard's animals; `place`
    maps (x, z, height) to a world position."""
    return obj("Ambience", children=[
        world_sound("Wind", place(0, 0, 0), "wind", 0.35, spatial=False),
        world_sound("Birds Left", place(-35, 30, 6), "birds", 0.4, near=10, far=110),
        world_sound("Birds Right", place(40, 70, 6), "birds", 0.3, near=10, far=110),
        world_sound("Farm Dog", place(-14, -6, 0), "dog_bark", 0.45, calls=(7, 16), near=6, far=120),
        world_sound("Cattle", place(-24, 10, 0), "cow_moo", 0.5, calls=(9, 20), near=8, far=140),
    ])


def menu_backdrop():
    """A small farm seen from the menu camera, with its sounds."""
    return [
        ambience(lambda x, z, y: (x * 0.5, y, z * 0.5 + 30)),
        obj("Ground", (0, 0, 40), comps=[comp("HeightFieldCollider", cells=2, size=400)],
            children=[land("land_small", (0, 0, 40))]),
        obj("Barn", (-12, 0, 30), (0, 20, 0), comps=[mesh("house", "default", True, True)]),
        windmill((16, 0, 40)),
        show_vehicle("Tractor Show", "tractor", (0, 0, 12), 150),
        obj("Tree A", (-20, 0, 40), comps=[mesh("tree", "default", True, True)]),
        obj("Tree B", (24, 0, 48), comps=[mesh("tree", "default", True, True)]),
        static_thing("Red Barn", (-30, 0, 58), "barn", 35),
        static_thing("Silo", (-42, 0, 70), "silo"),
        static_thing("Shed", (34, 0, 66), "shed", -25),
        static_thing("Lane", (0, 0, 30), "track", 0, (4, 1, 90), material="road", shadow=False),
        fence_run("Fence", (-8, 0, 18), (-40, 0, 30)),
        fence_run("Fence Right", (8, 0, 20), (40, 0, 34)),
        static_thing("Field Wheat", (-45, 0, 100), "patch_wheat", 0, (60, 1, 50), material="farmland", shadow=False),
        static_thing("Crop Wheat", (-45, 0, 100), "crop_wheat", 0, (56, 1, 46), shadow=False),
        static_thing("Field Ploughed", (20, 0, 105), "patch_ploughed", 0, (60, 1, 50), material="farmland",
                     shadow=False),
        static_thing("Field Green", (70, 0, 70), "patch_green", 0, (40, 1, 60), material="farmland", shadow=False),
        static_thing("Hedge", (-10, 0, 135), "hedge", 0, (160, 1, 1)),
        *[static_thing(f"Hedge Tree {k}", (-80 + k * 22, 0, 137), "tree", k * 71, (1.4, 1.4, 1.4)) for k in range(8)],
    ]


def windmill(pos):
    """The sails' rotator turns about its own y axis: the hub's y lies along the shaft, and the sails
    under it are turned back so that they stand across the shaft."""
    return obj("Windmill", pos, (0, 180, 0), comps=[mesh("windmill_tower", "default", True, True)],
               children=[obj("Blades", (0, 6.3, 1.35), (90, 0, 0), comps=[comp("Rotatedanda")],
                             children=[obj("Sails", rot=(-90, 0, 0), comps=[mesh("windmill_blades")])])])


def startup_scene():
    write("startup.json", [
        camera(pos=(0, 3, -4), rot=(8, 0, 0)),
        obj("Loader", comps=[comp("LoadingScene")]),
        canvas(children=[
            layer("Backdrop", (0.36, 0.62, 0.3, 1), raycast=False),
            image("Logo", "center", (0, 60), (420, 210), "logo", raycast=False),
            text("Title", "game.title", "center", (0, -90), (600, 90), 72),
            text("Hint", "startup.tagline", "center", (0, -160), (600, 50), 30),
        ]),
    ])


def main_menu_scene():
    menu = "/Menu"
    write("mainmenu.json", [
        camera(pos=(0, 4, -6), rot=(8, 0, 0), comps=[AUDIO, comp("AudioListener")]),
        ADS,
        *menu_backdrop(),
        obj("Menu", comps=[comp("MainMenu", PlayNextScene="LevelSelection", LoadingImg="/Canvas/Loading",
                                SavingNotice="/Canvas/Saving Notice"),
                           comp("SceneLink")]),
        canvas(children=[
            text("Title", "game.title", "top", (0, -170), (700, 110), 84, (1, 0.95, 0.7, 1)),
            button("Play", "menu.play", "center", (0, 40), (300, 90), click=[bind(menu, "MainMenu.PlayButton", "LevelSelection")],
                   font=40),
            button("Garage", "menu.garage", "center", (-250, -70), (230, 70), color=(0.25, 0.45, 0.7, 1),
                   click=[bind(menu, "SceneLink.Open", "VehicleSelection")]),
            button("QuickPlay", "menu.quickPlay", "center", (0, -70), (230, 70), color=(0.25, 0.45, 0.7, 1),
                   click=[bind(menu, "SceneLink.Open", "Loading")]),
            # The settings, as in a level, and the controls and keys beyond them.
            button("Settings", "settings.title", "center", (250, -70), (230, 70), color=(0.25, 0.45, 0.7, 1),
                   click=[bind("/Canvas/Settings", "PanelLink.Go")],
                   extra=[comp("PanelLink", open="/Panels/settingsScreen"), shortcut("Settings")]),
            button("Privacy", "menu.privacy", "bottomleft", (110, 50), (180, 56), color=(0.3, 0.3, 0.3, 0.9),
                   click=[bind(menu, "MainMenu.Privacy")], font=22),
            button("Facebook", "menu.follow", "bottomleft", (300, 50), (180, 56), color=(0.3, 0.3, 0.3, 0.9),
                   click=[bind(menu, "MainMenu.facebook")], font=22),
            button("RateUs", "menu.rate", "bottomright", (-300, 50), (180, 56), color=(0.3, 0.3, 0.3, 0.9),
                   click=[bind(menu, "MainMenu.RateUsButton")], font=22),
            button("MoreApps", "menu.moreGames", "bottomright", (-110, 50), (180, 56), color=(0.3, 0.3, 0.3, 0.9),
                   click=[bind(menu, "MainMenu.MoreApps")], font=22),
            # Shown by the menu only while progress is not being kept, between the buttons and the row below.
            obj("Saving Notice", active=False, comps=[
                rect("center", (0, -190), (1100, 48)),
                comp("Image", sprite="white", color=[0.1, 0.1, 0.1, 0.75], raycastTarget=False),
                comp("Text", text="", fontSize=TYPE["small"], color=[1, 0.85, 0.4, 1], alignment="center")]),
            loading_image(),
        ]),
        menu_panels(),
    ])


def menu_panels():
    """The main menu's settings, controls and keys, on a canvas over the menu's: while one is up the
    menu's canvas is off (ModalPanels)."""
    names = ["settingsScreen", "controlsScreen", "keysScreen"]
    return canvas("Panels", sort=2, extra=[comp("ModalPanels", panels=[f"/Panels/{n}" for n in names], covered="/Canvas")],
                  children=[settings_panel(level=False), controls_panel(), keys_panel()])


def loading_image(name="Loading"):
    # Opaque: while it shows, the screen it covers is gone.
    return layer(name, (0.1, 0.1, 0.1, 1), active=False,
                 children=[text("Loading Label", "loading", "center", (0, 0), (500, 80), 48)])


def level_selection_scene():
    ls = "/Levels"
    buttons = []
    for n in range(1, 11):
        col, row = (n - 1) % 5, (n - 1) // 5
        # The level's best stars under its number: filled for each star won, outlines for the rest.
        stars = obj(f"Stars {n}", comps=[rect("bottom", (0, 24), (120, 34))], children=[
            image(f"Best Star {n}.{k}", "center", (x, 0), (32, 32), "star_empty", (1, 0.85, 0.2, 1), raycast=False)
            for k, x in enumerate((-38, 0, 38), start=1)])
        buttons.append(button(f"Level {n}", str(n), "center", (-360 + col * 180, 85 - row * 170), (140, 140),
                              click=[bind(ls, "LevelSelection.LevelNumber", n), bind(ls, "LevelSelection.NextScene")],
                              font=54, extra=[comp("Animation", enabled=False, clips=["Pulse"], defaultClip="Pulse")],
                              children=[image(f"Lock {n}", "center", (0, 0), (80, 80), "lock", (1, 1, 1, 0.9),
                                              raycast=False), stars]))
        # The number sits above the stars.
        label = buttons[-1]["children"][-1]
        label["components"][0]["anchoredPosition"] = [0, 14]
    # The lock is child 0 of each level button (button() puts the label after the given children).
    write("levelselection.json", [
        camera(pos=(0, 4, -6), rot=(8, 0, 0), comps=[AUDIO, comp("AudioListener")]),
        ADS,
        *menu_backdrop(),
        obj("Levels", comps=[comp("LevelSelection", Fadingbg="/Canvas/Shade", PreviousSeneName="MainMenu",
                                  LoadingImg="/Canvas/Loading",
                                  Levels=[f"/Canvas/Grid/Level {n}" for n in range(1, 11)],
                                  TileStars=[f"/Canvas/Grid/Level {n}/Stars {n}" for n in range(1, 11)],
                                  CampaignText="/Canvas/Campaign")]),
        canvas(children=[
            layer("Shade", (0, 0, 0, 0.35), raycast=False),
            text("Title", "levels.title", "top", (0, -155), (700, 70), 56),
            image("Grid", "center", (0, -38), (920, 330), "card", CARD_COLOUR, raycast=False, children=buttons),
            text("Campaign", "levels.campaign", "center", (0, -235), (800, 50), TYPE["body"], (1, 0.92, 0.6, 1)),
            button("Back", "common.back", "bottomleft", (120, 60), (180, 64), color=(0.5, 0.3, 0.2, 1),
                   click=[bind(ls, "LevelSelection.BackButton", "MainMenu")], extra=[shortcut("MenuBack")]),
            loading_image(),
        ]),
    ])


def vehicle_selection_scene():
    sel = "/Garage Camera"
    # The camera's two viewpoints (in the game's code) look down at these spots: each vehicle on a
    # turntable pad at the middle of its view, with its name under the title.
    entries = [("Tractor", "tractor", (413, 12, 597), 200), ("Harvester", "harvester", (450.5, 12, 596.4), 120)]
    names = {"Tractor": "vehicle.tractor", "Harvester": "vehicle.harvester"}
    write("vehicles.json", [
        camera("Garage Camera", (401.95, 17.43, 603.18), (17.2255, 119.4254, 0),
               comps=[AUDIO, comp("VehicleSelection", leftButton="/Canvas/Left", rightButton="/Canvas/Right",
                                  backButton="/Canvas/Back", selectButton="/Canvas/Select",
                                  List=[f"/Showroom/{n} Entry" for n, *_ in entries],
                                  Names=[f"/Canvas/{n} Name" for n, *_ in entries],
                                  loading="/Canvas/Loading", speed=1.5),
                      comp("PaintShop", Vehicles=[f"/Showroom/{n} Entry" for n, *_ in entries],
                           Swatches=[f"/Canvas/Paint/Swatch {i}" for i in range(4)],
                           SchemeName="/Canvas/Paint/Scheme Name", BuyButton="/Canvas/Paint/Buy",
                           BuyLabel="/Canvas/Paint/Buy/Buy Label", Wallet="/Canvas/Wallet",
                           Notice="/Canvas/Paint Notice")]),
        obj("Ground", (430, 12, 620), comps=[comp("HeightFieldCollider", cells=2, size=300)],
            children=[obj("Land", (0, 0, -20), comps=[mesh("land_small", "grass", static=True)])]),
        obj("Showroom", children=[
            *[static_thing(f"{n} Pad", pos, "pad", shadow=False) for n, _, pos, _ in entries],
            *[show_vehicle(f"{n} Entry", model, (pos[0], pos[1] + 0.22, pos[2]), yaw, active=None if i == 0 else False)
              for i, (n, model, pos, yaw) in enumerate(entries)],
            static_thing("Garage Shed", (432, 12, 575), "barn", 15),
            static_thing("Garage Silo", (470, 12, 585), "silo"),
        ]),
        canvas(children=[
            text("Title", "garage.title", "top", (0, -150), (600, 80), 56),
            *[text(f"{n} Name", names[n], "top", (0, -225), (600, 60), 40, (1, 0.92, 0.6, 1), active=None if i == 0 else False)
              for i, (n, *_) in enumerate(entries)],
            button("Left", "<", "left", (90, 60), (110, 110), click=[bind(sel, "VehicleSelection.Left")], font=60),
            button("Right", ">", "right", (-90, 60), (110, 110), click=[bind(sel, "VehicleSelection.Right")], font=60),
            button("Select", "garage.drive", "bottom", (0, 70), (260, 80), click=[bind(sel, "VehicleSelection.Select")]),
            # The paint shop: the shown vehicle's schemes as swatches, the scheme's name, and Buy for one
            # not owned; what is left to spend at the top right, clear of the banner at the top centre.
            image("Paint", "bottomright", (-220, 150), (400, 250), "panel", (0.1, 0.12, 0.1, 0.78), raycast=False,
                  children=[
                      text("Scheme Name", "garage.scheme", "top", (0, -32), (390, 44), TYPE["small"], (1, 0.92, 0.6, 1)),
                      *[button(f"Swatch {i}", None, "center", (-135 + 90 * i, 10), (76, 76), sprite="button_round",
                               color=(1, 1, 1, 1), click=[bind(sel, "PaintShop.Pick", i)],
                               # A scheme not yet owned: its swatch dimmed under a lock in the middle.
                               children=[image(f"Swatch {i} Lock", "center", (0, 0), (44, 44), "lock",
                                               (1, 1, 1, 1), raycast=False)])
                        for i in range(4)],
                      button("Buy", "garage.paint", "bottom", (0, 40), (240, 60), color=(0.75, 0.5, 0.1, 1),
                             active=False, click=[bind(sel, "PaintShop.Buy")]),
                  ]),
            text("Paint Notice", "", "bottom", (0, 135), (440, 36), TYPE["small"], (1, 0.85, 0.4, 1)),
            text("Wallet", "garage.wallet", "topright", (-190, -50), (340, 50), TYPE["body"], (1, 0.9, 0.3, 1)),
            button("Back", "common.back", "bottomleft", (120, 60), (180, 64), color=(0.5, 0.3, 0.2, 1),
                   click=[bind(sel, "VehicleSelection.Back")], extra=[shortcut("MenuBack")]),
            loading_image(),
        ]),
    ])


def loading_bar_scene():
    write("loading.json", [
        camera(pos=(0, 3, -4), rot=(8, 0, 0)),
        obj("Loader", comps=[comp("FillingBaar", LoadingBar="/Canvas/Bar/Fill")]),
        canvas(children=[
            layer("Backdrop", (0.36, 0.62, 0.3, 1), raycast=False),
            text("Title", "loading.farm", "center", (0, 80), (800, 80), 48),
            image("Bar", "center", (0, -20), (640, 44), "bar_frame", (0.15, 0.15, 0.15, 1), raycast=False,
                  children=[image("Fill", "stretch", (0, 0), (-8, -8), "bar_fill", (0.95, 0.75, 0.2, 1),
                                  raycast=False, fill=0)]),
        ]),
    ])


SPARK_COLOURS = [(1, 0.85, 0.2, 1), (1, 0.97, 0.7, 1), (1, 0.6, 0.15, 1)]


def game_over_scene():
    go = "/Results"
    def star(name, grown, outline):
        # The results screen grows each star to `grown` of its size: sized so that it then fills
        # its outline exactly, and starting from nothing.
        size = outline / grown
        st = image(name, "center", (0, 0), (size, size), "star", (1, 0.85, 0.2, 1), active=False, raycast=False)
        st["scale"] = [0.01, 0.01, 1]
        return st
    objects = [
        camera(pos=(0, 4, -6), rot=(8, 0, 0), comps=[AUDIO, comp("AudioListener")]),
        ADS,
        *menu_backdrop(),
        obj("Results", comps=[comp("GameOverScript", BlacBg="/Canvas/Shade", Timesup="/Canvas/Failed",
                                   LevelFail="/Canvas/Failed", nextBtn="/Canvas/Passed/Next",
                                   LevelSuccess="/Canvas/Passed", starone="/Canvas/Stars/Empty 1/Star 1",
                                   startwo="/Canvas/Stars/Empty 2/Star 2", starthree="/Canvas/Stars/Empty 3/Star 3",
                                   loading="/Canvas/Loading", Earning="/Canvas/Earnings/Amount",
                                   TimeText="/Canvas/Passed/Level Time", FailReason="/Canvas/Failed/Reason",
                                   Finale="/Canvas/Finale", BestText="/Canvas/Passed/Best",
                                   CampaignText="/Canvas/Finale/Campaign", Burst="/Canvas/Stars/Sparks")]),
        canvas(children=[
            # A backdrop of the results' own: the menu's farm only just shows through a deep dusk blue,
            # and each outcome on a card of the menus' style, tinted by the outcome.
            layer("Shade", (0.07, 0.12, 0.2, 0.8), raycast=False),
            obj("Stars", comps=[rect("center", (0, 0), (600, 300))], children=[
                # Each star grows in its outline; below the banner on every shape.
                image("Empty 1", "center", (-170, 125), (130, 130), "star_empty", (1, 1, 1, 0.6), raycast=False,
                      children=[star("Star 1", 0.4, 130)]),
                image("Empty 2", "center", (0, 145), (150, 150), "star_empty", (1, 1, 1, 0.6), raycast=False,
                      children=[star("Star 2", 0.6, 150)]),
                image("Empty 3", "center", (170, 125), (130, 130), "star_empty", (1, 1, 1, 0.6), raycast=False,
                      children=[star("Star 3", 0.4, 130)]),
                # The sparks each star throws out as it arrives: a pool the burst reuses.
                obj("Sparks", comps=[rect("stretch", (0, 0), (0, 0)), comp("StarBurst")], children=[
                    image(f"Spark {i}", "center", (0, 0), (32, 32), "star", SPARK_COLOURS[i % len(SPARK_COLOURS)],
                          active=False, raycast=False) for i in range(36)])]),
            image("Passed", "center", (0, -80), (640, 270), "card", (0.7, 1, 0.75, 1), active=False,
                  raycast=False, children=[
                      text("Passed Title", "results.passed", "top", (0, -50), (600, 70), TYPE["heading"]),
                      text("Level Time", "", "center", (0, 22), (600, 44), TYPE["body"], (1, 0.95, 0.8, 1)),
                      text("Best", "", "center", (0, -18), (600, 36), TYPE["body"], (1, 0.9, 0.3, 1)),
                      button("Next", "results.next", "bottom", (170, 60), (220, 70), click=[bind(go, "GameOverScript.Next")]),
                      button("Replay", "results.replay", "bottom", (-170, 60), (220, 70), color=(0.25, 0.45, 0.7, 1),
                             click=[bind(go, "GameOverScript.Restart")]),
                  ]),
            image("Failed", "center", (0, -80), (640, 270), "card", (1, 0.7, 0.65, 1), active=False,
                  raycast=False, children=[
                      text("Failed Title", "results.failed", "top", (0, -50), (600, 70), TYPE["heading"]),
                      text("Reason", "", "center", (0, 10), (600, 60), TYPE["label"], (1, 0.92, 0.85, 1)),
                      button("Retry", "results.tryAgain", "bottom", (0, 60), (260, 70), color=(0.25, 0.45, 0.7, 1),
                             click=[bind(go, "GameOverScript.Restart")]),
                  ]),
            obj("Earnings", comps=[rect("center", (0, -262), (500, 56))], children=[
                text("Earnings Label", "results.earnings", "left", (120, 0), (240, 60), 32),
                text("Amount", "0", "right", (-120, 0), (240, 60), 36, (1, 0.9, 0.3, 1))]),
            # After the last level: the end of the game, the level once more, and the way back to the
            # menu. There is no next level, so only Next is missing from the passed panel's buttons.
            image("Finale", "center", (0, -80), (760, 270), "card", (0.75, 0.9, 1, 1), active=False,
                  raycast=False, children=[
                      text("Finale Title", "results.finaleTitle", "top", (0, -50), (700, 70), TYPE["heading"]),
                      text("Finale Text", "results.finaleText", "center", (0, 20), (680, 56), TYPE["small"]),
                      text("Campaign", "", "center", (0, -25), (680, 30), TYPE["small"], (1, 0.9, 0.3, 1)),
                      button("Finale Replay", "results.replay", "bottom", (-170, 60), (260, 70),
                             color=(0.25, 0.45, 0.7, 1), click=[bind(go, "GameOverScript.Restart")]),
                      button("Finale Menu", "common.mainMenu", "bottom", (170, 60), (260, 70), color=(0.5, 0.3, 0.2, 1),
                             click=[bind(go, "GameOverScript.HomeButton")]),
                  ]),
            button("Home", "results.menu", "topleft", (100, -50), (160, 60), color=(0.5, 0.3, 0.2, 1),
                   click=[bind(go, "GameOverScript.HomeButton")]),
            loading_image(),
        ]),
    ]
    write("gameover.json", objects)


# ---- The gameplay scene ------------------------------------------------------------------------

SPACING = 260  # metres between the levels' areas along x


def level_origin(level):
    return ((level - 1) * SPACING, 0, 0)


def at(level, x, z, y=0):
    ox, _, oz = level_origin(level)
    return (ox + x, y, oz + z)


REST_TRAVEL = 0.16  # how far below its mount a wheel hangs with the vehicle at rest


def wheel(name, hub, radius, skid=False, mesh_name="tractor_wheel_rear", mass=1400, k=1, grip_height=0.0):
    """A wheel whose hub rests at `hub` (vehicle space); its suspension is mounted above it.
    Springs scale with the vehicle's weight so that each sits about a third into its travel.
    The tyre's forces act `grip_height` above the ground (vehicle space): near the centre of mass,
    a turn leans the vehicle a little instead of rolling it over.
    A vehicle built `k` times its size keeps its weight: the wheel's world sizes grow by k and the
    spring softens by k, so that it still sits a third into its (longer) travel."""
    spring = 28.5 * mass / k
    comps = [comp("WheelCollider", radius=round(radius * k, 4), suspensionDistance=round(0.25 * k, 4),
                  spring=round(spring), damper=round(spring / 9),
                  forceAppPointDistance=round(grip_height * k, 4))]
    if skid:
        comps.append(comp("SkidSound", skidMaterial="mark", **({"markWidth": round(0.15 * k, 4)} if k != 1 else {})))
    else:
        comps.append(comp("SkidSoundOwn"))
    mount = (hub[0], hub[1] + REST_TRAVEL, hub[2])
    mesh_name, scale = mesh_name if isinstance(mesh_name, tuple) else (mesh_name, 1)
    # The model follows the wheel: it rides the suspension, steers and rolls (WheelModel).
    model = [obj(name + " Model", (0, -REST_TRAVEL, 0), scale=(scale, scale, scale) if scale != 1 else None,
                 comps=[mesh(mesh_name), comp("WheelModel")])] if mesh_name else []
    if skid:  # the wheels that leave marks also throw up dust behind them
        model.append(particles(name + " Dust", (0, -REST_TRAVEL - radius + 0.15, -radius * 0.8), "dust",
                               per_metre=2.5, spread=0.4))
    return obj(name, mount, comps=comps, children=model)


def particles(name, pos, kind, per_metre=0.0, per_second=0.0, spread=0.5):
    return obj(name, pos, comps=[comp("ParticleEmitter", kind=kind, perMetre=per_metre, perSecond=per_second,
                                      spread=spread)])


# The follow views, as the game's mode tables have them: how far behind and above its pivot each
# tag's view puts the camera, in metres. The levels driven from the chase view (2 to 9) use the
# first; levels 1 and 10 the second.
CHASE_VIEWS = {"Pivot": (13, 4), "PivotRight": (13, 4), "PivotUp": (1, 0.4), "PivotLeft": (13, 4)}
NEAR_VIEWS = {"Pivot": (6, 1), "PivotRight": (20, 5), "PivotUp": (4, 2), "PivotLeft": (20, 5)}


def pivots(front, back, look_y, close_camera, views, k=1):
    """The camera pivots of a vehicle whose rig (with what it pulls) runs from `front` to `back`
    along its z, in vehicle space. A view looks at its pivot from `distance` behind it (along the
    pivot's heading) and `height` above, so a pivot stands where its view is to look, turned the
    way its camera is to look along. Behind and beside, the camera looks at the rig's middle at
    `look_y`: from behind it frames the whole rig with room around it, and the side views turn the
    camera to stand at the rig's side. The close view looks at the rig's middle from `close_camera`
    (vehicle space), near it and above."""
    centre = (0, look_y, (front + back) / 2)

    def aimed(tag, camera):
        distance, height = (v / k for v in views[tag])
        dx, dz = centre[0] - camera[0], centre[2] - camera[2]
        n = math.hypot(dx, dz)
        ux, uz = dx / n, dz / n
        return obj(tag, (camera[0] + ux * distance, camera[1] - height, camera[2] + uz * distance),
                   (0, math.degrees(math.atan2(ux, uz)), 0), tag=tag)

    return [obj("Pivot", centre, tag="Pivot"), obj("PivotRight", centre, (0, -90, 0), tag="PivotRight"),
            aimed("PivotUp", close_camera), obj("PivotLeft", centre, (0, 90, 0), tag="PivotLeft")]


def spare(i):
    return obj(f"Slot {i}", active=False)


def slot_path(index, name):
    """Each of the 19 vehicles stands in its own slot, so that two implements of one kind (the
    sprayers of levels 3 and 5) keep the name the hitch looks for and still have a path each."""
    return f"/Slot {index}/{name}"


def engine_sound(clip="engine", volume=0.45, **fields):
    """A vehicle's engine: its looping source, placed in the world, and the note that follows the
    speed and the throttle (EngineSound)."""
    return [comp("AudioSource", clip=clip, loop=True, playOnAwake=True, volume=volume, spatial=True,
                 minDistance=8, maxDistance=120),
            comp("EngineSound", **fields)]


def work_sound(clip, volume, **fields):
    """The sound of an implement or tool at work: silent until the work is on (WorkSound)."""
    return [comp("AudioSource", clip=clip, loop=True, playOnAwake=True, volume=0, spatial=True, minDistance=6,
                 maxDistance=80),
            comp("WorkSound", volume=volume, **fields)]


# Of the centre of mass's height, how high above the ground the tyres' forces act. A vehicle whose
# tyres pushed at the ground itself would lean on its outer wheels in a turn as hard as their grip
# allows, and the big ones grip as well as a car: at full lock and speed they would roll over. Near
# the centre of mass the same grip turns the vehicle with a slight lean, as players of the genre
# expect of a vehicle that holds the road.
GRIP_SHARE = 0.8


def grip_height(com):
    return round(com[1] * GRIP_SHARE, 4)


def crash_knock():
    """Where a crash is heard and its dust thrown up: CrashKnock moves it to where the bodies met."""
    return obj("Crash", comps=[comp("AudioSource", clip="crash", loop=False, playOnAwake=False, volume=0.9,
                                    spatial=True, minDistance=12, maxDistance=150),
                               comp("ParticleEmitter", kind="knock", spread=1.2)])


def vehicle(name, index, mass, com, chassis, wheels, drive, steer, tuning, children, extra=(), engine=None, k=1):
    """A driven vehicle, tagged "Player": a rigid body with its chassis, a trigger around it for
    the destination, four wheels under child 0 (the first two leave marks), the controller and the
    outcome rules. `wheels` lists (name, position, radius, mesh); `chassis` is (size, centre)."""
    w = slot_path(index, name) + "/Wheels/"
    crash = slot_path(index, name) + "/Crash"
    size, centre = chassis
    names = [n for n, *_ in wheels]
    wheel_objects = [wheel(n, pos, radius, i < 2, mesh_name, mass, k, grip_height(com))
                     for i, (n, pos, radius, mesh_name) in enumerate(wheels)]
    if k != 1:
        tuning = dict(tuning, maxMotorTorque=tuning["maxMotorTorque"] * k, maxBrakeTorque=tuning["maxBrakeTorque"] * k)
    return obj(name, tag="Player", active=False, scale=(k, k, k) if k != 1 else None, comps=[
        comp("RigidBody", mass=mass, centerOfMass=list(com), angularDrag=0.5),
        box(size, centre),
        box((size[0] + 0.4, size[1] + 0.4, size[2] + 0.6), centre, trigger=True),
        comp("VehicleController", wheels=[w + n for n in names], steerWheels=[w + n for n in steer],
             driveWheels=[w + n for n in drive], **tuning),
        comp("TractorScript", _main="/Main Camera"),
        comp("CrashKnock", sound=crash, dust=crash),
        *extra,
        *(engine or engine_sound()),
    ], children=[obj("Wheels", children=wheel_objects), *children, crash_knock()])


FRONT = ["Wheel FL", "Wheel FR"]
REAR = ["Wheel RL", "Wheel RR"]


# How much bigger than life the driven vehicles, their implements and the buildings are in the levels
# driven from the chase view (13 behind, 4 above the pivot), so that the vehicle fills about a fifth
# of the screen's width. Level 1 is driven from its close view and keeps life size; the harvester is
# longer and wider than a tractor to begin with.
VEHICLE_SCALE = 1.7
HARVESTER_SCALE = 1.4
BUILDING_SCALE = 1.6


def cab_driver(seat, scale=1):
    """The farmer at the wheel, on the seat at `seat` (the harvester's low cab takes a smaller one)."""
    return obj("Driver", seat, scale=(scale, scale, scale) if scale != 1 else None,
               comps=[mesh("character_driving", "default", True), comp("CabDriver")])


def tractor(name, index, saw=False, trolley_goods="water_tank", k=VEHICLE_SCALE):
    """A tractor: after the wheels and the body come the pivots and the attached implements at the
    child indices the hitching expects (6 to 9, 15 and 19)."""
    w = slot_path(index, name) + "/Wheels/"
    attached = lambda label, mesh_name, z=-2.6, kids=(), sound=(): obj(label, (0, 0, z), active=False,
                                                                        comps=[mesh(mesh_name, "default", True),
                                                                               *sound], children=kids)
    # Under the engine: the player hears the tractor work, the implement behind it.
    rumble = work_sound("rumble", 0.3)
    saw_obj = obj("Saw", (0, 1.2, 3.4), active=saw, comps=[
        comp("Cutter", speed=2), box((2.2, 2.5, 2.0), trigger=True),
        comp("AudioSource", clip="saw", loop=True, playOnAwake=True, volume=0.6, enabled=False, spatial=True,
             minDistance=6)],
        children=[obj("Blade", (0, 0, 0), (0, 0, 90), comps=[mesh("saw")])])
    children = [
        obj("Body", comps=[mesh("tractor", "default", True), comp("Paintwork", vehicle="tractor")],  # 1
            children=[obj("Cab Glass", comps=[mesh("tractor_glass", "glass")]),
                      cab_driver((0, 1.55, -0.93))]),
        # 2-5: level 1's tractor (life size, no implement) is followed by the near views.
        *(pivots(2.2, -1.8, 1.4, (3.5, 4.2, -5.5), NEAR_VIEWS) if k == 1 else
          pivots(2.2, -3.6, 1.1, (2.8, 4.0, -4.7), CHASE_VIEWS, k)),
        attached("SeedDrill Attached", "seed_drill", sound=rumble, kids=[  # 6
            obj(f"Drill Wheel {side}", (x, 0.35, -0.1), comps=[comp("SeedDrillWheels"), mesh("seed_drill_wheel")])
            for side, x in (("L", -1.38), ("R", 1.38))]),
        attached("Cultivator Attached", "cultivator_simple", sound=rumble,  # 7
                 kids=[particles("Clods", (0, 0.25, -1.0), "clods", per_metre=9, spread=2.4)]),
        attached("Sprayer", "sprayer", sound=work_sound("spray", 0.5, needsMotion=False),  # 8
                 kids=[obj("Spray", active=False, comps=[mesh("spray", "water")], children=[
                     particles("Mist", (0, 0.8, -1.0), "mist", per_second=70, spread=7)])]),
        attached("RedCultivator Attached", "cultivator_red", sound=rumble,  # 9
                 kids=[particles("Clods", (0, 0.25, -1.2), "clods", per_metre=10, spread=2.8)]),
        saw_obj,                                                   # 10
        spare(11), spare(12), spare(13), spare(14),
        attached("Trolley Attached", "trolley", -4.9),             # 15
        spare(16), spare(17), spare(18),
        obj("Tank On Trolley", (0, 1.0, -4.9), active=False,      # 19
            comps=[mesh(trolley_goods, "default", True)]),
    ]
    wheels = [("Wheel RL", (-0.8, 0.8, -0.75), 0.8, "tractor_wheel_rear"),
              ("Wheel RR", (0.8, 0.8, -0.75), 0.8, "tractor_wheel_rear"),
              ("Wheel FL", (-0.72, 0.5, 1.3), 0.5, "tractor_wheel_front"),
              ("Wheel FR", (0.72, 0.5, 1.3), 0.5, "tractor_wheel_front")]
    return vehicle(name, index, 1400, (0, 0.55, 0.1), ((1.9, 1.2, 3.6), (0, 1.35, 0.1)), wheels, REAR, FRONT,
                   dict(maxMotorTorque=1800, maxBrakeTorque=5000, maxSteerAngle=32, topSpeed=30), children,
                   extra=[comp("LevelFailedScript", wheel=w + "Wheel RL")], k=k)


def harvester(name, index, k=HARVESTER_SCALE):
    wheels = [("Wheel RL", (-1.32, 0.5, -2.3), 0.5, ("harvester_wheel", 0.625)),
              ("Wheel RR", (1.32, 0.5, -2.3), 0.5, ("harvester_wheel", 0.625)),
              ("Wheel FL", (-1.45, 0.8, 1.1), 0.8, "harvester_wheel"),
              ("Wheel FR", (1.45, 0.8, 1.1), 0.8, "harvester_wheel")]
    return vehicle(name, index, 3000, (0, 1.0, 0.2), ((2.6, 2.0, 4.6), (0, 1.9, 0)), wheels, REAR, FRONT,
                   dict(maxMotorTorque=3200, maxBrakeTorque=9000, maxSteerAngle=30, topSpeed=20),
                   engine=engine_sound("harvester_engine", 0.5, idlePitch=0.85, fullPitch=1.7), children=[
        obj("Body", comps=[mesh("harvester", "default", True), comp("Paintwork", vehicle="harvester")],
            children=[obj("Cab Glass", comps=[mesh("harvester_glass", "glass")]),
                      cab_driver((0, 3.35, 1.33), 0.7)]),
        *pivots(4.6, -3.0, 1.6, (3.9, 5.4, -5.7), CHASE_VIEWS, k),
        obj("Reel", (0, 1.55, 3.95), comps=[mesh("harvester_reel"), comp("HarvesterRotator"),
                                            *work_sound("rumble", 0.3, needsHitch=False, needsWork=False)]),
        obj("polySurface27", (0, 0.8, 3.4), comps=[box((4.4, 1.6, 1.4), trigger=True)]),
        particles("Chaff", (0, 2.2, -3.4), "chaff", per_metre=7, spread=1.4),
    ], k=k)


def excavator(name, index):
    # The tracks roll on four hidden wheels.
    wheels = [("Wheel RL", (-0.98, 0.4, -1.3), 0.4, None), ("Wheel RR", (0.98, 0.4, -1.3), 0.4, None),
              ("Wheel FL", (-0.98, 0.4, 1.3), 0.4, None), ("Wheel FR", (0.98, 0.4, 1.3), 0.4, None)]
    return vehicle(name, index, 5000, (0, 0.8, 0), ((2.4, 1.8, 3.4), (0, 1.7, 0)), wheels, REAR + FRONT, FRONT,
                   dict(maxMotorTorque=4000, maxBrakeTorque=12000, maxSteerAngle=28, topSpeed=12),
                   engine=engine_sound("engine", 0.5, idlePitch=0.7, fullPitch=1.5), children=[
        obj("Body", comps=[mesh("excavator", "default", True)],
            children=[obj("Cab Glass", comps=[mesh("excavator_glass", "glass")])]),
        # Each track's links scroll at about the excavator's working pace (a texture tile is two
        # links, 0.38 m).
        obj("Tracks", children=[
            obj(f"Track {side}", (x, 0, 0),
                comps=[mesh("excavator_track", "track", True), comp("ExcavatorChain", speed=7)],
                children=[obj("Frame", comps=[mesh("excavator_track_frame")])])
            for side, x in (("L", -0.98), ("R", 0.98))]),
        obj("Arm", (0.2, 1.5, 1.05), comps=[mesh("excavator_arm"),
                                            *work_sound("hydraulics", 0.55, needsMotion=False, needsHitch=False)],
            children=[
            obj("bODY", (0, -1.2, 3.0), comps=[box((1.2, 1.0, 1.2), trigger=True)]),
            obj("polySurface34", (0, -1.2, 3.0), children=[obj("Dirt", active=False)]),
        ]),
    ])


# The wheels an implement's mesh leaves off, with their places: (name, position, mesh).
IMPLEMENT_WHEELS = {"seed_drill": [("Drill Wheel L", (-1.38, 0.35, -0.1), "seed_drill_wheel"),
                                   ("Drill Wheel R", (1.38, 0.35, -0.1), "seed_drill_wheel")]}


def implement(name, mesh_name, pos, rot=(0, 0, 0), k=VEHICLE_SCALE):
    """A free-standing implement with its hitch trigger as a direct child (and its wheels after it)."""
    wheels = [obj(n, at, comps=[mesh(m)]) for n, at, m in IMPLEMENT_WHEELS.get(mesh_name, [])]
    return obj(name, pos, rot, scale=(k, k, k), active=False, comps=[mesh(mesh_name, "default", True)],
               children=[obj("Hitch", (0, 1, 0), comps=[box((3, 2.5, 2.5), trigger=True), comp("MakeAJoint"),
                                                       comp("RigidBody", mass=1, isKinematic=True)]), *wheels])


def character_rig():
    """The farmer as parts, so that the clips can move them."""
    part = lambda n, p, m, kids=(): obj(n, p, comps=[mesh(m, "default", True)], children=kids)
    return part("torso", (0, 0.92, 0), "character_torso", [
        part("head", (0, 0.58, 0), "character_head"),
        part("arm_l", (-0.27, 0.5, 0), "character_arm"), part("arm_r", (0.27, 0.5, 0), "character_arm"),
        part("leg_l", (-0.1, 0, 0), "character_leg"), part("leg_r", (0.1, 0, 0), "character_leg")])


def camel_rig():
    part = lambda n, p, m, kids=(): obj(n, p, comps=[mesh(m, "default", True)], children=kids)
    return part("torso", (0, 1.25, 0), "camel_body", [
        part("head", (0, 0.3, 0.72), "camel_head"),
        part("arm_l", (-0.22, 0, 0.55), "camel_leg"), part("arm_r", (0.22, 0, 0.55), "camel_leg"),
        part("leg_l", (-0.22, 0, -0.55), "camel_leg"), part("leg_r", (0.22, 0, -0.55), "camel_leg")])


# How much bigger than life the walkers (farmer and camel) and what they carry are in level 10, the
# level played on foot from the start: its on-foot view follows from about 20 m, where a life-size
# farmer is a speck. Their bodies keep life-size colliders, so the paths and triggers stay as they are.
WALKER_SCALE_L10 = 2.2


# The on-foot bodies' paces in metres a second: the farmer walks at 5.4 km/h and runs at 11.5, the
# camel walks at 6.5 and runs at 18; every vehicle but the excavator is faster than both.
FARMER_PACE = dict(ForwardSpeed=1.5, BackwardSpeed=1.0, SprintSpeed=3.2)
CAMEL_PACE = dict(ForwardSpeed=1.8, BackwardSpeed=1.0, SprintSpeed=5.0)


def walker(name, pos, path, rot=(0, 0, 0), tag=None, active=True, script=None, enabled=True, camel=False, pivot=None,
           k=1):
    """An on-foot body; `k` draws it k times life size (its collider stays life size, its camera
    pivot rises with it)."""
    comps = [
        comp("CharacterController", radius=0.9 if camel else 0.35, height=2.2 if camel else 1.8,
             center=[0, 1.1 if camel else 0.9, 0]),
        comp("Animation", clips=["Walk", "Idle", "Rest Lying", "1h_attack2", "jump", "idle2", "H2H_punch"],
             defaultClip="Idle"),
        comp("DemoChar_2", anim=path, **(CAMEL_PACE if camel else FARMER_PACE),
             **({"enabled": False} if not enabled else {})),
        comp("StepSound", grassClip="camel_step", roadClip="camel_step", restClip="camel_grunt", stride=1.6)
        if camel else comp("StepSound", stride=0.75, volume=0.7),
    ]
    if k != 1:
        comps[-1]["stride"] = round(comps[-1]["stride"] * k, 3)
    if script:
        comps.append(script)
    rig = camel_rig() if camel else character_rig()
    # The clips find the parts at any depth, so a scaled holder leaves them working.
    kids = [obj("Body", scale=(k, k, k), children=[rig]) if k != 1 else rig]
    if pivot:
        kids.append(obj(pivot, (0, round(2.2 * k, 3), 0), tag=pivot))
    return obj(name, pos, rot, tag=tag, active=active, comps=comps, children=kids)


def trigger_marker(name, pos, tag, size=(4, 3, 4), active=None, model="destination_marker", kinematic=True):
    comps = [box(size, (0, size[1] / 2, 0), trigger=True)]
    if kinematic:
        comps.append(comp("RigidBody", mass=1, isKinematic=True))
    return obj(name, pos, tag=tag, active=active, comps=comps,
               children=[obj(name + " Model", comps=[mesh(model, "default")])] if model else [])


def solid(name, pos, size, model, static=True):
    """A body the vehicles crash into: it does not move. A building that may stand between the
    camera and the vehicle is not static, so that it can be drawn see-through while it does."""
    return obj(name, pos, comps=[box(size, (0, size[1] / 2, 0)), comp("RigidBody", mass=1, isKinematic=True)],
               children=[obj(name + " Model", comps=[mesh(model, "default", True, static)])])


# The bar's slowness for the worked fields: each qualifying physics step (50 a second) adds
# 0.01 / time for each of the vehicle's two colliders inside, so steady work fills the bar in about
# `time` seconds of driving in the field: with the turns, about a minute and a half.
FIELD_WORK_TIME = 80

# A worked field, across and along its lanes (metres). A tractor with its implement, turned at full
# lock at its top speed, sweeps a circle about 30 m across: the field takes such a U-turn with room
# to spare on either side, and at each end of a lane, so the work goes on through the turns.
WORKED_FIELD = (44, 64)


def field(level, name, x, z, size=(34, 34), time_=1, extra=()):
    p = at(level, x, z)
    sx, sz = size
    return obj(name, p, comps=[comp("Farming", time=time_), box((sx, 4, sz), (0, 2, 0), trigger=True),
                               comp("RigidBody", mass=1, isKinematic=True), *extra],
               children=[obj("Soil", (0, 0.02, 0), scale=(sx, 1, sz), comps=[mesh("field", "soil", static=True)])])


# The lines each look of worked ground leaves along the implement's path: furrows behind a
# cultivator, rows of seedlings behind the drill; the spray leaves none.
WORK_LINES = {"cultivated": "furrows", "sown": "seed_rows", "sprayed": ""}


def worked_field(level, x, z, look, width=4.25, size=WORKED_FIELD):
    """A field whose soil shows where the implement has worked it: one mesh, recoloured as the work
    goes on (the soil is not static, since it changes), with the implement's lines painted into it."""
    f = field(level, "Field", x, z, size, FIELD_WORK_TIME,
              extra=[comp("WorkedGround", look=look, soil=f"/Level {level}/Field/Soil", width=width,
                          behind=round(2.8 * VEHICLE_SCALE, 3), lineMaterial=WORK_LINES[look])])
    f["children"][0]["components"][0]["isStatic"] = False
    return f


def goods_stack(name, pos):
    """The goods a level's objective names, stacked by the implement: the work brings them in."""
    return obj(name, pos, comps=[mesh("bags", "default", True, True)])


def fence_line(name, pos, length):
    """A crash obstacle behind a start: a low fence of two-metre sections, one body. A vehicle backed
    into it has the follow camera beyond it, so its sections are not static: they are drawn
    see-through while they stand between the camera and the vehicle."""
    # As tall as the big vehicles' bodies stand above the ground, so that they cannot drive over it.
    n = max(1, int(round(length / 2)))
    sections = [obj(f"{name} Section {i}", (-length / 2 + (i + 0.5) * length / n, 0, 0), scale=(length / n, 1.8, 1),
                    comps=[mesh("fence", "default", True)]) for i in range(n)]
    return obj(name, pos, comps=[box((length, 2.0, 0.6), (0, 1.0, 0)), comp("RigidBody", mass=1, isKinematic=True)],
               children=sections)


def big(o, k):
    o["scale"] = [k, k, k]
    return o


def needle_gauge(level):
    return obj("Fuel Gauge", comps=[comp("NeedleRotation", needle="/HUD/Gauge/Dial/Needle")])


def parking(level, x, z, rot_y=0):
    """The destination of the driving phase: a trigger and the parking pose, both "Destination"."""
    k = 1 if level == 1 else VEHICLE_SCALE
    return obj("Destination", at(level, x, z), (0, rot_y, 0), scale=(k, k, k) if k != 1 else None, tag="Destination",
               comps=[box((4, 3, 5), (0, 1.5, 0), trigger=True), comp("RigidBody", mass=1, isKinematic=True)],
               children=[obj("Destination Model", comps=[mesh("destination_marker")])])


def on_foot_start(level, x, z):
    """"Character" with the on-foot character as its first child, shown on parking at "CharacterPlace"."""
    return [obj("CharacterPlace", at(level, x, z))]


def delivery_chain(level, base_x, base_z, goods, stops=2, pivot="Pivot1", k=1):
    """The camel delivery: the character walks to the camel's drop point, rides the camel to the
    destinations; after the first arrival a second character steps off and gives the camel back."""
    cam = f"/Level {level}"
    chain = f"{cam}/Delivery"
    children = [
        # The drop point at the camel.
        trigger_marker("Drop Point", (base_x + 3, 0, base_z), "DropBoxChar", (2.5, 3, 2.5), model="box"),
        walker("Camel", (base_x + 6, 0, base_z), f"{chain}/Camel", enabled=False, camel=True, pivot=pivot, k=k,
               script=comp("DermonLevel2ndScript", Fadingbg="/Panels/FadingBg", CamViews=f"{chain}/Camel/Camel Views",
                           camelArrow=f"{chain}/Camel/Camel Views/Camel Arrow",
                           NextTarget=[f"{chain}/Stage 2"] + ([f"{chain}/Stage 3"] if stops == 3 else []),
                           Character=[f"{chain}/Second Rider"], things=[f"{chain}/Camel/Goods"],
                           thingsOnDestination=[f"{chain}/Delivered"])),
        obj("Rider Views"),
        trigger_marker("Destination A", (base_x + 6, 0, base_z + 28), "Destination", (4, 3, 4)),
        walker("Second Rider", (base_x + 10, 0, base_z + 28), f"{chain}/Second Rider", active=False, pivot=pivot, k=k,
               script=comp("DropCharacterSystem", Fadingbg="/Panels/FadingBg", CamelCamViews=f"{chain}/Camel/Camel Views",
                           CharCamViews=f"{chain}/Rider Views", Dermonder=[f"{chain}/Camel"],
                           things=[f"{chain}/Spare Goods"], thingsOnCamel=[f"{chain}/Camel/Goods"])),
        obj("Spare Goods", active=False),
        obj("Stage 2", active=False, children=[
            trigger_marker("Drop Point 2", (base_x + 9, 0, base_z + 36), "DropBoxChar", (2.5, 3, 2.5), model="box"),
            trigger_marker("Destination B", (base_x + 6, 0, base_z + 62), "Destination", (4, 3, 4)),
        ]),
        obj("Delivered", (base_x + 8, 0, base_z + 62), active=False, scale=(k, k, k) if k != 1 else None,
            comps=[mesh(goods)]),
    ]
    if stops == 3:
        children.append(obj("Stage 3", active=False, children=[
            trigger_marker("Destination C", (base_x + 6, 0, base_z + 96), "Destination", (4, 3, 4))]))
    # The camel's goods ride on the pack frame over its rear hump, and the rider, shown with them,
    # sits between the humps.
    children[1]["children"].append(obj("Goods", (0, round(2.3 * k, 3), round(-0.55 * k, 3)), active=False,
                                       scale=(k, k, k) if k != 1 else None, comps=[mesh(goods)],
                                       children=[obj("Rider", (0, -0.4, 0.6),
                                                     comps=[mesh("character_seated", "default", True)])]))
    # The camel's views ride with it and hold its guidance arrow: the arrow starts, and so takes the
    # one active destination, only when the camel is first ridden, after the parking spot has gone.
    children[1]["children"].append(obj("Camel Views", active=False, children=[
        obj("Camel Arrow", (0, round(3.6 * k, 3), 0), scale=(k, k, k) if k != 1 else None,
            comps=[comp("Arrow"), mesh("arrow")])]))
    return obj("Delivery", children=children)


def drop_to_camel(level):
    """The first character's drop at the camel: its goods go onto the camel's back."""
    chain = f"/Level {level}/Delivery"
    return comp("DropCharacterSystem", Fadingbg="/Panels/FadingBg", CamelCamViews=f"{chain}/Camel/Camel Views",
                CharCamViews=f"{chain}/Rider Views", Dermonder=[f"{chain}/Camel"],
                things=[f"/Level {level}/Character/Walker/Carried"], thingsOnCamel=[f"{chain}/Camel/Goods"])


def first_character(level, pos, script, tag=None, pivot="Pivot1", active=False, goods=None, k=1):
    kids = []
    w = walker("Walker", pos, f"/Level {level}/Character/Walker", tag=tag, active=active, script=script, pivot=pivot,
               k=k)
    if goods:
        w["children"].append(obj("Carried", (0.5 * k, 1.2 * k, 0.3 * k), scale=(k, k, k) if k != 1 else None,
                                 comps=[mesh(goods)]))
    if script and script.get("type") == "DropCharacterSystem":
        # The second arrow: over the walking character, toward the camel's drop point.
        w["children"].append(obj("Drop Arrow", (0, round(2.6 * k, 3), 0), scale=(0.6 * k, 0.6 * k, 0.6 * k),
                                 comps=[comp("Arrow2"), mesh("arrow")]))
    return obj("Character", children=[w])


def level_objects():
    """The objective object of each level: everything that belongs to that level only."""
    levels = []
    fade = "/Panels/FadingBg"

    # Level 1: drive to the parking spot, then walk to the camel.
    l1 = [parking(1, 0, 70), *on_foot_start(1, 4, 72),
          first_character(1, at(1, 4, 72), comp("charcterDestinition", Fadingbg=fade)),
          trigger_marker("Camel Stand", at(1, 10, 86), "Destination", (3, 3, 3), model="camel"),
          trigger_marker("Pond", at(1, 4, 64), "fail", (5, 2, 3), model="water_tank"),
          # From the world's edge behind the start to the lane into the farmyard.
          *road("Road", 1, 0, WORLD_EDGE_Z[0], 100)]
    levels.append(l1)

    # Level 2: hitch the cultivator and work the field; the saw cuts the trees nearby.
    trees = [obj(f"Tree {i}", at(2, -40 + (i % 4) * 8, 40 + (i // 4) * 9), tag="Trees",
                 comps=[comp("RigidBody", mass=200, isKinematic=True, centerOfMass=[0, 2, 1.2]),
                        box((0.8, 6, 0.8), (0, 3, 0))],
                 children=[obj("Tree Model", comps=[mesh("tree", "default", True)])]) for i in range(12)]
    l2 = [worked_field(2, 0, 96, "cultivated"), obj("Woods", children=trees), fence_line("Old Fence", at(2, 0, -12), 10),
          big(solid("Old Barn", at(2, -16, -6), (5.4, 4, 4.4), "house", static=False), BUILDING_SCALE),
          obj("Wood Stock", at(2, -30, 5), comps=[mesh("wood_pile", "default", True, True)])]
    levels.append(l2)

    # Level 3: hitch the sprayer, park, then carry the grass beds by camel.
    l3 = [parking(3, 0, 80), *on_foot_start(3, 4, 82),
          first_character(3, at(3, 4, 82), drop_to_camel(3), goods="grass_bed"),
          delivery_chain(3, at(3, 0, 0)[0], 96, "grass_bed"),
          # The stock the objective names, beside the last ring: where the camel takes the beds.
          obj("Grass Bed Stock", at(3, 10.5, 158), children=[
              obj(f"Stocked Bed {i}", (dx, y, 0), (0, yaw, 0), comps=[mesh("grass_bed", "default", True, True)])
              for i, (dx, y, yaw) in enumerate([(-0.5, 0, 0), (0.5, 0, 4), (0, 0.5, -6)])]),
          trigger_marker("Marsh", at(3, 6, 89), "Fail", (3, 2, 3), model="water_tank")]
    levels.append(l3)

    # Level 4: hitch the seed drill and sow the field.
    # The fence is a crash obstacle: the second chance it offers holds. "Fail" hazards stand where a
    # body without the crash rule meets them (the camel's marsh in level 3).
    l4 = [worked_field(4, 0, 96, "sown"), fence_line("Fence", at(4, 0, -12), 8),
          goods_stack("Wheat Bags", at(4, 6, 40))]
    levels.append(l4)

    # Level 5: hitch the sprayer and spray the field with the shower.
    l5 = [worked_field(5, 0, 96, "sprayed", width=6), goods_stack("Silage Bags", at(5, 6, 40))]
    levels.append(l5)

    # Level 6: hitch the red cultivator and plough the field; traffic runs on the road beside it.
    l6 = [worked_field(6, 0, 96, "cultivated"), goods_stack("Fruit Bags", at(6, -6, 40)),
          *road("Traffic Road", 6, 60, *WORLD_EDGE_Z),
          obj("Traffic Car", at(6, 60, 20), tag="TrafficCar",
              comps=[comp("RigidBody", mass=1000, isKinematic=True), box((1.8, 1.5, 4), (0, 0.9, 0)),
                     comp("TransformObject", target=f"/Level 6/Traffic Goal")],
              children=[obj("Car Model", comps=[mesh("traffic_car_body", "default", True)]), *traffic_wheels()]),
          obj("Traffic Goal", at(6, 60, 140)),
          # A beacon that rides on the player's tractor while traffic is about.
          obj("Beacon", at(6, 0, 0), comps=[comp("TrafficChild")],
              children=[obj("Beacon Light", (0, 2.75, -0.3), scale=(0.25, 0.18, 0.25), comps=[mesh("box")])])]
    levels.append(l6)

    # Level 7: the harvester picks up the crops; parking leads to the oil-tank delivery.
    # A standing strip of wheat seven plants across, as wide as the harvester's header and wider
    # than its body, so that the driver sees it on both sides: one pass along it cuts it.
    crops = {"prefab": "Crop", "grid": {"origin": list(at(7, -2.7, 20)), "step": [0.9, 0, 1.0], "count": [7, 36]}}
    l7 = [obj("Crops", children=[crops]),
          obj("Wheat Ground", at(7, 0, 37.5, 0.02), scale=(7.2, 1, 37), comps=[mesh("field", "soil", static=True)]), parking(7, -40, 40), *on_foot_start(7, -36, 42),
          first_character(7, at(7, -36, 42), drop_to_camel(7), goods="oil_tank"),
          delivery_chain(7, at(7, -40, 0)[0], 56, "oil_tank")]
    levels.append(l7)

    # Level 8: hitch the trolley with the water tank and haul it; the fuel gauge runs.
    l8 = [parking(8, 0, 110), needle_gauge(8)]
    levels.append(l8)

    # Level 9: park, walk to the child and win the rope pull; the arena field also ends the level.
    l9 = [parking(9, 0, 60), *on_foot_start(9, 4, 62),
          first_character(9, at(9, 4, 62), None, tag="CharacterTarget", pivot="Pivot1"),
          obj("CharacterDest", at(9, 6, 80), comps=[mesh("destination_marker")]),
          obj("Child", at(9, 6, 80), comps=[comp("CharacterScript"), box((2, 2, 2), (0, 1, 0), trigger=True),
                                           comp("RigidBody", mass=1, isKinematic=True)],
              children=[obj("Child Model", comps=[mesh("child", "default", True)]),
                        obj("Pivot3", (0, 2, 0), tag="Pivot3")]),
          obj("Rope Game", comps=[comp("RopePull", rope1="/Level 9/Rope Game/Rope 1", rope2="/Level 9/Rope Game/Rope 2",
                                       duration=3)],
              children=[obj("Rope 1", at(9, 5, 78, 1), scale=(0.3, 0.1, 0.35), comps=[mesh("rope")]),
                        obj("Rope 2", at(9, 7, 78, 1), scale=(0.3, 0.1, 0.35), comps=[mesh("rope")])]),
          field(9, "Arena", 0, 170)]
    levels.append(l9)

    # Level 10: on foot from the start: the child home, then the camel back to its village.
    l10 = [first_character(10, at(10, -6, 8), drop_to_camel(10),
                           pivot="Pivot", active=True, goods="child", k=WALKER_SCALE_L10),
           delivery_chain(10, at(10, -8, 0)[0], 16, "child", stops=3, pivot="Pivot", k=WALKER_SCALE_L10),
           field(10, "Dig Site", 30, 30, size=(20, 20)),
           obj("Village", at(10, -2, 118), scale=(BUILDING_SCALE,) * 3, comps=[mesh("house", "default", True, False)]),
           *well_sweeps(10, 14, 124),
           # Beside the farmer's way, not behind him: the on-foot camera starts behind the farmer.
           obj("Parked Car", at(10, -14, 8), tag="TrafficCar",
               comps=[box((4, 1.6, 2), (0, 0.8, 0)), box((4.6, 2, 2.6), (0, 1, 0), trigger=True),
                      comp("RigidBody", mass=1000, isKinematic=True)],
               children=[obj("Parked Car Model", (0, 0, 0), (0, 90, 0), comps=[mesh("traffic_car", "default", True)])]),
           trigger_marker("Ditch", at(10, -2, 7), "fail", (3, 2, 2), model="water_tank"),
           obj("Show Joystick", comps=[comp("EnableImages", images=["/HUD/Joystick/Knob"])])]
    levels.append(l10)
    # Each driving phase's places, in the order the level asks for them; l1 to l9 in the list above.
    for n, places in WAYPOINT_LEGS.items():
        levels[n - 1].append(obj("Waypoint Legs", comps=[comp("Waypoint", arrow="/HUD/Waypoint", area="/HUD/Waypoint Area",
                                                               legs=[leg.format(n=n) for leg in places])]))
    return levels


# Where each level's driving phase goes: the implement to hitch (hitching hides it), then the field to
# work or the destination. Level 2's field is its way with the cultivator; its saw has the woods.
WAYPOINT_LEGS = {
    1: ["/Level {n}/Destination"],
    2: [slot_path(2, "CultivatorSimple"), "/Level {n}/Field"],
    3: [slot_path(4, "Sprayer"), "/Level {n}/Destination"],
    4: [slot_path(6, "SeedDrill"), "/Level {n}/Field"],
    5: [slot_path(8, "Sprayer"), "/Level {n}/Field"],
    6: [slot_path(10, "RedOrangeCultivator"), "/Level {n}/Field"],
    7: ["/Level {n}/Destination"],
    8: [slot_path(14, "DummyTrolley"), "/Level {n}/Destination"],
    9: ["/Level {n}/Destination"],
}


def traffic_wheels():
    """Wheels turn about their own z: each wheel's z lies along its axle, its tyre turned back."""
    return [obj(f"Traffic Wheel {i}", (x, 0.33, z), (0, 90, 0), comps=[comp("rotateTrafficWheel")],
                children=[obj("Tyre", rot=(0, -90, 0), comps=[mesh("car_wheel")])])
            for i, (x, z) in enumerate([(-0.78, -1.3), (0.78, -1.3), (-0.78, 1.3), (0.78, 1.3)])]


def well_sweeps(level, x, z):
    """Two animal-driven well wheels lying flat, turning in opposite senses about the vertical."""
    sweep = lambda name, dx, rotator: obj(name, at(level, x + dx, z, 0.4), comps=[comp(rotator)], children=[
        obj(name + " Wheel", rot=(90, 0, 0), scale=(0.5, 0.5, 0.5), comps=[mesh("windmill_blades")]),
        obj(name + " Well", (0, -0.4, 0), comps=[mesh("well", "default", True)])])
    return [sweep("Well Sweep East", 4, "RotateWell"), sweep("Well Sweep West", -4, "RotateWell1")]


def vehicles_list():
    """The 19 vehicles: entry 0 for level 1, entries 2L-3 and 2L-2 for level L."""
    v = [tractor("Tractor 1", 0, k=1)]
    v.append(tractor("Tractor 2", 1, saw=True))
    v.append(implement("CultivatorSimple", "cultivator_simple", at(2, 0, 40)))
    v.append(tractor("Tractor 3", 3))
    v.append(implement("Sprayer", "sprayer", at(3, 0, 35)))
    v.append(tractor("Tractor 4", 5))
    v.append(implement("SeedDrill", "seed_drill", at(4, 0, 40)))
    v.append(tractor("Tractor 5", 7))
    v.append(implement("Sprayer", "sprayer", at(5, 0, 40)))
    v.append(tractor("Tractor 6", 9))
    v.append(implement("RedOrangeCultivator", "cultivator_red", at(6, 0, 40)))
    v.append(harvester("Harvester 7", 11))
    v.append(obj("Camel Stable 7", at(7, -30, 60), active=False, comps=[mesh("well", "default", True)]))
    v.append(tractor("Tractor 8", 13))
    v.append(implement("DummyTrolley", "trolley", at(8, 0, 45)))
    v.append(tractor("Tractor 9", 15))
    v.append(obj("Arena Stands 9", at(9, 20, 170), active=False, comps=[mesh("fence", "default", True, True)]))
    v.append(excavator("Excavator 10", 17))
    v.append(obj("Village Well 10", at(10, 10, 110), active=False, comps=[mesh("well", "default", True)],
                 children=[obj("Wheel", (0.95, 1.7, 0), comps=[comp("rotateWaterWellWheel"), mesh("well_wheel")])]))
    return [obj(f"Slot {i}", children=[vehicle]) for i, vehicle in enumerate(v)]


def setting_row(name, label_name, label_key, pos, component, call, at="/Panels/settingsScreen/Card", width=410,
                **fields):
    """A row of a settings panel: a button whose label (its child) says the setting's choice in
    use, and the component on it that makes the next choice on each click."""
    path = f"{at}/{name}"
    return button(name, None, "center", pos, (width, 46), color=(0.25, 0.45, 0.7, 1),
                  click=[bind(path, f"{component}.{call}")],
                  extra=[comp(component, label=f"{path}/{label_name}", **fields)],
                  children=[text(label_name, label_key, "stretch", (0, 0), (-16, 0), font=26)])


def link_row(name, label_key, pos, panel, to, width=410, size=(None, 46), color=(0.25, 0.45, 0.7, 1), keys=()):
    """A button on a panel's card that leaves the panel for another (`to`, a panel name; None only
    closes it)."""
    path = f"/Panels/{panel}/Card/{name}"
    link = comp("PanelLink", close=f"/Panels/{panel}", **({"open": f"/Panels/{to}"} if to else {}))
    return button(name, label_key, "center", pos, (size[0] or width, size[1]), color=color,
                  click=[bind(path, "PanelLink.Go")], extra=[link, *([shortcut(*keys)] if keys else [])], font=26)


# The settings of the game, one SettingButton row each (src/game/menus/SettingButton.cpp names what
# each does). A new setting is one more entry of that table and one more row here: on the settings
# panel (settings_panel), or, for the way the game is played, on the controls panel.
CONTROL_ROWS = [("TiltButton", "settings.tiltOff", "tilt"),
                ("SteerSensitivityButton", "settings.steerSensitivity", "steerSensitivity"),
                ("TiltSensitivityButton", "settings.tiltSensitivity", "tiltSensitivity"),
                ("HeldButtonsButton", "settings.heldHold", "heldButtons"),
                ("FullscreenButton", "settings.fullscreenOff", "fullscreen")]

# The actions of the game's table that a player may give keys (src/content/controls/Actions.cpp),
# as the keys panel lists them: the test of the shipped scenes checks that none is missing.
BOUND_ACTIONS = ["Drive", "Reverse", "Left", "Right", "Brake", "Run", "Punch",
                 "Horn", "Camera", "Pause", "Settings", "Work", "Tool", "Capture"]


def settings_panel(level):
    """The settings: in a level over its HUD (its sound and steering icons, the level's controller
    MainScript's, and the way back to the farm), or from the main menu (the steering as a row)."""
    m = "/Main Camera"
    if level:
        top = [
            button("SoundButton", None, "center", (-200, 75), (100, 100), sprite="icon_sound_on", color=(1, 1, 1, 1),
                   click=[bind(m, "MainScript.SoundOn")]),
            button("SteeringButton", None, "center", (0, 75), (100, 100), sprite="icon_steering_wheel",
                   color=(1, 1, 1, 1), click=[bind(m, "MainScript.Steering")],
                   children=[image("SteeringGlow", "stretch", (0, 0), (16, 16), "button_round", (1, 0.9, 0.3, 0.5),
                                   enabled=False, raycast=False)]),
            button("ArrowsButton", None, "center", (200, 75), (100, 100), sprite="icon_arrows", color=(1, 1, 1, 1),
                   click=[bind(m, "MainScript.Buttons")],
                   children=[image("ArrowGlow", "stretch", (0, 0), (16, 16), "button_round", (1, 0.9, 0.3, 0.5),
                                   raycast=False)]),
            # Each icon says what it is.
            text("Sound Label", "settings.sound", "center", (-200, 0), (200, 32), TYPE["small"]),
            text("Steering Label", "settings.wheel", "center", (0, 0), (200, 32), TYPE["small"]),
            text("Arrows Label", "settings.arrows", "center", (200, 0), (200, 32), TYPE["small"]),
        ]
        close = button("Close", "settings.close", "center", (-215, -240), (340, 64),
                       click=[bind(m, "MainScript.resume")], extra=[shortcut("Pause", "MenuBack")])
    else:
        top = [setting_row("SteeringChoiceButton", "Steering Label", "settings.steeringWheel", (0, 60), "SettingButton",
                           "Next", setting="steering")]
        close = link_row("Close", "common.back", (-215, -240), "settingsScreen", None, size=(340, 64),
                         color=(0.2, 0.55, 0.25, 1), keys=("Settings", "MenuBack"))
    return layer("settingsScreen", (0, 0, 0, 0.45), active=False, children=[
      card("Card", (0, -28), (930, 500), [
        text("Settings Title", "settings.title", "center", (0, 180), (500, 70), 48),
        *top,
        *volume_slider("settings.music", "MusicSlider", -40, music=True),
        *volume_slider("settings.effects", "EffectsSlider", -80, music=False),
        # The rows, two abreast: the controls and graphics, language and text size; the waypoint beside the way back.
        link_row("ControlsButton", "settings.controls", (-215, -126), "settingsScreen", "controlsScreen"),
        setting_row("GraphicsButton", "Graphics Label", "settings.graphicsHigh", (-215, -178), "SettingButton",
                    "Next", setting="quality"),
        setting_row("LanguageButton", "Language Label", "settings.language", (215, -126), "SettingButton", "Next",
                    setting="language"),
        setting_row("TextSizeButton", "Text Size Label", "settings.textSize", (215, -178), "SettingButton", "Next",
                    setting="textSize"),
        setting_row("WaypointButton", "Waypoint Label", "settings.waypointOff", (215, -240), "SettingButton", "Next",
                    setting="waypoint"),
        close]),
    ])


def controls_panel():
    """How the game is played: tilt, how strongly steering turns, held buttons, the window, and
    the way to the keys. Back goes to the settings."""
    p = "controlsScreen"
    rows = [setting_row(name, name + " Label", key, (0, 125 - 55 * i), "SettingButton", "Next", at=f"/Panels/{p}/Card",
                        width=600, setting=setting)
            for i, (name, key, setting) in enumerate(CONTROL_ROWS)]
    return layer(p, (0, 0, 0, 0.45), active=False, children=[
      # The titles stay below a menu's banner.
      card("Card", (0, -20), (700, 520), [
        text("Controls Title", "controls.title", "center", (0, 195), (500, 70), 48),
        *rows,
        link_row("KeysButton", "settings.keys", (0, 125 - 55 * len(rows)), p, "keysScreen", width=600),
        link_row("Back", "common.back", (0, -240), p, "settingsScreen", size=(340, 64), color=(0.2, 0.55, 0.25, 1),
                 keys=("MenuBack",))]),
    ])


def keys_panel():
    """One row for each action a player may give keys (KeyBindingButton): a press, then the new
    key or controller button. Back goes to the controls."""
    p = "keysScreen"
    half = (len(BOUND_ACTIONS) + 1) // 2
    rows = []
    for i, action in enumerate(BOUND_ACTIONS):
        col, row = i // half, i % half
        name = f"{action} Key"
        path = f"/Panels/{p}/Card/{name}"
        rows.append(button(name, None, "center", (-235 + 470 * col, 112 - 47 * row), (450, 43),
                           color=(0.25, 0.45, 0.7, 1), click=[bind(path, "KeyBindingButton.Listen")],
                           extra=[comp("KeyBindingButton", action=action, label=f"{path}/{name} Label")],
                           children=[text(f"{name} Label", "keys.row", "stretch", (0, 0), (-16, 0), font=22)]))
    return layer(p, (0, 0, 0, 0.45), active=False, children=[
      card("Card", (0, -28), (980, 506), [
        text("Keys Title", "keys.title", "center", (0, 198), (700, 52), 44),
        text("Keys Hint", "keys.hint", "center", (0, 156), (940, 36), TYPE["small"]),
        *rows,
        button("ResetKeys", "keys.reset", "center", (-215, -240), (340, 64), color=(0.5, 0.3, 0.2, 1),
               click=[bind(f"/Panels/{p}/Card/ResetKeys", "ResetKeys.Reset")], extra=[comp("ResetKeys")], font=26),
        link_row("Back", "common.back", (215, -240), p, "controlsScreen", size=(340, 64), color=(0.2, 0.55, 0.25, 1),
                 keys=("MenuBack",))]),
    ])


def volume_slider(label, name, y, music):
    """A volume slider of the settings panel: its label, and the track (a button; VolumeSlider) with
    the fill that shows the volume. Letting go clicks, as every HUD button does, so the player hears
    the effects at their new level."""
    return [text(name + " Label", label, "center", (-250, y), (160, 40), 28, align="right"),
            button(name, None, "center", (40, y), (400, 30), sprite="", color=(0.15, 0.15, 0.15, 0.9),
                   release=[bind("/Main Camera", "AudioScript.playButtonClickSound")],
                   extra=[comp("VolumeSlider", music=music, fill=f"/Panels/settingsScreen/Card/{name}/Fill")],
                   children=[image("Fill", "stretch", (0, 0), (-8, -8), "", (0.95, 0.75, 0.25, 1), raycast=False,
                                   fill=1)])]


# The HUD keeps clear of a phone's rounded corners and camera cut-out: controls at the screen's
# edges stand this far in (canvas units), and none sits where the ad banner shows at the top centre.
SAFE_X, SAFE_Y = 40, 16
# The ad banner's strip at the top centre: 50 of a screen's 360 device units high, which comes to
# at most 116 canvas units (on a 4:3 screen).
BANNER_STRIP = 120


def safe(anchor, pos):
    """`pos` of a control anchored at `anchor`, moved in by the safe-area margin."""
    x, y = pos
    if "left" in anchor:
        x += SAFE_X
    if "right" in anchor:
        x -= SAFE_X
    if anchor.startswith("top"):
        y -= SAFE_Y
    if anchor.startswith("bottom"):
        y += SAFE_Y
    return (x, y)


def shortcut(*actions):
    """Actions that work a button as a click does: the game's table of actions says which keys and
    controller buttons hold them (src/content/controls/Actions.cpp)."""
    return comp("KeyShortcut", actions=list(actions))


def hud():
    m = "/Main Camera"
    pedals = "/HUD/Gameplaybuttons"
    gp = [
        button("Gas", None, "bottomright", safe("bottomright", (-90, 110)), (120, 170), sprite="pedal_gas",
               color=(1, 1, 1, 1), pressed="pedal_gas_pressed",
               press=[bind(pedals, "VehiclePedals.GasDown")], release=[bind(pedals, "VehiclePedals.GasUp")]),
        button("Brake", None, "bottomright", safe("bottomright", (-230, 90)), (120, 130), sprite="pedal_brake",
               color=(1, 1, 1, 1), pressed="pedal_brake_pressed",
               press=[bind(pedals, "VehiclePedals.BrakeDown")], release=[bind(pedals, "VehiclePedals.BrakeUp")]),
        button("Left", None, "bottomleft", safe("bottomleft", (90, 100)), (130, 130), sprite="arrow_left",
               color=(1, 1, 1, 1),
               press=[bind(pedals, "VehiclePedals.LeftDown")], release=[bind(pedals, "VehiclePedals.LeftUp")]),
        button("Right", None, "bottomleft", safe("bottomleft", (240, 100)), (130, 130), sprite="arrow_right",
               color=(1, 1, 1, 1),
               press=[bind(pedals, "VehiclePedals.RightDown")], release=[bind(pedals, "VehiclePedals.RightUp")]),
        # The wheel, when the settings choose it, in the arrows' place; its angle shows above it.
        obj("Wheel", active=False, comps=[rect("stretch", size=(0, 0))], children=[
            button("SteeringWheel", None, "bottomleft", safe("bottomleft", (175, 150)), (250, 250),
                   sprite="steering_wheel", color=(1, 1, 1, 1),
                   extra=[comp("SteeringWheel", readout="/HUD/Gameplaybuttons/Wheel/WheelAngle")],
                   press=[bind(pedals + "/Wheel/SteeringWheel", "SteeringWheel.Down")],
                   release=[bind(pedals + "/Wheel/SteeringWheel", "SteeringWheel.Up")]),
            text("WheelAngle", "0", "bottomleft", safe("bottomleft", (175, 305)), (160, 40), 26)]),
        button("Horn", None, "bottomright", safe("bottomright", (-230, 230)), (90, 90), sprite="icon_horn",
               color=(1, 1, 1, 1), click=[bind(m, "MainScript.horn")], extra=[shortcut("Horn"), comp("AlphaButtonClickMask")]),
        button("SawButton", None, "bottomright", safe("bottomright", (-350, 90)), (110, 110), sprite="saw_button",
               color=(1, 1, 1, 1), latches=True,
               extra=[comp("ShowInLevels", levels=[2]), shortcut("Tool")],
               press=[bind(slot_path(1, "Tractor 2") + "/Saw", "Cutter.OnCutterDown")],
               release=[bind(slot_path(1, "Tractor 2") + "/Saw", "Cutter.OnCutterUp")]),
        button("DigButton", None, "bottomright", safe("bottomright", (-350, 230)), (110, 110), sprite="dig",
               color=(1, 1, 1, 1),
               enabled=False, extra=[comp("FieldWorkButton", levels=[2, 4, 6, 10]), shortcut("Work")],
               click=[bind("/HUD/Gameplaybuttons/DigButton", "FieldWorkButton.Press")]),
        button("Shower", None, "bottomright", safe("bottomright", (-350, 230)), (110, 110), sprite="shower",
               color=(1, 1, 1, 1),
               enabled=False, extra=[comp("FieldWorkButton", shower=True, levels=[3, 5]), shortcut("Work")],
               click=[bind("/HUD/Gameplaybuttons/Shower", "FieldWorkButton.Press")]),
    ]
    return canvas("HUD", sort=1, children=[
        # Where the level asks the driver to go next (the level's Waypoint places and turns it): within
        # the screen below the banner's strip, away from the edges as the controls are, and clear of
        # everything else the HUD draws.
        image("Waypoint", "center", (0, 0), (84, 84), "waypoint", (1, 0.78, 0.1, 0.95), active=False, raycast=False),
        obj("Waypoint Area", comps=[rect("stretch", (0, (SAFE_Y - BANNER_STRIP) / 2),
                                         (-2 * SAFE_X, -(SAFE_Y + BANNER_STRIP)))]),
        obj("Gameplaybuttons", comps=[rect("stretch", size=(0, 0)),
                                      comp("VehiclePedals", wheel=pedals + "/Wheel/SteeringWheel"),
                                      comp("SteeringChoice", wheel=pedals + "/Wheel",
                                           arrows=[pedals + "/Left", pedals + "/Right"],
                                           wheelGlow="/Panels/settingsScreen/Card/SteeringButton/SteeringGlow",
                                           arrowsGlow="/Panels/settingsScreen/Card/ArrowsButton/ArrowGlow")],
            children=gp),
        # What walking uses, shown by OnFootHud in place of the driving controls.
        obj("OnFootButtons", active=False, comps=[rect("stretch", size=(0, 0))], children=[
            button("Jump", "hud.run", "bottomright", safe("bottomright", (-110, 120)), (150, 150), sprite="plate_accent",
                   color=(1, 1, 1, 1), font=34, latches=True,
                   extra=[comp("ScreenButton", button="Jump"), shortcut("Run")],
                   press=[bind("/HUD/OnFootButtons/Jump", "ScreenButton.Down")],
                   release=[bind("/HUD/OnFootButtons/Jump", "ScreenButton.Up")])]),
        # Pause, settings and the camera stay outside the driving group, so they are there on foot too;
        # one column at the right edge, clear of the banner at the top centre.
        button("Pause", None, "topright", safe("topright", (-60, -60)), (90, 90), sprite="icon_pause",
               color=(1, 1, 1, 1), click=[bind(m, "MainScript.PauseButton")], extra=[shortcut("Pause")]),
        button("Settings", None, "topright", safe("topright", (-60, -165)), (90, 90), sprite="icon_settings",
               color=(1, 1, 1, 1), click=[bind(m, "MainScript.SettingsButton")], extra=[shortcut("Settings")]),
        button("CameraButton", None, "topright", safe("topright", (-60, -270)), (90, 90), sprite="icon_camera",
               color=(1, 1, 1, 1), click=[bind(m, "MainScript.CameraChange")],
               extra=[shortcut("Camera")]),
        obj("CameraName", comps=[rect("topright", safe("topright", (-230, -270)), (220, 50)),
                                 comp("Text", text="", fontSize=30, color=[1, 1, 1, 1], alignment="right"),
                                 comp("CameraModeName", names=["camera.behind", "camera.close", "camera.right", "camera.left"],
                                      tags=["Pivot", "PivotUp", "PivotRight", "PivotLeft"])]),
        # Points at the button to press: the level's work button, or the saw with a tree in it.
        image("Hand", "bottomright", safe("bottomright", (-350, 330)), (90, 90), "hand", enabled=False, raycast=False,
              extra=[comp("PointingHand", targets=[f"{pedals}/DigButton", f"{pedals}/Shower", f"{pedals}/SawButton"])]),
        # The field-work bar, only in the levels that fill it: an opaque dark track, a bright fill and
        # the percentage. The crop level counts its plants instead.
        image("Progress Frame", "top", (0, -150), (420, 36), "white", (0.08, 0.08, 0.08, 1), raycast=False,
              extra=[comp("ImagesInLevels", levels=[2, 4, 5, 6])],
              children=[image("ProcessingFilling", "stretch", (0, 0), (-6, -6), "white", (0.45, 0.95, 0.2, 1),
                              raycast=False, fill=0),
                        obj("Percent", comps=[rect("stretch", size=(0, 0)),
                                              comp("Text", key="hud.percent", args=["0"], fontSize=24, color=[1, 1, 1, 1],
                                                   alignment="center"),
                                              comp("FillPercent", bar="/HUD/Progress Frame/ProcessingFilling")])]),
        # On a dark plate like the progress bar's: pale text alone was lost against the sky and crop.
        obj("Crop Count", comps=[rect("top", (0, -150), (300, 50)),
                                 comp("Image", sprite="white", color=[0.08, 0.08, 0.08, 0.85], raycastTarget=False),
                                 comp("Text", text="0 / 241", fontSize=36, color=[1, 0.95, 0.6, 1], alignment="center"),
                                 comp("CropCount", needed=241), comp("ShowInLevels", levels=[7])]),
        # The left column stays narrow: on a 4:3 screen the banner leaves only about 180 units beside it.
        obj("Timer", comps=[rect("topleft", safe("topleft", (65, -40)), (120, 50)),
                            comp("Text", text="00:00", fontSize=34, color=[1, 1, 1, 1], alignment="center"),
                            comp("LevelClock")]),
        # The fuel gauge belongs to the level whose needle runs.
        obj("Gauge", comps=[rect("topleft", safe("topleft", (65, -135)), (120, 120)), comp("ShowInLevels", levels=[8])],
            children=[
            # The needle stands on the dial's centre and turns about its foot.
            image("Dial", "stretch", (0, 0), (0, 0), "gauge", raycast=False, children=[
                obj("Needle", comps=[rect("center", (0, 0), (10, 52), pivot=[0.5, 0.1]),
                                     comp("Image", sprite="needle", color=[0.9, 0.1, 0.1, 1], raycastTarget=False)])])]),
        image("Joystick", "bottomleft", safe("bottomleft", (160, 160)), (220, 220), "joystick_base", (1, 1, 1, 0.0),
              raycast=False,
              children=[image("Knob", "stretch", (0, 0), (0, 0), "joystick_base", enabled=False,
                              extra=[comp("Button", interactable=True, onClick=[],
                                          onPress=[bind("/HUD/Joystick/Knob", "ScreenJoystick.Down")],
                                          onRelease=[bind("/HUD/Joystick/Knob", "ScreenJoystick.Up")]),
                                     comp("ScreenJoystick", knob="/HUD/Joystick/Knob/Thumb")],
                              children=[image("Thumb", "center", (0, 0), (96, 96), "joystick_knob", enabled=False,
                                              raycast=False)])]),
        # No label: a label would show while the button's image is still hidden.
        button("RopePull", None, "bottomright", safe("bottomright", (-295, 120)), (150, 150), sprite="rope_pull",
               enabled=False,
               color=(1, 1, 1, 1), latches=True, extra=[shortcut("Tool")],
               press=[bind("/Level 9/Rope Game", "RopePull.RopePullDown")],
               release=[bind("/Level 9/Rope Game", "RopePull.RopePullup")]),
        obj("On Foot", comps=[comp("OnFootHud", joystick="/HUD/Joystick/Knob", driving=pedals,
                                   walking="/HUD/OnFootButtons")]),
    ])


def panels():
    """The panels over the HUD, on a canvas of their own: while one is up the HUD's canvas is off
    (ModalPanels), so a panel has the whole screen. The fade overlay comes last, over everything."""
    m = "/Main Camera"
    names = ["Objective", "PauseScreen", "settingsScreen", "controlsScreen", "keysScreen", "WatchAdDialogue"]
    return canvas("Panels", sort=2, extra=[comp("ModalPanels", panels=[f"/Panels/{n}" for n in names], covered="/HUD")],
                  children=[
        # Shown by the level's start (MainScript), not before: a click before the first frame finds none.
        # The panel has the screen to itself: room for the longest title and hint at the largest text size.
        image("Objective", "center", (0, -25), (1000, 500), "panel", (0.12, 0.3, 0.15, 0.95), active=False, children=[
            text("Objective Title", "objective.heading", "top", (0, -40), (600, 60), 40, (1, 0.9, 0.5, 1)),
            text("ObjText", "", "center", (0, 105), (900, 130), 28),
            obj("PlayHint", comps=[rect("center", (0, -50), (920, 170)),
                                   comp("Text", text="", fontSize=23, color=[1, 0.92, 0.65, 1], alignment="center"),
                                   comp("LevelHint", texts=[f"hint.{n}" for n in range(1, 11)])]),
            button("OkButton", "common.ok", "bottom", (0, 50), (220, 66), click=[bind(m, "MainScript.OkButton")],
                   extra=[shortcut("MenuPress")]),
        ]),
        # The titles sit below the progress bar (its bottom is 168 units from the top).
        layer("PauseScreen", (0, 0, 0, 0.45), active=False, children=[
          card("Card", (0, 15), (440, 420), [
            text("Paused", "pause.title", "center", (0, 175), (400, 80), 56),
            button("Resume", "pause.resume", "center", (0, 95), (300, 68), click=[bind(m, "MainScript.resume")],
                   extra=[shortcut("Pause", "MenuBack")]),
            button("Restart", "pause.restart", "center", (0, 15), (300, 68), color=(0.25, 0.45, 0.7, 1),
                   click=[bind(m, "MainScript.Restart")]),
            button("Levels", "pause.levels", "center", (0, -65), (300, 68), color=(0.25, 0.45, 0.7, 1),
                   click=[bind(m, "MainScript.nextlevel")]),
            button("Home", "common.mainMenu", "center", (0, -145), (300, 68), color=(0.5, 0.3, 0.2, 1),
                   click=[bind(m, "MainScript.HomeButton")])]),
            # Kept below the card and inside a 4:3 screen's width; written from the keys in use.
            obj("Keys", comps=[rect("bottom", (0, 65), (1000, 120)),
                               comp("Text", text="", fontSize=20, color=[1, 1, 1, 0.9], alignment="center"),
                               comp("KeyHelp", touch="pause.touch")]),
        ]),
        settings_panel(level=True),
        controls_panel(),
        keys_panel(),
        layer("WatchAdDialogue", (0, 0, 0, 0.55), active=False,
              extra=[comp("SecondChance")], children=[card("Card", (0, 10), (980, 420), [
                  text("Crash Title", "crash.title", "center", (0, 170), (600, 80), 56),
                  text("Crash Text", "crash.text", "center", (0, 55), (900, 110), 34),
                  button("WatchAdButton", "crash.watch", "center", (0, -50), (460, 80),
                         click=[bind("/Panels/WatchAdDialogue", "SecondChance.Watch")], extra=[shortcut("MenuPress")]),
                  button("GiveUp", "crash.giveUp", "center", (0, -150), (300, 70), color=(0.5, 0.3, 0.2, 1),
                         click=[bind("/Panels/WatchAdDialogue", "SecondChance.GiveUp")])])]),
        layer("FadingBg", (0, 0, 0, 0), tag="FadingBg", raycast=False),
    ])


def gameplay_scene():
    levels = level_objects()
    objectives = []
    for n, content in enumerate(levels, start=1):
        objectives.append(obj(f"Level {n}", active=False,
                              children=content + [ambience(lambda x, z, y, n=n: at(n, x, z, y)),
                                                  level_dressing(n)]))
    positions = [obj(f"Start {n}", at(n, 0, 0, 0.2)) for n in range(1, 11)]
    objects = [
        camera(pos=(0, 6, -14), rot=(12, 0, 0), comps=[
            comp("MainScript", Positions=[f"/Starts/Start {n}" for n in range(1, 11)],
                 Objectives=[f"/Level {n}" for n in range(1, 11)],
                 Vehicles=[f"/{slot['name']}/{slot['children'][0]['name']}" for slot in vehicles_list()],
                 PauseScreen="/Panels/PauseScreen", Objective="/Panels/Objective", settingsScreen="/Panels/settingsScreen",
                 camerabutton="/HUD/CameraButton", Gameplaybuttons="/HUD/Gameplaybuttons",
                 TimeText="/HUD/Timer", ObjText="/Panels/Objective/ObjText", Sound="/Panels/settingsScreen/Card/SoundButton",
                 soundoff="icon_sound_on", soundon="icon_sound_off",
                 watchaddialogue="/Panels/WatchAdDialogue", watchadd="/Panels/WatchAdDialogue/Card/WatchAdButton"),
            AUDIO,
            comp("AudioListener"),
            comp("SmoothFollow", enabled=False, rotationDamping=3, heightDamping=2),
            comp("UtilitySmoothFollow", rotationDamping=3, heightDamping=2),
            comp("ScreenShot", Canvas="/HUD"),
            comp("FollowByLevel", levels=[2, 3, 4, 5, 6, 7, 8, 9]),
            # After the follow views: a crash's knock rides on where they put the camera.
            comp("CameraShake"),
            comp("MusicDuck"),
        ]),
        ADS,
        obj("Sun", (0, 60, 0), (50, 30, 0)),
        ground(),
        obj("Starts", children=positions),
        *vehicles_list(),
    ]
    objects += objectives
    objects.append(hud())
    objects.append(panels())
    prefabs = {
        "Crop": {"name": "Crop",
                 "components": [comp("Level2script"), box((0.8, 1.2, 0.8), (0, 0.6, 0), trigger=True)],
                 "children": [obj("Crop Model", scale=(1.8, 1.3, 1.8), comps=[mesh("crop", "default")])]},
    }
    write("gameplay.json", objects, prefabs)


def text_table():
    """The text table the scenes' keys name, for the game to read: every key in every language."""
    # A key written twice in the table keeps only its last texts: refuse it rather than lose some.
    import ast
    with open(os.path.join(HERE, "texts.py"), encoding="utf-8") as f:
        table = next(n.value for n in ast.parse(f.read()).body
                     if isinstance(n, ast.Assign) and n.targets[0].id == "TEXTS")
    seen = set()
    for key in table.keys:
        if key.value in seen:
            raise SystemExit(f"make-scenes: the text '{key.value}' is in scripts/texts.py twice")
        seen.add(key.value)
    codes = [code for code, _ in LANGUAGES]
    for key, texts in TEXTS.items():
        if len(texts) != len(codes) or not all(texts):
            raise SystemExit(f"make-scenes: the text '{key}' needs one text in each of {', '.join(codes)}")
    dump = lambda v: json.dumps(v, ensure_ascii=False)
    languages = ",\n".join("  " + dump({"code": code, "name": name}) for code, name in LANGUAGES)
    texts = ",\n".join(f"  {dump(key)}: {dump(dict(zip(codes, t)))}" for key, t in TEXTS.items())
    # One key a line, in the letters of each language: easy to read and to diff.
    with open(os.path.join(OUT, "texts.json"), "w", encoding="utf-8") as f:
        f.write('{"languages": [\n' + languages + '\n],\n"texts": {\n' + texts + "\n}}\n")


def build_list():
    with open(os.path.join(OUT, "build"), "w") as f:
        f.write("# The scenes in build order: file, then the names it answers to.\n")
        f.write("# The gameplay scene comes right after level selection, where Escape returns to.\n")
        for line in ["startup.json Startup", "mainmenu.json MainMenu", "vehicles.json VehicleSelection",
                     "loading.json Loading", "levelselection.json LevelSelection", "gameplay.json Gameplay GamePlay",
                     "gameover.json GameOver"]:
            f.write(line + "\n")


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--out":
        OUT = sys.argv[2]
    elif len(sys.argv) != 1:
        sys.exit("usage: make-scenes.py [--out DIR]   (without --out it rewrites scenes/)")
    os.makedirs(OUT, exist_ok=True)
    startup_scene()
    main_menu_scene()
    vehicle_selection_scene()
    loading_bar_scene()
    level_selection_scene()
    gameplay_scene()
    game_over_scene()
    build_list()
    text_table()
