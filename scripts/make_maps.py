#!/usr/bin/env python3
"""Writes every map template of the game into content/map/: the town "lobby", the farm dungeons
"dungeon1".."dungeon10" and the arena ladder "arena1".."arena20".

Each map is one object carrying a `dungeon` component, with its floor, walls, entrances, portals and (in the
town) townsmen and the pet chick as children. Every node that shows carries a `look` component: shapes in
field units relative to the node, colours #RRGGBBAA; floors and the marks on them draw first (orders at or
below -100), the names of townsmen and portals float as world texts. The output depends only on the tables below, so the same
run always writes the same files; change a dungeon's row and run again.

    scripts/make_maps.py [--out CONTENT_DIR] [--check]

--check writes nothing and exits 1 when a file on disk differs from what would be written.
"""
import argparse
import json
import os
import random
import sys

# ---------------------------------------------------------------- the farm dungeons

# Monster templates of each floor (element floor - 1). Each unit template's note lists the floors it is made
# for; keep the two in step.
MONSTERS = {
    1: ["slime", "rat", "goblin"],
    2: ["rat", "frog", "goblin"],
    3: ["frog", "bat", "mushroom"],
    4: ["imp", "bat", "skeleton"],
    5: ["skeleton", "mushroom", "golem"],
    6: ["goblin", "imp", "ogre"],
    7: ["wraith", "frog", "skeleton"],
    8: ["salamander", "imp", "golem"],
    9: ["wraith", "bat", "ogre"],
    10: ["salamander", "golem", "wraith"],
}

# One row per dungeon: its theme, the half sizes of its walled room (x, y), the spawn radius, the inner walls
# ("pillars", "split", "ring", "none"), whether one side is a cliff the units can fall from, and how many
# monsters and rivals it keeps. The first dungeon, where a new player learns to farm, has no rivals: a rival
# there may be two levels above a hero that owns nothing yet.
DUNGEONS = {
    1: dict(theme="meadow", half=(20, 20), regen=16, inner="none", cliff=None, mon=10, rivals=0),
    2: dict(theme="forest", half=(18, 26), regen=16, inner="pillars", cliff=None, mon=12, rivals=2),
    3: dict(theme="swamp", half=(27, 20), regen=17, inner="split", cliff=None, mon=13, rivals=2),
    4: dict(theme="cave", half=(22, 22), regen=18, inner="pillars", cliff="south", mon=14, rivals=2),
    5: dict(theme="crypt", half=(21, 29), regen=19, inner="ring", cliff=None, mon=15, rivals=3),
    6: dict(theme="canyon", half=(31, 21), regen=20, inner="split", cliff=None, mon=16, rivals=3),
    7: dict(theme="marsh", half=(25, 25), regen=21, inner="ring", cliff=None, mon=17, rivals=3),
    8: dict(theme="volcano", half=(27, 27), regen=22, inner="pillars", cliff="east", mon=18, rivals=4),
    9: dict(theme="ruins", half=(25, 32), regen=23, inner="split", cliff="north", mon=19, rivals=4),
    10: dict(theme="abyss", half=(30, 30), regen=25, inner="ring", cliff=None, mon=20, rivals=4),
}

THEMES = {
    "meadow": dict(floor="#5E8C4AFF", pattern="#6F9E58FF", wall="#4B3A28FF"),
    "forest": dict(floor="#3F6B3AFF", pattern="#2F5530FF", wall="#2B2A1EFF"),
    "swamp": dict(floor="#4D5B3AFF", pattern="#3C6A5AFF", wall="#2F3325FF"),
    "cave": dict(floor="#5A544EFF", pattern="#6B645CFF", wall="#2E2A27FF"),
    "crypt": dict(floor="#4A4A58FF", pattern="#5B5B6BFF", wall="#25252EFF"),
    "canyon": dict(floor="#A8703FFF", pattern="#B98350FF", wall="#6B3F22FF"),
    "marsh": dict(floor="#56704EFF", pattern="#4A8C8CFF", wall="#33402FFF"),
    "volcano": dict(floor="#4A2E2AFF", pattern="#C2461EFF", wall="#1E1412FF"),
    "ruins": dict(floor="#8C8677FF", pattern="#A09A88FF", wall="#4F4A3EFF"),
    "abyss": dict(floor="#2C2440FF", pattern="#4B3A70FF", wall="#120E1CFF"),
    "arena": dict(floor="#B79B6BFF", pattern="#C9AE7DFF", wall="#5C4630FF"),
    "sky": dict(floor="#9FB7C9FF", pattern="#B5CCDBFF", wall="#50606EFF"),
    "town": dict(floor="#7FA65AFF", pattern="#C8B68AFF", wall="#6B5238FF", patch="#8AB464FF"),
}

EDGE_COLOR = "#1A1A1AFF"  # the drop beyond a floor edge
WALL_THICK = 1.0

# Draw orders: the void beyond the map, the floors, the marks on the floors, then everything standing.
ORDER_BACKGROUND = -300
ORDER_FLOOR = -200
ORDER_MARK = -150

# ---------------------------------------------------------------- the arena ladder

ARENA_STEPS = 20


def arena_row(step):
    """Size, rivals, monsters and falling edges of arena step 1..20: the ladder grows harder as it climbs."""
    regen = round(15 + 0.5 * step, 2)  # 15.5 at step 1 up to 25 at step 20
    return dict(
        dungeonNum=(step + 1) // 2,
        regen=regen,
        rivals=3 + (step + 1) // 2,          # 4 at step 1 up to 13 at step 20
        mon=0 if step < 5 else step // 4,    # a few monsters from step 5 on
        fall=step % 3 == 0,                  # steps 3, 6, ... 18 are platforms with open edges
    )


# ---------------------------------------------------------------- node builders


def rect(at, size, color, **extra):
    shape = {"shape": "rect", "at": [round(at[0], 3), round(at[1], 3)], "size": [round(size[0], 3), round(size[1], 3)],
             "color": color}
    shape.update(extra)
    return shape


def circle(at, radius, color, **extra):
    shape = {"shape": "circle", "at": [round(at[0], 3), round(at[1], 3)], "radius": radius, "color": color}
    shape.update(extra)
    return shape


def ring(at, radius, color, width):
    return {"shape": "ring", "at": [round(at[0], 3), round(at[1], 3)], "radius": radius, "color": color,
            "width": width}


def look(shapes, order=0, shadow=False, upright=False):
    """The `look` component drawing the shapes."""
    comp = {"type": "look", "shapes": shapes}
    if order:
        comp["order"] = order
    if shadow:
        comp["shadow"] = True
    if upright:
        comp["upright"] = True
    return comp


def shade(color, factor):
    """The colour darker (factor < 1) or lighter (factor > 1), alpha kept."""
    rgb = [int(color[1 + 2 * i:3 + 2 * i], 16) for i in range(3)]
    if factor <= 1:
        rgb = [round(c * factor) for c in rgb]
    else:
        rgb = [round(c + (255 - c) * (factor - 1)) for c in rgb]
    return "#%02X%02X%02X%s" % (rgb[0], rgb[1], rgb[2], color[7:9])


# How far ahead the hero brains look for floor before they turn away from an edge.
LOOK_AHEAD = 10


def floor_tile(name, center, size, theme, rng, cliff=False, walled=()):
    """A floor piece: a trigger on the floor layer that touches nothing; the grounded test finds it by point.
    A floor with open edges (cliff) shows a rock face below its south edge and a dark rim all round.
    Beyond each walled side ("west", "east", "south", "north") the ground reaches on unseen for LOOK_AHEAD
    units: nothing can fall there, so a brain heading for the wall must not think it is at an edge."""
    t = THEMES[theme]
    w, h = size
    reach = {side: (LOOK_AHEAD if side in walled else 0) for side in ("west", "east", "south", "north")}
    ground = [round(w + reach["west"] + reach["east"], 3), round(h + reach["south"] + reach["north"], 3)]
    ground_at = [round((reach["east"] - reach["west"]) / 2, 3), round((reach["north"] - reach["south"]) / 2, 3)]
    shapes = []
    if cliff:
        shapes.append(rect((0, -0.45), (w, h + 0.9), shade(t["floor"], 0.45)))
        shapes.append(rect((0, -h / 2 - 0.45), (w, 0.9), shade(t["wall"], 0.8), outline="#00000060", width=0.08))
    shapes.append(rect((0, 0), size, t["floor"], outline=shade(t["floor"], 0.55 if cliff else 0.7),
                       width=0.3 if cliff else 0.15))
    # Patches of the pattern colour so a floor reads as ground, not as a flat box. They take their places from
    # the map's own random sequence (which also places pillars and wings); the rest of the detail draws from
    # a sequence of the floor's own, so adding detail never moves anything that matters to play.
    detail = random.Random("%s %s %s" % (name, center, size))
    for _ in range(max(2, int(w * h / 40))):
        pw, ph = rng.uniform(0.8, 2.2), rng.uniform(0.6, 1.6)
        x = rng.uniform(-w / 2 + pw / 2, w / 2 - pw / 2)
        y = rng.uniform(-h / 2 + ph / 2, h / 2 - ph / 2)
        shapes.append(rect((x, y), (pw, ph), t.get("patch", t["pattern"]), angle=round(detail.uniform(-20, 20), 1)))
    # Small detail: tufts or pebbles in a darker and a lighter tone.
    for _ in range(max(4, int(w * h / 25))):
        x = detail.uniform(-w / 2 + 0.3, w / 2 - 0.3)
        y = detail.uniform(-h / 2 + 0.3, h / 2 - 0.3)
        tone = shade(t["floor"], 0.78) if detail.random() < 0.5 else shade(t["floor"], 1.18)
        shapes.append(circle((x, y), round(detail.uniform(0.08, 0.2), 3), tone))
    return {
        "name": name,
        "layer": "floor",
        "position": [round(center[0], 3), round(center[1], 3), 0],
        "components": [look(shapes, order=ORDER_FLOOR),
                       dict({"type": "box_collider", "size": ground, "is_trigger": True, "mask": 0},
                            **({"offset": ground_at} if any(ground_at) else {}))],
    }


def wall_look(size, color):
    """A block seen from above: its side a shade darker below its top face, an outline round both."""
    w, h = size
    rim = min(0.25, min(w, h) * 0.25)
    return look([rect((0, -rim / 2), (w, h + rim), shade(color, 0.6), outline="#00000090", width=0.06),
                 rect((0, rim / 2), (w - 0.1, h - rim - 0.05), color),
                 rect((0, h / 2 - 0.12), (w - 0.2, 0.08), shade(color, 1.25))])


def wall(name, center, size, theme):
    t = THEMES[theme]
    return {
        "name": name,
        "tag": "wall",
        "layer": "wall",
        "position": [round(center[0], 3), round(center[1], 3), 0],
        "components": [wall_look(size, t["wall"]),
                       {"type": "box_collider", "size": [round(size[0], 3), round(size[1], 3)]}],
    }


def room_walls(half, theme, open_side=None):
    """The four walls round a room of half sizes (x, y); open_side leaves one side without a wall."""
    hx, hy = half
    t = WALL_THICK
    sides = {
        "north": ((0, hy + t / 2), (2 * hx + 2 * t, t)),
        "south": ((0, -hy - t / 2), (2 * hx + 2 * t, t)),
        "east": ((hx + t / 2, 0), (t, 2 * hy)),
        "west": ((-hx - t / 2, 0), (t, 2 * hy)),
    }
    return [wall("wall_" + side, c, s, theme) for side, (c, s) in sides.items() if side != open_side]


def inner_walls(kind, half, regen, theme, rng):
    """Walls inside the room that shape the way through it; they stay clear of the middle."""
    hx, hy = half
    out = []
    if kind == "pillars":
        n = 0
        for sx in (-1, 1):
            for sy in (-1, 1):
                x = sx * regen * rng.uniform(0.45, 0.6)
                y = sy * regen * rng.uniform(0.45, 0.6)
                out.append(wall("pillar%d" % n, (x, y), (1.4, 1.4), theme))
                n += 1
    elif kind == "split":
        # Two partitions from opposite walls, leaving a gap in the middle: an S-shaped way through.
        length = (hx if hx >= hy else hy) * 0.55
        if hx >= hy:
            out.append(wall("partition0", (-hx * 0.35, hy - length / 2), (WALL_THICK, length), theme))
            out.append(wall("partition1", (hx * 0.35, -hy + length / 2), (WALL_THICK, length), theme))
        else:
            out.append(wall("partition0", (-hx + length / 2, hy * 0.35), (length, WALL_THICK), theme))
            out.append(wall("partition1", (hx - length / 2, -hy * 0.35), (length, WALL_THICK), theme))
    elif kind == "ring":
        # Four short walls round the middle with the corners open.
        r = regen * 0.45
        seg = r * 0.9
        out.append(wall("ring_n", (0, r), (seg, WALL_THICK * 0.8), theme))
        out.append(wall("ring_s", (0, -r), (seg, WALL_THICK * 0.8), theme))
        out.append(wall("ring_e", (r, 0), (WALL_THICK * 0.8, seg), theme))
        out.append(wall("ring_w", (-r, 0), (WALL_THICK * 0.8, seg), theme))
    return out


def entrance(num, at):
    return {
        "name": "entrance%d" % num,
        "position": [round(at[0], 3), round(at[1], 3), 0],
        "components": [{"type": "entrance", "num": num},
                       look([circle((0, 0), 0.6, "#FFFFFF30"), ring((0, 0), 0.6, "#FFFFFF90", 0.06)],
                            order=ORDER_MARK)],
    }


def label(text_code=None, y=1.6, size=0.5):
    """A text node above a townsman or portal; the townsman or portal fills it in, or a fixed code does. The
    text floats on the field as a world text, white with a dark outline."""
    node = {
        "name": "label",
        "position": [0, y, -1],
        "components": [{"type": "text_element", "font_size": round(size * 52), "outline_color": "#000000C0"}],
    }
    if text_code:
        node["components"].append({"type": "local_3d_tx", "code": text_code})
    return node


def portal_look(color):
    """A glowing pool: a soft halo, the pool with a white rim, a bright eye and four swirl marks."""
    return look([circle((0, 0), 1.35, color[:7] + "40"),
                 circle((0, 0), 1.1, color, outline="#FFFFFFFF", width=0.1),
                 ring((0, 0), 0.85, "#FFFFFF70", 0.08),
                 circle((0, 0), 0.55, "#FFFFFF80"),
                 circle((0, 0), 0.25, "#FFFFFFE0"),
                 rect((0.7, 0), (0.35, 0.1), "#FFFFFFA0", angle=90),
                 rect((-0.7, 0), (0.35, 0.1), "#FFFFFFA0", angle=90),
                 rect((0, 0.7), (0.35, 0.1), "#FFFFFFA0"),
                 rect((0, -0.7), (0.35, 0.1), "#FFFFFFA0")], order=ORDER_MARK + 10)


def floor_portal(kind, at):
    """A portal to the previous or next floor. Standing in it opens a one-option dialog whose option sends
    "move" to the portal on the same object."""
    bt = "continue" if kind == "next" else "back"
    color = "#6FD3FFC0" if kind == "next" else "#FFB36FC0"
    return {
        "name": "portal_" + kind,
        "tag": "item",
        "layer": "portal",
        "position": [round(at[0], 3), round(at[1], 3), 0],
        "components": [
            portal_look(color),
            {"type": "portal", "name": "portal", "portalType": kind, "tx_name": "portal_" + kind + "/label"},
            {"type": "npc", "name": "portal", "actionType": "dialog",
             "ar_dialogInfo": [{"btLabel": bt, "sendMsg": "move"}]},
            {"type": "circle_collider", "radius": 1.2, "is_trigger": True, "mask": ["hero"]},
        ],
        "children": [label(y=1.8)],
    }


def map_root(code, dungeon, children, about, background):
    """The map object; its look is the ground beyond the walls or the void beyond the open edges."""
    return {"name": code, "note": {"about": about},
            "components": [dict({"type": "dungeon"}, **dungeon),
                           look([rect((0, 0), (400, 400), background)], order=ORDER_BACKGROUND)],
            "children": children}


# ---------------------------------------------------------------- farm dungeons


def farm_map(n):
    row = DUNGEONS[n]
    rng = random.Random(1000 + n)
    theme = row["theme"]
    hx, hy = row["half"]
    regen = row["regen"]
    long_axis_x = hx >= hy
    children = []
    fall = row["cliff"] is not None
    margin = 2.5 if fall else 0.0
    # The floor: the room, and beyond a cliff side only a ledge before the edge.
    fx, fy = hx, hy
    cx, cy = 0.0, 0.0
    if row["cliff"] == "south":
        fy, cy = hy - margin / 2, margin / 2
    elif row["cliff"] == "north":
        fy, cy = hy - margin / 2, -margin / 2
    elif row["cliff"] == "east":
        fx, cx = hx - margin / 2, -margin / 2
    walled = tuple(side for side in ("west", "east", "south", "north") if side != row["cliff"])
    children.append(floor_tile("floor", (cx, cy), (2 * fx, 2 * fy), theme, rng, cliff=fall, walled=walled))
    if fall:
        children.append({"name": "edge", "note": {"about": "the %s side is a cliff: a unit pushed off the floor falls" % row["cliff"]}})
    children.extend(room_walls((hx, hy), theme, open_side=row["cliff"]))
    children.extend(inner_walls(row["inner"], (hx, hy), regen, theme, rng))
    # Entrance 0 at the start of the long axis (arrival from the floor before), entrance 1 at its far end
    # (arrival back from the floor after); each portal stands a few steps behind its entrance.
    end = (hx if long_axis_x else hy) - 1.5
    if row["cliff"] == "east":
        end = hx - margin - 1.5
    if long_axis_x:
        e0, e1, p0, p1 = (-end + 3.5, 0), (end - 3.5, 0), (-end, 0), (end, 0)
    else:
        e0, e1, p0, p1 = (0, -end + 3.5), (0, end - 3.5), (0, -end), (0, end)
    # A cliff at an end of the way through moves that end's entrance and portal in from the edge.
    if row["cliff"] == "south" and not long_axis_x:
        e0, p0 = (e0[0], e0[1] + margin), (p0[0], p0[1] + margin)
    if row["cliff"] == "north" and not long_axis_x:
        e1, p1 = (e1[0], e1[1] - margin), (p1[0], p1[1] - margin)
    children += [entrance(0, e0), entrance(1, e1), floor_portal("prev", p0), floor_portal("next", p1)]
    dungeon = {
        "dungeonType": "farm",
        "dungeonNum": n,
        "useFall": fall,
        "regenRadius": regen,
        "ar_monPre": ["unit/" + m for m in MONSTERS[n]],
        "startMonLv": 2 * n - 1,
        "useObstacle": True,
        "targetTotalHeroNum": row["rivals"],
        "targetTotalMonNum": row["mon"],
    }
    about = "dungeon %d, a %s; floors 1 to 3 use %s" % (n, theme, ", ".join(MONSTERS[n]))
    return map_root("dungeon%d" % n, dungeon, children, about,
                    EDGE_COLOR if fall else shade(THEMES[theme]["wall"], 0.7))


# ---------------------------------------------------------------- arenas


# The colours of the four arena tiers (steps 1-5, 6-10, 11-15, 16-20): bronze, silver, gold, diamond.
TIER_COLORS = ["#B0703CFF", "#B8C2CCFF", "#E8B830FF", "#7FD8F0FF"]


def arena_marks(step, half):
    """The fighting ground's markings in its tier's colour: a wide ring, the centre disc, a border band and
    one stud per step of the tier along the south band."""
    tier = (step - 1) // 5
    c = TIER_COLORS[tier]
    hx, hy = half
    shapes = [rect((0, 0), (2 * hx - 1.2, 2 * hy - 1.2), "#00000000", outline=c[:7] + "90", width=0.3),
              ring((0, 0), min(hx, hy) * 0.55, c[:7] + "80", 0.35),
              circle((0, 0), 2.2, c[:7] + "50", outline=c[:7] + "B0", width=0.15)]
    for i in range(tier + 1):
        shapes.append(circle((0, 0), 0.35 + 0.35 * i, "#00000000", outline=c, width=0.08))
    for i in range((step - 1) % 5 + 1):
        shapes.append(circle((-2 + i, -hy + 0.6), 0.22, c, outline="#00000080", width=0.05))
    return {"name": "marks", "components": [look(shapes, order=ORDER_MARK)]}


def arena_map(step):
    row = arena_row(step)
    rng = random.Random(2000 + step)
    regen = row["regen"]
    children = []
    n = row["dungeonNum"]
    if row["fall"]:
        theme = "sky"
        # A platform a little larger than the spawn area, with wings that end at open edges.
        half = regen + 1.5
        children.append(floor_tile("floor", (0, 0), (2 * half, 2 * half), theme, rng, cliff=True))
        wings = rng.sample(["north", "south", "east", "west"], 2)
        for i, side in enumerate(sorted(wings)):
            length, width = rng.uniform(4, 7), rng.uniform(3, 5)
            dx, dy = {"north": (0, 1), "south": (0, -1), "east": (1, 0), "west": (-1, 0)}[side]
            center = (dx * (half + length / 2), dy * (half + length / 2))
            size = (width, length) if dx == 0 else (length, width)
            children.append(floor_tile("wing%d" % i, center, size, theme, rng, cliff=True))
        children.append({"name": "edge", "note": {"about": "no walls: a unit pushed off a floor edge falls"}})
    else:
        theme = "arena"
        half = (regen + 2, regen + 2) if step % 2 else (regen + 3.5, regen + 1)
        children.append(floor_tile("floor", (0, 0), (2 * half[0], 2 * half[1]), theme, rng,
                                   walled=("west", "east", "south", "north")))
        children.append(arena_marks(step, half))
        children.extend(room_walls(half, theme))
        if step >= 10:
            children.extend(inner_walls("pillars", half, regen, theme, rng))
    # Four entrances round the middle; the arena is entered at no particular one.
    r = regen * 0.6
    for i, (x, y) in enumerate([(-r, -r), (r, -r), (r, r), (-r, r)]):
        children.append(entrance(i, (x, y)))
    dungeon = {
        "dungeonType": "pk",
        "dungeonNum": n,
        "useFall": row["fall"],
        "regenRadius": regen,
        "ar_monPre": ["unit/" + m for m in MONSTERS[n]],
        "startMonLv": 2 * n - 1,
        "useObstacle": True,
        "targetTotalHeroNum": row["rivals"],
        "targetTotalMonNum": row["mon"],
    }
    about = "arena step %d: %d rivals race to the top scale level%s" % (
        step, row["rivals"], "; a platform with open edges" if row["fall"] else "")
    return map_root("arena%d" % step, dungeon, children, about,
                    EDGE_COLOR if row["fall"] else shade(THEMES[theme]["wall"], 0.7))


# ---------------------------------------------------------------- the town


SKIN = "#F2C9A0FF"
INK = "#2A2A2AFF"

# What each townsman carries or wears, drawn over the body, seen from above facing +y.
TOWNSMAN_EXTRAS = {
    "merchant": [circle((-0.5, -0.15), 0.22, "#B08850FF", outline=INK, width=0.04),      # a sack
                 rect((0, 0.32), (0.62, 0.12), "#2E6B45FF")],                          # a cap's brim
    "smith": [rect((0, -0.05), (0.7, 0.5), "#3A2A22FF", outline=INK, width=0.04),          # the apron
              rect((0.75, 0), (0.55, 0.4), "#555A60FF", outline=INK, width=0.04),          # the anvil
              rect((0.55, 0.45), (0.12, 0.5), "#8A6A40FF", angle=-30),                     # the hammer's haft
              rect((0.7, 0.7), (0.3, 0.2), "#9AA0A8FF", outline=INK, width=0.04, angle=-30)],
    "arena": [circle((-0.55, 0.05), 0.28, "#C8A040FF", outline=INK, width=0.05),           # a shield
              rect((0.55, 0.45), (0.1, 0.8), "#D8D8E0FF", outline=INK, width=0.03)],       # a sword
    "guide": [rect((0.55, 0.1), (0.1, 1.3), "#8A6A40FF"),                                  # a staff
              circle((0.55, 0.78), 0.12, "#9FE0FFFF", outline=INK, width=0.03),
              rect((-0.35, -0.3), (0.36, 0.28), "#D8C89AFF", outline=INK, width=0.03)],    # a map
    "elder": [circle((0, 0.42), 0.2, "#F4F4F4FF", outline="#BBBBBBFF", width=0.03),          # a beard
              rect((0.55, 0.15), (0.1, 1.1), "#6B4A2AFF")],                                # a cane
}


def townsman_look(body_color, extras):
    """A person seen from above facing +y: shoulders in the body colour, arms, a head, and what they carry."""
    shapes = [rect((0, -0.05), (1.0, 0.55), body_color, outline=INK, width=0.05),
              circle((-0.5, 0), 0.16, shade(body_color, 0.8), outline=INK, width=0.04),
              circle((0.5, 0), 0.16, shade(body_color, 0.8), outline=INK, width=0.04)]
    shapes += extras
    shapes += [circle((0, 0.05), 0.3, SKIN, outline=INK, width=0.05),
               circle((0, -0.05), 0.27, shade(body_color, 0.55))]  # hair over the back of the head
    return look(shapes, shadow=True)


def townsman(name, code, at, action, body_color, ui_path=None, options=None, model=None):
    # References name objects by their path from the map's root.
    comp = {"type": "npc", "name": code, "actionType": action, "tx_name": name + "/label"}
    if ui_path:
        comp["uiOpenPath"] = ui_path
    if options:
        comp["ar_dialogInfo"] = options
    body = {
        "name": "body",
        "tag": "wall",
        "layer": "wall",
        "note": "keeps the hero from walking through the townsman",
        "components": [{"type": "circle_collider", "radius": 0.55}],
    }
    role = code.split("_", 1)[1]
    skin = model or {"name": "model", "components": [townsman_look(body_color, TOWNSMAN_EXTRAS[role])]}
    return {
        "name": name,
        "tag": "npc",
        "layer": "portal",
        "position": [at[0], at[1], 0],
        "note": {"about": "stand in the ring to talk"},
        "components": [comp, {"type": "circle_collider", "radius": 1.6, "is_trigger": True, "mask": ["hero"]},
                       look([circle((0, 0), 1.6, "#FFFFFF14"), ring((0, 0), 1.6, "#FFFFFF50", 0.06)],
                            order=ORDER_MARK)],
        "children": [body, skin, label()],
    }


def chick_node():
    """The pet chick: a dynamic body blocked by walls and houses, and a trigger the hero's pick-up touches."""
    skin = {"name": "skin", "note": "turned about z to face the heading", "children": [{
        "name": "model",
        "components": [{"type": "animator", "controller": "anim/chick"},
                       look([circle((0, -0.02), 0.25, "#FFE14DFF", outline="#C9A21FFF", width=0.04),
                             circle((-0.2, -0.05), 0.09, "#F5CC30FF", outline="#C9A21FFF", width=0.03),
                             circle((0.2, -0.05), 0.09, "#F5CC30FF", outline="#C9A21FFF", width=0.03),
                             circle((0, 0.17), 0.14, "#FFE866FF", outline="#C9A21FFF", width=0.04),
                             {"shape": "polygon", "points": [[-0.05, 0.27], [0.05, 0.27], [0, 0.36]],
                              "color": "#FF9A1FFF"},
                             circle((-0.06, 0.2), 0.025, "#202020FF"),
                             circle((0.06, 0.2), 0.025, "#202020FF")], shadow=True)]}]}
    return {
        "name": "chick",
        "tag": "item",
        "layer": "item",
        "note": {"about": "wanders, rests, and squeaks, runs off or spins when a hero bumps into it; the first "
                          "bump gives the first apple"},
        "components": [
            {"type": "rigidbody", "kind": "dynamic", "mass": 0.2},
            {"type": "circle_collider", "radius": 0.25, "mask": ["wall", "obstacle"]},
            {"type": "circle_collider", "radius": 0.35, "is_trigger": True, "mask": ["hero"]},
            {"type": "audio_source", "clip": "sound/chick_squeak", "group": "effects", "max_distance": 15},
            {"type": "chick", "name": "chick"},
        ],
        "children": [skin],
    }


# The town's houses: walls, roof, trim; one per corner of the town.
HOUSES = [((-9, 12.5), "#C9A36BFF", "#8A4B2BFF"), ((9, 12.5), "#D8C8A8FF", "#3F5F8AFF"),
          ((-9.5, -12.5), "#B8A890FF", "#5E7A3AFF"), ((9.5, -12.5), "#C9A36BFF", "#A0402AFF")]


def house_look(size, wall_color, roof_color, door_side):
    """A house seen from above: a shadow cast to the south-east, the roof in two slopes with its ridge, a
    chimney, and the door step on the street side."""
    w, h = size
    door_y = -h / 2 - 0.15 if door_side == "south" else h / 2 + 0.15
    return look([rect((0.25, -0.3), (w, h), "#00000050"),
                 rect((0, 0), (w, h), wall_color, outline="#5A3A20FF", width=0.08),
                 rect((0, h / 4), (w + 0.4, h / 2 + 0.1), roof_color, outline=shade(roof_color, 0.6), width=0.06),
                 rect((0, -h / 4), (w + 0.4, h / 2 + 0.1), shade(roof_color, 0.8), outline=shade(roof_color, 0.6),
                      width=0.06),
                 rect((0, 0), (w + 0.4, 0.12), shade(roof_color, 1.3)),
                 rect((w / 3, h / 4 + 0.2), (0.45, 0.45), "#6E5E56FF", outline="#3A302AFF", width=0.05),
                 rect((0, door_y), (0.9, 0.3), "#8A6A48FF", outline="#5A3A20FF", width=0.04)])


def lobby_map():
    rng = random.Random(7)
    theme = "town"
    hx, hy = 12, 16
    t = THEMES[theme]
    children = [floor_tile("floor", (0, 0), (2 * hx, 2 * hy), theme, rng, walled=("west", "east", "south", "north"))]
    # The town square and its roads, drawn on the floor.
    stone = t["pattern"]
    square = [rect((0, 0), (2.5, 2 * hy), stone), rect((0, 4), (2 * hx, 2.0), stone),
              circle((0, 0), 4.6, shade(stone, 0.85)), circle((0, 0), 4.4, stone)]
    # Paving stones along the roads.
    for y in range(-15, 16, 2):
        if abs(y) > 4:
            square.append(rect((0.6 * (1 if y % 4 else -1), y), (0.9, 0.6), shade(stone, 0.9)))
    for x in range(-11, 12, 2):
        if abs(x) > 4:
            square.append(rect((x, 4 + 0.5 * (1 if x % 4 else -1)), (0.6, 0.9), shade(stone, 0.9)))
    children.append({"name": "square", "position": [0, 0, 0],
                     "components": [look(square, order=ORDER_MARK)]})
    # The fountain in the middle of the square: a stone basin with water and its spout.
    children.append({"name": "fountain", "tag": "wall", "layer": "wall", "position": [0, 0, 0],
                     "components": [look([circle((0, 0), 1.05, "#9A9A9AFF", outline="#5E5E5EFF", width=0.1),
                                          circle((0, 0), 0.84, "#5FA8E0FF"),
                                          ring((0, 0), 0.62, "#9FD4F8C0", 0.05),
                                          ring((0, 0), 0.38, "#CFEAFFD0", 0.05),
                                          circle((0, 0), 0.22, "#B0B0B0FF", outline="#6E6E6EFF", width=0.05),
                                          circle((0, 0), 0.09, "#E8F6FFFF")]),
                                    {"type": "box_collider", "size": [1.6, 1.6]}]})
    children.extend(room_walls((hx, hy), theme))
    # Houses along the edges, solid; their doors face the middle of the town.
    for i, ((x, y), wall_color, roof) in enumerate(HOUSES):
        node = wall("house%d" % i, (x, y), (4, 3.5), theme)
        node["components"][0] = house_look((4, 3.5), wall_color, roof, "south" if y > 0 else "north")
        children.append(node)
    children += [entrance(0, (0, -3)), entrance(1, (0, -11))]
    smith_model = {
        "name": "model",
        "note": {"about": "the smith at the anvil"},
        "components": [
            {"type": "animator", "controller": "anim/smith"},
            {"type": "skinSpeaker", "clip": "sound/smith_hit", "maxDistance": 12},
            {"type": "animationEventListener_smith"},
            townsman_look("#6B4A3AFF", TOWNSMAN_EXTRAS["smith"]),
        ],
    }
    children += [
        townsman("npc_merchant", "npc_merchant", [-6, 7], "uiOpen", "#3F8F5AFF", ui_path="shop"),
        townsman("npc_smith", "npc_smith", [6, 7], "uiOpen", "#6B4A3AFF", ui_path="inven", model=smith_model),
        townsman("npc_arena", "npc_arena", [-7, -3], "dialog", "#B03A3AFF",
                 options=[{"btLabel": "dlg_arena", "uiPath": "arena"}]),
        townsman("npc_guide", "npc_guide", [7, -3], "dialog", "#3A5FB0FF",
                 options=[{"btLabel": "dlg_dungeon", "uiPath": "dungeon"}]),
        townsman("npc_elder", "npc_elder", [0, 10], "uiOpen", "#8A7AB0FF", ui_path="option"),
    ]
    # The way to the first dungeon: walking in takes the player there.
    children.append({
        "name": "portal_dungeon1",
        "tag": "item",
        "layer": "portal",
        "position": [0, -14, 0],
        "components": [
            portal_look("#6FD3FFC0"),
            {"type": "portal_target", "name": "portal", "mapCode": "dungeon1", "num": 0},
            {"type": "circle_collider", "radius": 1.0, "is_trigger": True, "mask": ["hero"]},
        ],
        "children": [label("dungeon", y=1.8)],
    })
    # The free-chest stands: touching one plays a rewarded ad that opens a chest, five times a day each; the
    # caption shows the uses left or the time to the daily refill.
    for name, at, color, kind in [("adReward_equip", (-4, -7), "#FFD21FFF", "equip"),
                                  ("adReward_food", (4, -7), "#FF8A3DFF", "food")]:
        stand = look([rect((0, 0), (1.4, 1.0), color, outline="#5A3A20FF", width=0.08),
                      rect((0, 0.2), (1.6, 0.35), "#F4F0E0FF", outline="#5A3A20FF", width=0.05),
                      circle((0, -0.15), 0.22, "#FFFFFFC0")], shadow=True)
        reward = {"type": "item_adReward", "chestType": kind, "tx": name + "/label", "title": name, "saveCode": name,
                  "maxCount": 5}
        if kind == "equip":
            reward["ar_equipPart"] = ["weapon", "head", "body", "hand"]
        children.append({"name": name, "tag": "item", "layer": "portal", "position": [at[0], at[1], 0],
                         "note": {"about": "a free-chest stand"},
                         "components": [stand, reward,
                                        {"type": "circle_collider", "radius": 0.9, "is_trigger": True,
                                         "mask": ["hero"]}],
                         "children": [label(None, y=1.25, size=0.3)]})
    children.append(chick_node())
    dungeon = {
        "dungeonType": "lobby",
        "dungeonNum": 1,
        "regenRadius": 8,
        "ar_monPre": ["unit/slime", "unit/slime", "unit/slime"],
        "useObstacle": False,
        "targetTotalHeroNum": 0,
        "targetTotalMonNum": 0,
    }
    about = ("the town: the shop, the smith's inventory, the arena master, the dungeon guide, the elder's "
             "options, the way to dungeon 1 and the pet chick")
    return map_root("lobby", dungeon, children, about, shade(t["wall"], 0.7))


# ---------------------------------------------------------------- output


def all_maps():
    maps = {"lobby": lobby_map()}
    for n in DUNGEONS:
        maps["dungeon%d" % n] = farm_map(n)
    for step in range(1, ARENA_STEPS + 1):
        maps["arena%d" % step] = arena_map(step)
    return maps


def render(node):
    """Indented JSON, with each look shape on a line of its own."""
    def dump(v, depth):
        pad = "  " * depth
        if isinstance(v, dict) and "shape" in v:
            return json.dumps(v, ensure_ascii=False)
        if isinstance(v, dict) and v:
            items = [pad + "  " + json.dumps(k, ensure_ascii=False) + ": " + dump(x, depth + 1) for k, x in v.items()]
            return "{\n" + ",\n".join(items) + "\n" + pad + "}"
        if isinstance(v, list) and v and any(isinstance(x, (dict, list)) for x in v):
            items = [pad + "  " + dump(x, depth + 1) for x in v]
            return "[\n" + ",\n".join(items) + "\n" + pad + "]"
        return json.dumps(v, ensure_ascii=False)
    return dump(node, 0) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", default=os.path.join(here, "..", "content"), help="the content folder")
    ap.add_argument("--check", action="store_true", help="compare with the files on disk, write nothing")
    args = ap.parse_args()
    folder = os.path.join(args.out, "map")
    os.makedirs(folder, exist_ok=True)
    stale = []
    for code, node in all_maps().items():
        path = os.path.join(folder, code + ".json")
        text = render(node)
        if args.check:
            old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
            if old != text:
                stale.append(code)
            continue
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    if stale:
        print("out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
