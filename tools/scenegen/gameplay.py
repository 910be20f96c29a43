#!/usr/bin/env python3
"""Writes content/scenes/Gameplay.json, the ten arena layouts content/arenas/level<N>.json, the
level intro content/scenes/Intro.json, the loading screen content/scenes/Loading.json and the level
buttons' captions in content/scenes/MainMenu.json.

The fight scene is large and regular (ten arenas, four fighters with their own controls), so it is
generated rather than written by hand; the intro shows the same arenas and fighters, so it is made
from the same tables. Run it after changing a layout:
    python3 tools/scenegen/gameplay.py
The baked navigation meshes are made from the arena files at build time (tools/navbake).
"""
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCENES = os.path.join(ROOT, "content", "scenes")
ARENAS = os.path.join(ROOT, "content", "arenas")

LINE_OF_SIGHT_LAYER = 8   # every solid of an arena: the camera never looks through one
PLAYER_LAYER = 9
ENEMY_LAYER = 10
# The strike volumes ride the limbs, so they pass through their own fighter's body: each side's
# volumes sit on a layer of their own that neither its own body nor the arena's solids see.
PLAYER_STRIKE_LAYER = 11
ENEMY_STRIKE_LAYER = 12
STRIKE_LAYER_IGNORES = [PLAYER_STRIKE_LAYER, PLAYER_LAYER, ENEMY_STRIKE_LAYER, ENEMY_LAYER,
                        PLAYER_STRIKE_LAYER, ENEMY_STRIKE_LAYER, PLAYER_STRIKE_LAYER, LINE_OF_SIGHT_LAYER,
                        ENEMY_STRIKE_LAYER, LINE_OF_SIGHT_LAYER]
# The fighters start facing each other, farther apart than the enemy's chase range (FOLLOW_RANGE):
# nothing happens until the player walks in.
PLAYER_START = [0, 0, -4]
ENEMY_START = [0, 0, 2.5]
FOLLOW_RANGE = 5.0
# The enemy strikes within its attack distance (each level's, below: about as far as its blows
# reach) and its agent walks up closer than that, within the player's own reach (the jab's fist
# ends about 1.0 in front, the bodies are 0.4 wide): the player has to come in to hit it.
# The strike pushes are fixed forces along -Z acting for one physics step: 100 on the player and
# 3,000,000 on the enemy. These bodies turn them into a knockback of about 1.25 units for a
# standing player (enough to leave the enemy's attack distance, so that it closes in and strikes
# again) and about 0.2 for the enemy (visible, but short of shoving it into the player, where the
# guard fist would land a second blow). The player's high drag also stops it within a few tenths
# of a unit when the stick is let go, so it does not skate into the enemy.
PLAYER_DRAG = 6
ENEMY_MASS, ENEMY_DRAG = 200000, 10

# The four fighters play differently: walking speed, damage per blow, and mass (a heavier fighter
# is knocked back less). The carousel in the menu shows the same numbers as bars.
FIGHTER_STATS = [
    # speed, damage, mass
    (4.0, 20, 0.25),
    (5.2, 16, 0.2),
    (3.4, 28, 0.4),
    (4.6, 24, 0.3),
]

# Each level's enemy, rising from level 0 to 9: walking speed, how close it comes, hit points and
# damage per blow (the player has 100 hit points).
def level_tuning(k):
    style = RIVAL_STYLES[k]
    return dict({"difficulty": k + 1, "enemySpeed": round(1.6 + 0.2 * k + style.get("speed", 0), 2),
                 "enemyStoppingDistance": round(1.2 - 0.01 * k + style.get("keep", 0), 2),
                 "enemyHitPoints": 110 + 65 * k + style.get("hitPoints", 0),
                 "enemyDamage": 18 + k // 2 + style.get("damage", 0)}, **strike_tuning(k))


# How each level's enemy strikes. Its blows ride its limbs and reach about 1.3 in front of it (the
# jab's lunge; a player body is 0.4 thick), so it strikes only that close. Its tempo plays its
# animations faster: every strike's wind-up pose shows 0.3-0.4 s before the impact at tempo 1
# (level 0) and 0.2-0.25 s at tempo 1.54 (level 9). From level 5 it also throws a jab-hook
# combination. Hit points, damage and tempo are tuned against the built-in careful and expert
# players (scripts/difficulty.py; the table is in the README): a careful person wins the first
# levels nearly always and the last about half the time, in fights of about half a minute, and
# trading blows without the shield loses from the second level on.
ENEMY_ATTACK_DISTANCE = 1.7


def strike_tuning(k):
    style = RIVAL_STYLES[k]
    weights = {"enemy%sWeight" % name.capitalize(): style["strikes"].get(name, 0) for name in STRIKES}
    return dict({"enemyAttackDistance": round(ENEMY_ATTACK_DISTANCE + style.get("reach", 0), 2),
                 "enemyTempo": round(1.0 + 0.06 * k + style.get("tempo", 0), 2), "enemyCombos": k >= 5}, **weights)


# The enemy's repertoire (states of content/anim/fighter.json, whose own weights are 3, 3, 2 and 2);
# a rival's style scales each one's share.
STRIKES = ["jab", "hook", "kick", "combo"]
STRIKE_NAMES = {"jab": "jabs", "hook": "hooks", "kick": "kicks", "combo": "jab-hook combinations"}
CONTROLLER_WEIGHTS = {"jab": 3, "hook": 3, "kick": 2, "combo": 2}

# Each level's rival's style, on top of the level's curve: which strikes it favours, and how much
# faster it winds up (tempo), how much further it strikes from (reach) and keeps (keep), how much
# harder it hits (damage), how much more it takes (hitPoints) and how much faster it walks (speed).
RIVAL_STYLES = [
    {"strikes": {"jab": 1, "hook": 2, "kick": 0.5}, "tempo": -0.1, "damage": -2},
    {"strikes": {"jab": 0.5, "hook": 1, "kick": 2}, "tempo": -0.02, "damage": 4},
    {"strikes": {"jab": 2, "hook": 1, "kick": 0.25}, "tempo": 0.04, "damage": -3},
    {"strikes": {"jab": 1.5, "hook": 1.5, "kick": 0.25}, "keep": -0.15, "speed": 0.4},
    {"strikes": {"jab": 1, "hook": 0.25, "kick": 2}, "reach": 0.15, "keep": 0.15},
    {"strikes": {"jab": 1.5, "hook": 1, "kick": 0.5, "combo": 1}, "tempo": 0.03, "damage": -2},
    {"strikes": {"jab": 0.5, "hook": 1.5, "kick": 1, "combo": 0.5}, "tempo": -0.04, "hitPoints": 60},
    {"strikes": {"jab": 0.75, "hook": 0.75, "kick": 0.5, "combo": 1.75}},
    {"strikes": {"jab": 1, "hook": 1, "kick": 1.25, "combo": 1.25}, "hitPoints": 30},
    {"strikes": {"jab": 1, "hook": 1.5, "kick": 1, "combo": 1}, "damage": 2},
]


def style_line(k):
    """What the loading screen says of the rival's style, read from its tuning, so it stays true."""
    style, tuning = RIVAL_STYLES[k], level_tuning(k)
    shares = {n: CONTROLLER_WEIGHTS[n] * tuning["enemy%sWeight" % n.capitalize()] for n in STRIKES}
    if not tuning["enemyCombos"]:
        shares["combo"] = 0
    total = sum(shares.values())
    top = sorted((n for n in STRIKES if shares[n] > 0), key=lambda n: -shares[n])
    favoured = [n for n in top if shares[n] >= 0.3 * total][:2]
    words = ["Mostly " + " and ".join(STRIKE_NAMES[n] for n in favoured) if favoured else "Mixes every strike"]
    if style.get("tempo", 0) <= -0.03:
        words.append("slow to wind up")
    elif style.get("tempo", 0) >= 0.03:
        words.append("quick to wind up")
    if style.get("reach", 0) > 0:
        words.append("strikes from further off")
    if style.get("keep", 0) < 0:
        words.append("crowds you")
    if tuning["enemyDamage"] >= max(level_tuning(j)["enemyDamage"] for j in range(len(RIVAL_STYLES))):
        words.append("hits hardest of all")
    elif style.get("damage", 0) >= 3:
        words.append("hits hard")
    elif style.get("damage", 0) < 0:
        words.append("hits light")
    if style.get("hitPoints", 0) >= 50:
        words.append("takes a lot")
    return " \u00b7 ".join(words)


# Each level: floor colour, wall colour, accent colour, and its obstacles
# (kind, x, z, sx, sz, height); the lane between the two fighters stays clear.
LEVELS = [
    ("Training Yard", [0.55, 0.5, 0.42], [0.45, 0.35, 0.28], [0.8, 0.55, 0.25],
     [("crate", -5, 5, 1.2, 1.2, 1.2), ("crate", 6, -5, 1.0, 1.0, 1.0)]),
    ("Harbour", [0.35, 0.42, 0.5], [0.25, 0.3, 0.38], [0.7, 0.3, 0.2],
     [("crate", -6, 0, 1.5, 3, 1.4), ("pillar", 6, 6, 1, 1, 3), ("crate", 5, -6, 1.2, 1.2, 1.2)]),
    ("Temple", [0.62, 0.55, 0.45], [0.55, 0.45, 0.3], [0.85, 0.7, 0.3],
     [("pillar", -4, -4, 1.2, 1.2, 4), ("pillar", 4, -4, 1.2, 1.2, 4), ("pillar", -4, 6, 1.2, 1.2, 4),
      ("pillar", 4, 6, 1.2, 1.2, 4)]),
    ("Rooftop", [0.3, 0.3, 0.33], [0.2, 0.2, 0.25], [0.9, 0.2, 0.3],
     [("crate", -7, 7, 2, 2, 1.5), ("crate", 7, -7, 2, 2, 1.5), ("wall", 0, 9, 8, 0.6, 2)]),
    ("Bamboo Grove", [0.35, 0.5, 0.3], [0.25, 0.4, 0.22], [0.6, 0.8, 0.3],
     [("pillar", -3, 5, 0.5, 0.5, 5), ("pillar", -6, 2, 0.5, 0.5, 5), ("pillar", 5, 3, 0.5, 0.5, 5),
      ("pillar", 6, -4, 0.5, 0.5, 5), ("pillar", -5, -6, 0.5, 0.5, 5)]),
    ("Desert Camp", [0.8, 0.68, 0.45], [0.65, 0.5, 0.3], [0.9, 0.4, 0.15],
     [("crate", -6, -2, 2.5, 1.2, 1), ("crate", 6, 2, 1.2, 2.5, 1), ("wall", -8, 8, 4, 0.6, 1.5)]),
    ("Ice Cave", [0.75, 0.85, 0.92], [0.55, 0.7, 0.85], [0.3, 0.6, 0.9],
     [("pillar", -5, 0, 1.5, 1.5, 3), ("pillar", 5, 0, 1.5, 1.5, 3), ("crate", 0, 9, 3, 1, 1.2)]),
    ("Factory", [0.4, 0.4, 0.38], [0.5, 0.35, 0.2], [0.95, 0.75, 0.1],
     [("crate", -4, 6, 1, 1, 1), ("crate", -5, 6.5, 1, 1, 2), ("crate", 6, -3, 1.5, 1.5, 1.5),
      ("wall", 7, 6, 0.6, 5, 2.5)]),
    ("Night Market", [0.25, 0.22, 0.3], [0.35, 0.2, 0.35], [0.95, 0.4, 0.7],
     [("crate", -6, 4, 2, 1, 1), ("crate", 6, 4, 2, 1, 1), ("crate", -6, -4, 2, 1, 1),
      ("crate", 6, -4, 2, 1, 1)]),
    ("Volcano Rim", [0.3, 0.2, 0.18], [0.45, 0.2, 0.12], [1.0, 0.45, 0.1],
     [("pillar", -3, 7, 2, 2, 2.5), ("pillar", 4, 7, 1.5, 1.5, 3.5), ("crate", -7, -3, 1.5, 1.5, 1),
      ("wall", 0, -9, 6, 0.6, 2)]),
]

# Each fighter's body is described in content/fighters/<mesh>.json; tools/meshgen builds the meshes.
FIGHTERS = ["boxer", "wrestler", "kickboxer", "masked"]
# The enemy's body before a level's tuning dresses it as that level's rival (a scene without one).
ENEMY_MESH = "brute"

# Each level's rival: its name, its body (content/fighters/<mesh>.json) and what the loading screen
# says of how it fights. How it strikes is the level's tuning above; this is who it is.
RIVALS = [
    ("Dusty Mac", "rival_mac", "Dusty Mac swings slow and wide: raise the shield as his arm draws back."),
    ("Anchor Jo", "rival_jo", "Anchor Jo hits like a falling crate: never trade blows with him, block first."),
    ("Sister Lin", "rival_lin", "Sister Lin is light and quick: strike the moment her blow is blocked."),
    ("Vex", "rival_vex", "Vex crowds you: step back out of reach, then come in behind a blocked strike."),
    ("Kaito", "rival_kaito", "Kaito keeps his distance and strikes from far: watch his wind-up, not his feet."),
    ("Sahra", "rival_sahra", "Sahra never tires: keep your own blows short and your shield ready."),
    ("Bjorn", "rival_bjorn", "Bjorn takes a lot of punishment: a long fight, won one blocked strike at a time."),
    ("Rivet", "rival_rivet", "Rivet strikes twice in a row: hold the shield through both blows."),
    ("Lotus", "rival_lotus", "Lotus feints and mixes her strikes: read each wind-up before you answer."),
    ("Ignis", "rival_ignis", "Ignis, the champion, hits hardest of all: one blow too many ends the fight."),
]
# What the loading screen may say about any fight, besides the rival's own line.
FIGHT_TIPS = [
    "Hold Shield as a strike lands: a blocked blow does no harm.",
    "Punch back right after a blocked strike, before the next one comes.",
    "Walk out of reach to catch your breath: the rival has to come to you.",
    "Combo hits hardest but leaves you open for longer.",
    "Drag on the right half of the screen, or use the arrow keys, to look around.",
    "Each win pays 100 coins: spend them on a new fighter in the menu.",
    "A heavier fighter is knocked back less; a faster one gets out of reach sooner.",
]

ARENA_HALF = 11.0
WALL_HEIGHT = 3.0


def obj(name, components=None, children=None, **kw):
    o = {"name": name}
    o.update(kw)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(primitive, color, **kw):
    c = {"type": "MeshRenderer", "primitive": primitive, "color": color}
    c.update(kw)
    return c


# --- Arena themes ---------------------------------------------------------------------------------
# Each arena's look: the floor's and walls' patterns (drawn by the renderer in the second colour, in
# world units), how its obstacles are dressed, its props along the walls and its light. Props that
# stand on the floor block like the obstacles: a collider on the camera's line-of-sight layer and a
# box in the baked navmesh. Flat decorations (mats, lava) are walked over and block nothing.
def look(color, pattern="none", pattern_color=None, scale=1.0):
    return {"color": color, "pattern": pattern, "patternColor": pattern_color or color, "patternScale": scale}


def sun(color, ambient, sky, rotation):
    return {"color": color, "ambient": ambient, "sky": sky, "rotation": rotation}


THEMES = [
    {   # Training Yard: floorboards, a plank fence, punching bags and mats in a warm afternoon.
        "floor": look([0.62, 0.47, 0.3], "planks", [0.42, 0.3, 0.18], 0.6),
        "wall": look([0.5, 0.36, 0.22], "planks", [0.32, 0.22, 0.13], 0.45),
        "crate": look([0.75, 0.55, 0.3], "planks", [0.5, 0.34, 0.18], 0.3),
        "pillar": look([0.5, 0.36, 0.22]),
        "light": sun([1.0, 0.92, 0.78], [0.38, 0.34, 0.3], [0.62, 0.74, 0.9], [48, -35, 0]),
        "props": [("bag", -8.5, -4), ("bag", 8.5, 3), ("mat", -6, 8, [0.25, 0.4, 0.7]), ("barrel", 9.5, 9.5),
                  ("barrel", -9.5, -9.5)],
    },
    {   # Harbour: dark dock boards, brick warehouse walls, shipping containers, bollards, barrels.
        "floor": look([0.36, 0.33, 0.3], "planks", [0.22, 0.2, 0.19], 0.8),
        "wall": look([0.5, 0.26, 0.2], "bricks", [0.32, 0.3, 0.3], 0.5),
        "crate": look([0.2, 0.45, 0.65], "stripes", [0.14, 0.33, 0.5], 0.25),
        "pillar": look([0.25, 0.25, 0.27], "stripes", [0.85, 0.7, 0.1], 0.5),
        "light": sun([0.85, 0.9, 1.0], [0.3, 0.35, 0.42], [0.55, 0.62, 0.7], [40, 20, 0]),
        "props": [("container", 8.8, -8, [0.75, 0.3, 0.15]), ("bollard", -9.8, 5), ("bollard", -9.8, -3),
                  ("barrel", 9.6, 2.5), ("barrel", 9.0, 3.6)],
    },
    {   # Temple: sandstone tiles and brick, columns, braziers in golden light.
        "floor": look([0.72, 0.62, 0.46], "tiles", [0.5, 0.42, 0.3], 1.5),
        "wall": look([0.66, 0.52, 0.34], "bricks", [0.48, 0.37, 0.24], 0.7),
        "crate": look([0.8, 0.65, 0.3]),
        "pillar": look([0.78, 0.7, 0.55], "stripes", [0.66, 0.58, 0.44], 0.12),
        "light": sun([1.0, 0.85, 0.6], [0.42, 0.35, 0.28], [0.85, 0.7, 0.5], [35, -60, 0]),
        "props": [("brazier", -8, 9), ("brazier", 8, 9), ("brazier", -8, -8.5), ("brazier", 8, -8.5),
                  ("statue", 0, 9.8)],
    },
    {   # Rooftop: concrete slabs, a low brick parapet, air-conditioning units and a water tank at dusk.
        "floor": look([0.42, 0.42, 0.45], "tiles", [0.3, 0.3, 0.33], 2.0),
        "wall": look([0.45, 0.3, 0.28], "bricks", [0.3, 0.25, 0.25], 0.5),
        "crate": look([0.62, 0.64, 0.66], "stripes", [0.45, 0.47, 0.5], 0.12),
        "pillar": look([0.4, 0.4, 0.44]),
        "light": sun([1.0, 0.7, 0.6], [0.32, 0.28, 0.4], [0.35, 0.3, 0.55], [20, 60, 0]),
        "props": [("tank", 8.5, 8.0), ("vent", -9.2, 1), ("vent", 9.2, -2), ("chimney", -9.5, -9.5)],
    },
    {   # Bamboo Grove: mossy ground, a bamboo fence, stalks and stone lanterns in green light.
        "floor": look([0.34, 0.46, 0.26], "noise", [0.26, 0.34, 0.18], 1.6),
        "wall": look([0.55, 0.6, 0.3], "stripes", [0.42, 0.48, 0.22], 0.22),
        "crate": look([0.5, 0.45, 0.35]),
        "pillar": look([0.45, 0.62, 0.28], "stripes", [0.35, 0.5, 0.2], 0.7),
        "light": sun([0.9, 1.0, 0.8], [0.3, 0.38, 0.3], [0.6, 0.8, 0.65], [55, 10, 0]),
        "props": [("bamboo", -9.4, 8.5), ("bamboo", 9.4, 8.0), ("bamboo", 9.4, -8.5), ("stone_lantern", -8.5, -3),
                  ("stone_lantern", 8.5, 6)],
    },
    {   # Desert Camp: rippled sand, striped canvas walls, tents, barrels and a cactus in hard sun.
        "floor": look([0.86, 0.72, 0.48], "noise", [0.76, 0.6, 0.38], 2.5),
        "wall": look([0.82, 0.68, 0.5], "stripes", [0.72, 0.4, 0.25], 1.2),
        "crate": look([0.7, 0.52, 0.32], "planks", [0.52, 0.38, 0.22], 0.35),
        "pillar": look([0.7, 0.52, 0.32]),
        "light": sun([1.0, 0.9, 0.7], [0.45, 0.38, 0.3], [0.95, 0.82, 0.6], [62, -20, 0]),
        "props": [("tent", 7.5, -8, [0.8, 0.35, 0.2]), ("cactus", -9.3, -7), ("cactus", 9.5, 6.5),
                  ("barrel", -9.5, 3), ("barrel", -9.5, 4.1)],
    },
    {   # Ice Cave: frosted ground, rough ice walls, stalagmites in cold blue light.
        "floor": look([0.8, 0.88, 0.95], "noise", [0.62, 0.76, 0.9], 1.2),
        "wall": look([0.6, 0.72, 0.85], "noise", [0.42, 0.55, 0.72], 0.8),
        "crate": look([0.55, 0.75, 0.92], "noise", [0.7, 0.86, 0.98], 0.5),
        "pillar": look([0.62, 0.8, 0.95], "noise", [0.8, 0.92, 1.0], 0.6),
        "light": sun([0.75, 0.85, 1.0], [0.35, 0.42, 0.55], [0.2, 0.28, 0.42], [60, 30, 0]),
        "props": [("stalagmite", -9, 8), ("stalagmite", 9, 8.5), ("stalagmite", 9.3, -7), ("stalagmite", -9.3, -8),
                  ("rock", -9, 3, [0.55, 0.65, 0.75])],
    },
    {   # Factory: steel floor plates, red brick, hazard-striped machinery, pipes and drums.
        "floor": look([0.4, 0.41, 0.42], "checker", [0.35, 0.36, 0.37], 1.0),
        "wall": look([0.55, 0.3, 0.22], "bricks", [0.38, 0.3, 0.28], 0.45),
        "crate": look([0.9, 0.7, 0.1], "stripes", [0.15, 0.15, 0.15], 0.35),
        "pillar": look([0.45, 0.45, 0.48]),
        "light": sun([1.0, 0.95, 0.75], [0.34, 0.34, 0.3], [0.4, 0.42, 0.38], [45, 45, 0]),
        "props": [("pipe", -10.2, 0, [0.6, 0.6, 0.62]), ("machine", 9.0, -7.5), ("barrel", -9.5, 8.5),
                  ("barrel", -8.4, 9.3), ("barrel", 9.5, 1)],
    },
    {   # Night Market: red and black tiles, striped awnings, stalls and paper lanterns after dark.
        "floor": look([0.32, 0.12, 0.14], "checker", [0.12, 0.1, 0.12], 1.2),
        "wall": look([0.3, 0.18, 0.32], "stripes", [0.85, 0.4, 0.6], 0.8),
        "crate": look([0.55, 0.3, 0.2], "planks", [0.35, 0.2, 0.12], 0.3),
        "pillar": look([0.4, 0.2, 0.3]),
        "light": sun([0.95, 0.7, 0.9], [0.32, 0.24, 0.38], [0.08, 0.06, 0.16], [58, -45, 0]),
        "props": [("stall", 0, 9.3, [0.9, 0.3, 0.5]), ("stall", -8.5, 9.3, [0.3, 0.7, 0.9]),
                  ("lantern", -9.5, -1, [1.0, 0.5, 0.2]), ("lantern", 9.5, 1, [1.0, 0.3, 0.4]),
                  ("lantern", 9.5, -8, [0.95, 0.8, 0.3])],
    },
    {   # Volcano Rim: black basalt with glowing cracks, scorched rock walls, boulders and lava pools.
        "floor": look([0.2, 0.16, 0.15], "noise", [0.42, 0.14, 0.05], 0.9),
        "wall": look([0.3, 0.16, 0.12], "noise", [0.18, 0.1, 0.08], 0.9),
        "crate": look([0.32, 0.24, 0.2], "noise", [0.2, 0.15, 0.12], 0.5),
        "pillar": look([0.35, 0.2, 0.15], "noise", [0.6, 0.25, 0.08], 0.5),
        "light": sun([1.0, 0.6, 0.4], [0.42, 0.26, 0.22], [0.35, 0.14, 0.1], [40, -10, 0]),
        "props": [("rock", 9, 3, [0.28, 0.2, 0.18]), ("rock", -9.2, 2, [0.3, 0.22, 0.2]), ("lava", -6, -7),
                  ("lava", 7, -5), ("rock", 8.5, 9, [0.25, 0.18, 0.16])],
    },
]


def styled(primitive, style, **kw):
    c = mesh(primitive, style["color"], **kw)
    if style["pattern"] != "none":
        c.update(pattern=style["pattern"], patternColor=style["patternColor"], patternScale=style["patternScale"])
    return c


class Names:
    """Unique object names within one arena: Barrel0, Barrel1, ... (console paths stay unambiguous)."""

    def __init__(self, taken):
        self.taken = set(taken)

    def __call__(self, base):
        k = 0
        while "%s%d" % (base, k) in self.taken:
            k += 1
        name = "%s%d" % (base, k)
        self.taken.add(name)
        return name


def part(name, primitive, color, position, size, rotation=None, shadow=True, **kw):
    c = mesh(primitive, color, size=size, **kw)
    if rotation:
        c["rotation"] = rotation
    if not shadow:
        c["castsShadow"] = False
    return obj(name, [c], position=position)


def blocking(name, x, z, size, parts, boxes):
    """A prop that blocks: its box collider (size [sx, h, sz] on the floor) on the line-of-sight
    layer with the camera's shell around it (as for solid()), the same box in the navmesh, and its
    look as child parts."""
    boxes.append({"center": [x, size[1] / 2, z], "size": size})
    centre = [0, size[1] / 2, 0]
    shell = {"type": "BoxCollider", "size": [v + 2 * CAMERA_MARGIN for v in size], "center": centre, "raysOnly": True}
    return [obj(name, [{"type": "BoxCollider", "size": size, "center": centre}, shell], parts, position=[x, 0, z],
                layer=LINE_OF_SIGHT_LAYER)]


def prop(kind, x, z, extra, names, boxes):
    wood, dark, metal = [0.45, 0.3, 0.18], [0.15, 0.14, 0.14], [0.55, 0.56, 0.6]
    if kind == "mat":
        return [obj(names("Mat"), [mesh("box", extra, castsShadow=False)], position=[x, 0.01, z], scale=[4, 0.02, 3])]
    if kind == "lava":
        return [obj(names("LavaPool"), [mesh("cylinder", [1.0, 0.45, 0.08], castsShadow=False, pattern="noise",
                                             patternColor=[1.0, 0.85, 0.2], patternScale=0.6)],
                    position=[x, 0.01, z], scale=[2.6, 0.01, 1.8])]
    if kind == "barrel":
        return blocking(names("Barrel"), x, z, [0.8, 1.1, 0.8], [
            part("Body", "cylinder", [0.5, 0.28, 0.15], [0, 0.55, 0], [0.8, 0.55, 0.8], pattern="stripes",
                 patternColor=[0.38, 0.2, 0.1], patternScale=0.08),
            part("Hoop", "cylinder", dark, [0, 0.85, 0], [0.84, 0.03, 0.84]),
            part("Hoop2", "cylinder", dark, [0, 0.25, 0], [0.84, 0.03, 0.84])], boxes)
    if kind == "bag":
        return blocking(names("PunchingBag"), x, z, [1.0, 2.6, 1.0], [
            part("Base", "box", dark, [0, 0.05, 0], [1.0, 0.1, 1.0]),
            part("Post", "cylinder", metal, [0.4, 1.3, 0], [0.1, 1.3, 0.1]),
            part("Arm", "box", metal, [0.2, 2.55, 0], [0.5, 0.08, 0.08]),
            part("Bag", "capsule", [0.7, 0.12, 0.1], [0, 1.6, 0], [0.5, 0.5, 0.5])], boxes)
    if kind == "container":
        return blocking(names("Container"), x, z, [2.4, 2.5, 5.0], [
            part("Box", "box", extra, [0, 1.25, 0], [2.4, 2.5, 5.0], pattern="stripes",
                 patternColor=[c * 0.7 for c in extra], patternScale=0.2),
            part("Door", "box", [c * 0.8 for c in extra], [0, 1.25, -2.51], [2.2, 2.3, 0.02])], boxes)
    if kind == "bollard":
        return blocking(names("Bollard"), x, z, [0.6, 0.9, 0.6], [
            part("Post", "cylinder", dark, [0, 0.4, 0], [0.5, 0.4, 0.5]),
            part("Cap", "sphere", dark, [0, 0.8, 0], [0.6, 0.3, 0.6])], boxes)
    if kind == "brazier":
        return blocking(names("Brazier"), x, z, [0.9, 1.5, 0.9], [
            part("Stand", "cylinder", [0.35, 0.3, 0.25], [0, 0.5, 0], [0.3, 0.5, 0.3]),
            part("Bowl", "cylinder", [0.5, 0.38, 0.2], [0, 1.1, 0], [0.9, 0.12, 0.9]),
            part("Flame", "sphere", [1.0, 0.65, 0.15], [0, 1.35, 0], [0.55, 0.6, 0.55], shadow=False),
            part("Core", "sphere", [1.0, 0.95, 0.6], [0, 1.3, 0], [0.3, 0.35, 0.3], shadow=False)], boxes)
    if kind == "statue":
        return blocking(names("Statue"), x, z, [1.6, 3.6, 1.2], [
            part("Pedestal", "box", [0.6, 0.52, 0.38], [0, 0.5, 0], [1.6, 1.0, 1.2], pattern="tiles",
                 patternColor=[0.45, 0.38, 0.26], patternScale=0.5),
            part("Body", "capsule", [0.78, 0.66, 0.3], [0, 2.0, 0], [0.7, 0.6, 0.5]),
            part("Head", "sphere", [0.78, 0.66, 0.3], [0, 3.15, 0], [0.45, 0.45, 0.45])], boxes)
    if kind == "tank":
        return blocking(names("WaterTank"), x, z, [2.2, 3.6, 2.2], [
            part("Tank", "cylinder", [0.55, 0.4, 0.3], [0, 2.5, 0], [2.2, 1.1, 2.2], pattern="planks",
                 patternColor=[0.4, 0.28, 0.2], patternScale=0.3),
            part("Roof", "sphere", [0.3, 0.3, 0.32], [0, 3.6, 0], [2.3, 0.5, 2.3])] +
            [part("Leg%d" % i, "box", dark, [dx, 0.7, dz], [0.12, 1.4, 0.12])
             for i, (dx, dz) in enumerate([(-0.8, -0.8), (0.8, -0.8), (-0.8, 0.8), (0.8, 0.8)])], boxes)
    if kind == "vent":
        return blocking(names("AirConditioner"), x, z, [1.4, 1.1, 1.4], [
            part("Box", "box", [0.7, 0.72, 0.74], [0, 0.55, 0], [1.4, 1.1, 1.4], pattern="stripes",
                 patternColor=[0.5, 0.52, 0.55], patternScale=0.1),
            part("Fan", "cylinder", dark, [0, 1.11, 0], [1.0, 0.02, 1.0])], boxes)
    if kind == "chimney":
        return blocking(names("Chimney"), x, z, [1.2, 3.2, 1.2], [
            part("Stack", "box", [0.5, 0.3, 0.26], [0, 1.6, 0], [1.2, 3.2, 1.2], pattern="bricks",
                 patternColor=[0.32, 0.28, 0.26], patternScale=0.35)], boxes)
    if kind == "bamboo":
        return blocking(names("BambooClump"), x, z, [1.4, 6.0, 1.4], [
            part("Stalk%d" % i, "cylinder", [0.5, 0.65, 0.3], [dx, h / 2, dz], [0.22, h / 2, 0.22],
                 pattern="stripes", patternColor=[0.38, 0.5, 0.2], patternScale=0.6)
            for i, (dx, dz, h) in enumerate([(-0.4, -0.3, 6), (0.35, -0.2, 5.2), (0, 0.4, 5.6), (0.45, 0.45, 4.4)])],
            boxes)
    if kind == "stone_lantern":
        stone = [0.55, 0.56, 0.52]
        return blocking(names("StoneLantern"), x, z, [0.9, 1.8, 0.9], [
            part("Base", "box", stone, [0, 0.15, 0], [0.9, 0.3, 0.9]),
            part("Post", "cylinder", stone, [0, 0.7, 0], [0.35, 0.4, 0.35]),
            part("Light", "box", [1.0, 0.85, 0.5], [0, 1.25, 0], [0.5, 0.4, 0.5], shadow=False),
            part("Roof", "box", stone, [0, 1.6, 0], [0.95, 0.2, 0.95], rotation=[0, 45, 0])], boxes)
    if kind == "tent":
        return blocking(names("Tent"), x, z, [3.0, 2.2, 2.6], [
            part("RoofL", "box", extra, [-0.75, 1.05, 0], [1.9, 0.06, 2.6], rotation=[0, 0, 50], pattern="stripes",
                 patternColor=[0.9, 0.85, 0.7], patternScale=0.5),
            part("RoofR", "box", extra, [0.75, 1.05, 0], [1.9, 0.06, 2.6], rotation=[0, 0, -50], pattern="stripes",
                 patternColor=[0.9, 0.85, 0.7], patternScale=0.5),
            part("Pole", "cylinder", wood, [0, 1.1, -1.35], [0.08, 1.1, 0.08])], boxes)
    if kind == "cactus":
        green = [0.3, 0.55, 0.3]
        return blocking(names("Cactus"), x, z, [1.2, 2.4, 0.6], [
            part("Trunk", "capsule", green, [0, 1.1, 0], [0.5, 1.0, 0.5], pattern="stripes",
                 patternColor=[0.22, 0.44, 0.22], patternScale=0.1),
            part("ArmL", "capsule", green, [-0.4, 1.3, 0], [0.28, 0.35, 0.28]),
            part("ArmR", "capsule", green, [0.4, 1.6, 0], [0.28, 0.3, 0.28])], boxes)
    if kind == "stalagmite":
        ice = [0.7, 0.85, 0.98]
        return blocking(names("Stalagmite"), x, z, [1.4, 3.4, 1.4], [
            part("Base", "capsule", ice, [0, 0.6, 0], [1.3, 0.7, 1.3]),
            part("Spire", "capsule", ice, [0, 1.9, 0], [0.6, 1.5, 0.6], pattern="noise",
                 patternColor=[0.9, 0.96, 1.0], patternScale=0.4)], boxes)
    if kind == "rock":
        return blocking(names("Boulder"), x, z, [2.0, 1.4, 1.6], [
            part("Rock", "sphere", extra, [0, 0.6, 0], [2.0, 1.4, 1.6], pattern="noise",
                 patternColor=[c * 0.7 for c in extra], patternScale=0.5)], boxes)
    if kind == "pipe":
        return blocking(names("Pipe"), x, z, [0.8, 1.0, 14.0], [
            part("Tube", "cylinder", extra, [0, 0.5, 0], [0.8, 7.0, 0.8], rotation=[90, 0, 0]),
            part("Flange", "cylinder", [0.4, 0.4, 0.42], [0, 0.5, -3], [0.95, 0.05, 0.95], rotation=[90, 0, 0]),
            part("Flange2", "cylinder", [0.4, 0.4, 0.42], [0, 0.5, 3], [0.95, 0.05, 0.95], rotation=[90, 0, 0])],
            boxes)
    if kind == "machine":
        return blocking(names("Machine"), x, z, [2.4, 2.2, 2.0], [
            part("Body", "box", [0.35, 0.45, 0.4], [0, 1.0, 0], [2.4, 2.0, 2.0]),
            part("Hazard", "box", [0.9, 0.75, 0.1], [0, 0.15, 0], [2.45, 0.3, 2.05], pattern="stripes",
                 patternColor=[0.1, 0.1, 0.1], patternScale=0.25),
            part("Lamp", "sphere", [1.0, 0.3, 0.1], [0.8, 2.1, -0.6], [0.25, 0.25, 0.25], shadow=False)], boxes)
    if kind == "stall":
        return blocking(names("Stall"), x, z, [3.0, 2.6, 1.6], [
            part("Counter", "box", wood, [0, 0.5, 0], [3.0, 1.0, 1.4], pattern="planks",
                 patternColor=[0.32, 0.2, 0.12], patternScale=0.2),
            part("Awning", "box", extra, [0, 2.5, -0.1], [3.2, 0.08, 1.8], rotation=[-12, 0, 0], pattern="stripes",
                 patternColor=[0.95, 0.92, 0.85], patternScale=0.4),
            part("PostL", "cylinder", wood, [-1.4, 1.25, 0.6], [0.08, 1.25, 0.08]),
            part("PostR", "cylinder", wood, [1.4, 1.25, 0.6], [0.08, 1.25, 0.08])], boxes)
    if kind == "lantern":
        return blocking(names("LanternPost"), x, z, [0.5, 3.0, 0.5], [
            part("Pole", "cylinder", dark, [0, 1.3, 0], [0.1, 1.3, 0.1]),
            part("Paper", "sphere", extra, [0, 2.7, 0], [0.55, 0.65, 0.55], shadow=False),
            part("Cap", "cylinder", dark, [0, 3.05, 0], [0.3, 0.03, 0.3])], boxes)
    raise ValueError("unknown prop kind %s" % kind)



# A fighter's body: an upright capsule standing on the ground. The camera margin below, the reach
# of the strikes and the spawn spacing are measured against it.
FIGHTER_RADIUS = 0.4
FIGHTER_HEIGHT = 1.8

# How far the follow camera keeps from every solid. The camera sits on its line-of-sight ray 0.1
# short of the first thing the ray hits, which at a grazing angle is almost on the surface; so each
# solid carries a shell this much larger, seen by ray casts only, and the camera stops in front of
# the shell. It stays below a fighter's radius (0.4) less the look control's sideways sway of the
# pivot (0.2), so the pivot itself never starts inside a shell.
CAMERA_MARGIN = 0.14


def solid(name, primitive, renderer, position, size):
    """Every solid of an arena (floor, walls, pillars, crates) is made here, so that each one blocks
    the follow camera's line of sight and carries the camera's shell (a second collider on the same
    object, so the two never part). `renderer` is its MeshRenderer (the arena theme's look); `size` is
    the full extent; a cylinder (a pillar) gets the upright capsule collider it fills. Collider sizes
    are in the object's scaled units."""
    m = CAMERA_MARGIN
    if primitive == "cylinder":
        scale = [size[0], size[1] / 2, size[2]]
        collider = {"type": "CapsuleCollider", "radius": 0.5, "height": 2}
        # The shell's straight part covers the whole pillar; its rounded caps lie beyond the ends.
        radius = max(size[0], size[2]) / 2 + m
        shell = {"type": "CapsuleCollider", "radius": radius / max(scale[0], scale[2]),
                 "height": (size[1] + 2 * radius) / scale[1], "raysOnly": True}
    else:
        scale = list(size)
        collider = {"type": "BoxCollider", "size": [1, 1, 1]}
        shell = {"type": "BoxCollider", "size": [(v + 2 * m) / v for v in size], "raysOnly": True}
    return [obj(name, [renderer, collider, shell], position=position, scale=scale,
                layer=LINE_OF_SIGHT_LAYER)]


def arena(index):
    title, floor_color, wall_color, accent, obstacles = LEVELS[index]
    theme = THEMES[index]
    boxes = []
    children = solid("Floor", "box", styled("box", theme["floor"]), [0, -0.1, 0],
                     [2 * ARENA_HALF + 2, 0.2, 2 * ARENA_HALF + 2])
    layout = {"floor": {"center": [0, -0.1, 0], "size": [2 * ARENA_HALF + 2, 0.2, 2 * ARENA_HALF + 2]},
              "boxes": boxes}
    # The outer walls.
    for k, (x, z, sx, sz) in enumerate([(0, ARENA_HALF + 0.5, 2 * ARENA_HALF + 2, 1),
                                        (0, -ARENA_HALF - 0.5, 2 * ARENA_HALF + 2, 1),
                                        (ARENA_HALF + 0.5, 0, 1, 2 * ARENA_HALF),
                                        (-ARENA_HALF - 0.5, 0, 1, 2 * ARENA_HALF)]):
        children += solid("Wall%d" % k, "box", styled("box", theme["wall"]), [x, WALL_HEIGHT / 2, z],
                          [sx, WALL_HEIGHT, sz])
        boxes.append({"center": [x, WALL_HEIGHT / 2, z], "size": [sx, WALL_HEIGHT, sz]})
    names = Names(["Floor", "Ring", "Sun"] + ["Wall%d" % k for k in range(4)])
    base_names = {"crate": "Crate", "pillar": "Pillar", "wall": "Barrier"}
    for kind, x, z, sx, sz, h in obstacles:
        primitive = "cylinder" if kind == "pillar" else "box"
        style = theme["pillar"] if kind == "pillar" else theme["crate"] if kind == "crate" else theme["wall"]
        children += solid(names(base_names[kind]), primitive, styled(primitive, style), [x, h / 2, z], [sx, h, sz])
        boxes.append({"center": [x, h / 2, z], "size": [sx, h, sz]})
    for p in theme["props"]:
        kind, x, z = p[:3]
        children += prop(kind, x, z, p[3] if len(p) > 3 else None, names, boxes)
    # A painted ring in the middle of the floor marks where the fight starts.
    children.append(obj("Ring", [mesh("cylinder", accent, castsShadow=False, alpha=0.35)],
                        position=[0, 0.01, 0.25], scale=[6, 0.005, 6]))
    light = theme["light"]
    children.append(obj("Sun", [{"type": "Light", "color": light["color"], "ambient": light["ambient"],
                                 "sky": light["sky"]}], rotation=light["rotation"]))
    rival, rival_mesh, _ = RIVALS[index]
    tuning = dict({"type": "LevelTuning", "Enemy": "Enemy", "Label": "Canvas/HUD/LevelLabel", "level": index,
                   "title": title}, **level_tuning(index))
    # Who the enemy is in this level: its name on the fight screen and its body, on the enemy and on
    # the stand-in that lies where it fell.
    tuning.update(rival=rival, rivalMesh=rival_mesh, rivalModels=["Enemy", "FallenEnemy"],
                  RivalLabel="Canvas/HUD/EnemyHealth/Panel/Label")
    level = obj("Level%d" % index, [{"type": "NavMeshSurface", "mesh": "level%d" % index}, tuning], children,
                active=False)
    return level, layout, title


def strike_volume(name, layer, bone, size, blocked=False, along=1.0):
    """A strike volume riding the limb that throws the blow (a fist at the tip of a lower arm, a
    foot at the tip of a lower leg), sized to it: a blow lands where the drawn limb meets a body."""
    bullet = {"type": "HealthBullet"}
    if blocked:
        # A blow the player's shield stopped shows as one.
        bullet["OnBlocked"] = [{"target": "Presentation", "call": "FightPresentation.Blocked"}]
    # The attachment comes first, so a volume switched on is on its limb before physics sees it.
    return obj(name, [{"type": "BoneAttachment", "bone": bone, "along": along},
                      {"type": "BoxCollider", "isTrigger": True, "size": size}, bullet],
               layer=layer, active=False)


# Both volumes of a fighter switch on together, so a body inside both would take two blows per
# strike: they ride limbs that never meet the same body at once. The player's ride its fists (the
# jab and the uppercut are thrown with the right, the hook with the left); the enemy's its right
# foot and its right fist. The first volume of the player and the second of the enemy are the
# ones that place the hit effects.
FIST = [0.18, 0.18, 0.18]
# The enemy's fist a little smaller and set back from the knuckles: pressed chest to chest, its guard
# stays clear of the player's body, so only a thrown blow lands.
ENEMY_FIST = [0.14, 0.14, 0.14]
FOOT = [0.26, 0.26, 0.3]


def fighter_body(tag, layer, mass, drag, mesh):
    return [
        {"type": "Rigidbody", "mass": mass, "drag": drag,
         "freezeRotationX": True, "freezeRotationY": tag == "Enemy", "freezeRotationZ": True},
        {"type": "CapsuleCollider", "radius": FIGHTER_RADIUS, "height": FIGHTER_HEIGHT,
         "center": [0, FIGHTER_HEIGHT / 2, 0]},
        {"type": "Animator", "controller": "fighter"},
        {"type": "SkinnedModel", "mesh": mesh},
        {"type": "SoundSource", "clip": "punch", "volume": 0.9},
    ]


# Every landed blow shows: the camera shakes, the struck fighter flashes, its damage floats up.
LANDED = {"target": "Presentation", "call": "FightPresentation.Landed"}
NUMBER_LABELS = 6


def presentation():
    return obj("Presentation", [{
        "type": "FightPresentation", "camera": "MainCamera",
        "numbers": ["Canvas/HUD/Number%d" % k for k in range(NUMBER_LABELS)], "comboLabel": "Canvas/HUD/Combo",
        "blockEffect": "HitEffects/Block", "fallenEnemy": "FallenEnemy", "shieldGlow": "ShieldGlow",
        "endScreens": ["Canvas/LevelCompleteScreen", "Canvas/LevelFailedScreen"],
        # The end screens leave the fallen fighter in view and nothing of the fight's controls (nor
        # the count of the last blows, which would show through the screen's panel).
        "hidden": ["Canvas/HUD/Hint", "Canvas/HUD/LevelLabel", "Canvas/HUD/Pause", "Canvas/HUD/Combo"] +
                  ["Canvas/Controls%d" % k for k in range(4)]}])


def fallen_enemy():
    """The enemy's stand-in: it falls where the enemy fell and stays after the enemy's object goes."""
    return obj("FallenEnemy", [{"type": "Animator", "controller": "fighter"},
                               {"type": "SkinnedModel", "mesh": ENEMY_MESH}], active=False)


def player(index):
    name = "Fighter%d" % index
    path = "Fighters/" + name
    speed, damage, mass = FIGHTER_STATS[index]
    comps = fighter_body("Player", PLAYER_LAYER, mass, PLAYER_DRAG, FIGHTERS[index]) + [
        {"type": "HealthScript", "HitParticles2": "HitEffects/PlayerHit", "HitParticles0": "HitEffects/EnemyHit",
         "OnDeath": [{"target": path, "call": "CharacterController.dead"},
                     {"target": "Presentation", "call": "FightPresentation.KnockedOut"}],
         "OnDamage": [{"target": "Canvas/HUD/PlayerHealth", "call": "HealthBar._UpdatehealthBar"}, LANDED]},
        {"type": "CharacterController", "DamageCube": path + "/DamageCube", "DamageCube2": path + "/DamageCube2",
         "CharacterDamage": damage},
        {"type": "ThirdPersonMovement", "moveSpeed": speed},
    ]
    children = [strike_volume("DamageCube", PLAYER_STRIKE_LAYER, "LowerArmR", FIST),
                strike_volume("DamageCube2", PLAYER_STRIKE_LAYER, "LowerArmL", FIST)]
    return obj(name, comps, children, tag="Player", layer=PLAYER_LAYER, active=False, position=PLAYER_START)


def enemy():
    comps = fighter_body("Enemy", ENEMY_LAYER, ENEMY_MASS, ENEMY_DRAG, ENEMY_MESH) + [
        {"type": "NavAgent", "speed": 2.0, "acceleration": 8, "angularSpeed": 360, "stoppingDistance": 1.4,
         "updateRotation": False},
        {"type": "HealthScript", "HitParticles2": "HitEffects/PlayerHit", "HitParticles0": "HitEffects/EnemyHit",
         "OnDeath": [{"target": "Enemy", "call": "EnemyAi.dead"},
                     {"target": "Presentation", "call": "FightPresentation.KnockedOut"}],
         "OnDamage": [{"target": "Canvas/HUD/EnemyHealth", "call": "HealthBar._UpdatehealthBar"}, LANDED]},
        {"type": "EnemyAi", "DamageCube": "Enemy/DamageCube", "DamageCube2": "Enemy/DamageCube2", "agent": "Enemy",
         "FollowRange": FOLLOW_RANGE},
    ]
    children = [strike_volume("DamageCube", ENEMY_STRIKE_LAYER, "LowerLegR", FOOT, blocked=True),
                strike_volume("DamageCube2", ENEMY_STRIKE_LAYER, "LowerArmR", ENEMY_FIST, blocked=True, along=0.85)]
    return obj("Enemy", comps, children, tag="Enemy", layer=ENEMY_LAYER, position=ENEMY_START, rotation=[0, 180, 0])


# The follow camera looks over the fighter's right shoulder: a pivot above the head, a downward pitch
# and a sideways shift (taken along a ray of its own, so that it stops in front of a wall as the view
# behind does) show the enemy beside the fighter rather than behind its back. The near plane is close
# (the camera may stop a shell's width from a wall). The scene starts the camera where following the
# fighter at its spawn puts it, with the damped angles and pivot already there, so nothing swings or
# drops when the camera finds the fighter a second in.
CAMERA_PITCH, CAMERA_DISTANCE, PIVOT_HEIGHT = 22.0, 5.0, 2.3
# Looking up and down stays within this band: at the lowest pitch the camera still looks down over
# the fighter's head at the enemy's (no picture of only sky, and no head hidden behind the other),
# at the highest it still sees the enemy a few strides away (no picture of only floor).
CAMERA_PITCH_LIMITS = (10.0, 42.0)
# Framing: within this distance of the enemy, a moment after the look control is let go the camera
# swings round to look past the fighter at the enemy.
FRAMING_RANGE, FRAMING_DELAY, FRAMING_TIME = 12.0, 0.05, 0.1
# It settles aside of the line to the enemy, on the side the look left it, by up to FRAMING_ANGLE:
# enough for the two to stand FRAMING_SPREAD apart across the picture, and the camera moves over that
# shoulder, so close in the enemy is never behind the fighter's back.
SHOULDER_OFFSET, FRAMING_ANGLE, FRAMING_SPREAD = 0.6, 55, 1.2
# Closer than FRAMING_HOLD (a clinch, a trade of blows) the look cannot swing the view nearer the
# line than most of that angle, and once it rests the view eases up to no steeper than FRAMING_PITCH:
# chest to chest, along the line or from high above, one fighter's reaching arms hide the other.
FRAMING_HOLD, FRAMING_PITCH = 2.5, 12


def follow_camera():
    back = CAMERA_DISTANCE - 0.1
    start = [PLAYER_START[0] + SHOULDER_OFFSET, PLAYER_START[1] + PIVOT_HEIGHT + back * math.sin(math.radians(CAMERA_PITCH)),
             PLAYER_START[2] - back * math.cos(math.radians(CAMERA_PITCH))]
    return obj("MainCamera", [{"type": "Camera", "fieldOfView": 60, "nearClip": 0.05},
                              {"type": "PlayerCamera", "lineOfSightMask": 1 << LINE_OF_SIGHT_LAYER,
                               "targetOffset": [SHOULDER_OFFSET, PIVOT_HEIGHT, 0], "cameraDistance": CAMERA_DISTANCE,
                               "ySmooth": CAMERA_PITCH, "pivotOffset": [0, PIVOT_HEIGHT, 0],
                               "currentDistance": CAMERA_DISTANCE,
                               "yMinLimit": CAMERA_PITCH_LIMITS[0], "yMaxLimit": CAMERA_PITCH_LIMITS[1],
                               "framingTarget": "Enemy", "framingRange": FRAMING_RANGE,
                               "framingDelay": FRAMING_DELAY, "framingTime": FRAMING_TIME,
                               "framingAngle": FRAMING_ANGLE, "framingSpread": FRAMING_SPREAD,
                               "framingHold": FRAMING_HOLD, "framingPitch": FRAMING_PITCH}],
               tag="MainCamera", position=[round(v, 4) for v in start], rotation=[CAMERA_PITCH, 0, 0])


# --- UI -------------------------------------------------------------------------------------------
NAVY = [0.106, 0.125, 0.208]
ORANGE = [0.96, 0.55, 0.15]
RED = [0.85, 0.2, 0.2]
GREEN = [0.25, 0.75, 0.35]


def rect(amin, amax, omin, omax):
    return {"anchorMin": [amin[0], amin[1], 0], "anchorMax": [amax[0], amax[1], 0],
            "offsetMin": [omin[0], omin[1], 0], "offsetMax": [omax[0], omax[1], 0]}


def button(name, label, at, calls, color=ORANGE, hotkey=None, pad=None, active=True, size=28, extra=None):
    c = {"type": "Button", "label": label, "color": color, "fontSize": size,
         "onClick": [{"target": t, "call": call} for t, call in calls]}
    c.update(at)
    if hotkey:
        c["hotkey"] = hotkey
    if pad:
        c["padButton"] = pad
    if extra:
        c.update(extra)
    o = obj(name, [c])
    if not active:
        o["active"] = False
    return o


def text(name, value, at, size=28, align="center", color=None):
    c = {"type": "Text", "text": value, "fontSize": size, "align": align}
    if color:
        c["color"] = color
    c.update(at)
    return obj(name, [c])


def panel(name, at, children, color=NAVY, alpha=0.92, active=True):
    c = {"type": "Image", "color": color, "alpha": alpha, "rounding": 18}
    c.update(at)
    o = obj(name, [c], children)
    if not active:
        o["active"] = False
    return o


def notice(path, at):
    """A line that says why a click did nothing (a store page that could not be opened)."""
    o = text("Notice", "", at, size=20, color=[1, 0.82, 0.35])
    o["components"].append({"type": "Notice", "label": path})
    return o


def centre_box(w, h):
    return rect([0.5, 0.5], [0.5, 0.5], [-w / 2, -h / 2], [w / 2, h / 2])


def side_box(w, h):
    """An end screen at the right, so the fallen fighter stays in view beside it."""
    return rect([1, 0.5], [1, 0.5], [-w - 48, -h / 2], [-48, h / 2])


def at_left(x0, y0, x1, y1):
    """A box from a parent's top left corner."""
    return rect([0, 0], [0, 0], [x0, y0], [x1, y1])


def touch_layouts(o, places):
    """Gives the named objects under `o` (paths from it, "" for `o` itself) their place on a touch
    screen, where a control is at least 44 CSS pixels, about 90 reference pixels on a phone in
    landscape, so rows made for a mouse are spread apart. Replaces any place given before."""
    for path, at in places.items():
        target = o
        for name in [n for n in path.split("/") if n]:
            target = next(c for c in target.get("children", []) if c["name"] == name)
        comps = [c for c in target["components"] if c["type"] != "TouchLayout"]
        target["components"] = comps + [dict({"type": "TouchLayout"}, **at)]
    return o


# On a touch screen: each list's buttons a thumb apart, 90 tall with 10 between; the pause panel
# below the hint and the level line, as on a desktop.
PAUSE_TOUCH = dict({"": rect([0.5, 0.5], [0.5, 0.5], [-230, -210], [230, 284]), "Title": rect([0, 0], [1, 0], [0, 14], [0, 74])},
                   **{name: rect([0.5, 0], [0.5, 0], [-160, 84 + 100 * k], [160, 174 + 100 * k])
                      for k, name in enumerate(["Resume", "Restart", "Settings", "Home"])})
COMPLETE_TOUCH = {"": side_box(560, 475), "Title": rect([0, 0], [1, 0], [0, 14], [0, 80]),
                  "Reward": rect([0, 0], [1, 0], [0, 80], [0, 122]),
                  "NextLevel": rect([0.5, 0], [0.5, 0], [-190, 130], [190, 220]),
                  "Restart": rect([0.5, 0], [0.5, 0], [-190, 230], [190, 320]),
                  "Home": rect([0.5, 0], [0.5, 0], [-190, 330], [-5, 420]),
                  "Rate": rect([0.5, 0], [0.5, 0], [5, 330], [190, 420]),
                  "Notice": rect([0, 0], [1, 0], [10, 425], [-10, 465])}
FAILED_TOUCH = {"Restart": rect([0.5, 0], [0.5, 0], [-150, 130], [150, 220]),
                "Home": rect([0.5, 0], [0.5, 0], [-150, 240], [150, 330])}
# The settings without key rebinding: sound and graphics at the left, fullscreen and personal ads
# at the right, the on-screen controls' page and Back under them; below the ad banner's strip.
SETTINGS_TOUCH = dict({"": centre_box(1200, 490), "Title": rect([0, 0], [1, 0], [0, 10], [0, 64]),
                       "GraphicsLabel": at_left(40, 274, 220, 364), "Graphics": at_left(230, 274, 510, 364),
                       "FullscreenLabel": at_left(620, 74, 860, 164), "Fullscreen": at_left(870, 74, 1160, 164),
                       "ConsentLabel": at_left(620, 174, 860, 264), "Consent": at_left(870, 174, 1160, 264),
                       "Accessibility": at_left(300, 384, 590, 474), "Back": at_left(610, 384, 900, 474)},
                      **{key + part: at_left(x0, 74 + 100 * row, x1, 164 + 100 * row)
                         for row, key in enumerate(["Music", "Effects"])
                         for part, x0, x1 in [("Label", 40, 220), ("Down", 230, 330), ("Value", 330, 410),
                                              ("Up", 410, 510)]})


def health_bar(name, left, label, color):
    x0, x1 = (24, 444) if left else (-444, -24)
    a0, a1 = ([0, 0], [0, 0]) if left else ([1, 0], [1, 0])
    bar = obj("Bar", [dict({"type": "Image", "color": color, "fillHorizontal": True, "rounding": 6},
                           **rect([0, 0], [1, 1], [4, 4], [-4, -4]))])
    frame = obj("Frame", [dict({"type": "Image", "color": [0.05, 0.05, 0.08], "alpha": 0.8, "rounding": 8},
                               **rect([0, 0], [1, 1], [0, 26], [0, 0]))], [bar])
    caption = text("Label", label, rect([0, 0], [1, 0], [0, 0], [0, 24]), size=20,
                   align="left" if left else "right")
    panel_obj = obj("Panel", [dict({"type": "Image", "color": [0, 0, 0], "alpha": 0.0}, **rect([0, 0], [1, 1], [0, 0], [0, 0]))],
                    [caption, frame], active=False)
    return obj(name, [dict({"type": "Image", "color": [0, 0, 0], "alpha": 0.0, "blocksPointer": False},
                           **rect(a0, a1, [x0, 20], [x1, 74])),
                      {"type": "HealthBar", "Panel": "Canvas/HUD/%s/Panel" % name,
                       "healthBar": "Canvas/HUD/%s/Panel/Frame/Bar" % name}], [panel_obj])


# The fight's own controls are pressed by their bindings; the menu keys never focus them (there the
# arrows look around and the pad's A raises the shield).
FIGHT_CONTROL = {"focusable": False}


def controls(index):
    target = "Fighters/Fighter%d" % index
    cc = "CharacterController."
    kids = [
        obj("LookArea", [dict({"type": "LookArea", "color": [1, 1, 1], "alpha": 0.0},
                              **rect([0.35, 0], [1, 1], [0, 90], [0, 0]))]),
        obj("Joystick", [dict({"type": "Joystick", "color": [1, 1, 1], "alpha": 0.35},
                              **rect([0, 1], [0, 1], [60, -280], [280, -60]))]),
        button("Punch1", "Punch 1", rect([1, 1], [1, 1], [-330, -150], [-210, -40]), [(target, cc + "Punch1")],
               hotkey="Punch1", pad="Punch1", size=24, extra=FIGHT_CONTROL),
        button("Punch2", "Punch 2", rect([1, 1], [1, 1], [-190, -150], [-70, -40]), [(target, cc + "Punch2")],
               hotkey="Punch2", pad="Punch2", size=24, extra=FIGHT_CONTROL),
        button("Combo", "Combo", rect([1, 1], [1, 1], [-190, -280], [-70, -170]), [(target, cc + "Combo")],
               color=RED, hotkey="Combo", pad="Combo", size=24, extra=FIGHT_CONTROL),
        button("Shield", "Shield", rect([1, 1], [1, 1], [-330, -280], [-210, -170]), [],
               color=[0.25, 0.45, 0.85], hotkey="Shield", pad="Shield", size=24,
               extra=dict(FIGHT_CONTROL, onPress=[{"target": target, "call": cc + "ShieldPressed"}],
                          onRelease=[{"target": target, "call": cc + "ShieldReleased"}])),
    ]
    o = obj("Controls%d" % index, [dict({"type": "Image", "alpha": 0.0, "blocksPointer": False},
                                        **rect([0, 0], [1, 1], [0, 0], [0, 0])),
                                   {"type": "TouchControlsLayout"}], kids, active=False)
    return o


def blocker():
    """An invisible cover over the whole window: while a screen is up, the fight's controls and the
    pause button beneath it take no touches and no keys."""
    return obj("Blocker", [dict({"type": "Image", "alpha": 0.0},
                                **rect([0, 0], [1, 1], [-10000, -10000], [10000, 10000]))])


def screens():
    gm = "GameManager"
    g = "GameManager."
    # Below the middle by a little, so that its top clears the level line of the HUD above it.
    pause = panel("PausePanel", rect([0.5, 0.5], [0.5, 0.5], [-230, -206], [230, 254]), [
        blocker(),
        text("Title", "Paused", rect([0, 0], [1, 0], [0, 20], [0, 80]), size=44),
        button("Resume", "Resume", rect([0.5, 0], [0.5, 0], [-150, 110], [150, 180]), [(gm, g + "Resume")],
               hotkey="Pause", pad="Pause"),
        button("Restart", "Restart", rect([0.5, 0], [0.5, 0], [-150, 200], [150, 260]), [(gm, g + "Restart")],
               color=[0.3, 0.35, 0.5]),
        button("Settings", "Settings", rect([0.5, 0], [0.5, 0], [-150, 280], [150, 340]),
               [("Canvas", "SettingsMenu.Open")], color=[0.3, 0.35, 0.5]),
        button("Home", "Main menu", rect([0.5, 0], [0.5, 0], [-150, 360], [150, 420]), [(gm, g + "Home")],
               color=[0.3, 0.35, 0.5]),
    ], active=False)
    complete = panel("LevelCompleteScreen", side_box(520, 460), [
        blocker(),
        text("Title", "Victory!", rect([0, 0], [1, 0], [0, 20], [0, 90]), size=52, color=[1, 0.8, 0.2]),
        text("Reward", "+100 coins", rect([0, 0], [1, 0], [0, 95], [0, 135]), size=30),
        # The first win of the last level: a banner under the screen, once (above it, the ad banner
        # at the top centre and the enemy's health bar would lie over it).
        dict(panel("Champion", rect([0, 1], [1, 1], [-20, 10], [20, 116]), [
            text("Title", "CHAMPION!", rect([0, 0], [1, 0], [0, 4], [0, 60]), size=48, color=[1, 0.82, 0.2]),
            text("Line", "All ten arenas beaten", rect([0, 0], [1, 0], [0, 60], [0, 96]), size=24),
        ], color=[0.45, 0.12, 0.5], alpha=0.95), active=False),
        button("NextLevel", "Next level", rect([0.5, 0], [0.5, 0], [-160, 160], [160, 230]),
               [(gm, g + "NextLevel")], color=GREEN, hotkey="Enter", pad="A"),
        # After a win the restart plays the level that follows (the win advanced the selection), at
        # once; "Next level" goes there through the loading screen (its rival, its tip).
        button("Restart", "Next level, skip loading", rect([0.5, 0], [0.5, 0], [-160, 250], [160, 305]),
               [(gm, g + "Restart")], color=[0.3, 0.35, 0.5], size=24),
        button("Home", "Main menu", rect([0.5, 0], [0.5, 0], [-160, 320], [-5, 375]), [(gm, g + "Home")],
               color=[0.3, 0.35, 0.5], size=24),
        button("Rate", "Rate us", rect([0.5, 0], [0.5, 0], [5, 320], [160, 375]), [(gm, g + "RateUs")],
               color=[0.3, 0.35, 0.5], size=24),
        notice("Canvas/LevelCompleteScreen/Notice", rect([0, 0], [1, 0], [10, 385], [-10, 420])),
    ], active=False)
    failed = panel("LevelFailedScreen", side_box(480, 380), [
        blocker(),
        text("Title", "Knocked out", rect([0, 0], [1, 0], [0, 20], [0, 90]), size=48, color=[1, 0.35, 0.3]),
        button("Restart", "Try again", rect([0.5, 0], [0.5, 0], [-150, 150], [150, 220]), [(gm, g + "Restart")],
               color=ORANGE, hotkey="Enter", pad="A"),
        button("Home", "Main menu", rect([0.5, 0], [0.5, 0], [-150, 240], [150, 300]), [(gm, g + "Home")],
               color=[0.3, 0.35, 0.5]),
    ], active=False)
    touch_layouts(pause, PAUSE_TOUCH)
    touch_layouts(complete, COMPLETE_TOUCH)
    touch_layouts(failed, FAILED_TOUCH)
    return [pause, complete, failed]


# The settings screen, the same in the menu and in the fight (tools/scenegen writes the fight's;
# the menu's was made from this function). The fight's buttons carry the action names below as
# hotkeys; the input layer presses them through the player's bindings.
ACTIONS = [("MoveUp", "Move up"), ("MoveDown", "Move down"), ("MoveLeft", "Move left"),
           ("MoveRight", "Move right"), ("Punch1", "Punch 1"), ("Punch2", "Punch 2"), ("Combo", "Combo"),
           ("Shield", "Shield"), ("Pause", "Pause")]
SLATE = [0.3, 0.35, 0.5]


def settings_panel(back_hotkey, back_pad):
    s = "SettingsMenu."

    def call(name, label, at, op, arg=None, color=SLATE, size=28, **kw):
        binding = {"target": "Canvas", "call": s + op}
        if arg is not None:
            binding["arg"] = arg
        b = button(name, label, at, [], color=color, size=size, **kw)
        b["components"][0]["onClick"] = [binding]
        return b

    def at(x0, y0, x1, y1):
        return rect([0, 0], [0, 0], [x0, y0], [x1, y1])

    # The pause panel, with its cover, gives way to this one: the fight's controls around it must
    # take no touches and no keys either.
    kids = [blocker(), text("Title", "Settings", rect([0, 0], [1, 0], [0, 20], [0, 70]), size=44)]
    for row, (key, label) in enumerate([("Music", "Music"), ("Effects", "Effects")]):
        y0, y1 = 90 + 60 * row, 140 + 60 * row
        kids += [text(key + "Label", label, at(40, y0, 200, y1), align="left"),
                 call(key + "Down", "-", at(210, y0, 270, y1), key + "Down", size=32),
                 text(key + "Value", "", at(270, y0, 340, y1), size=30),
                 call(key + "Up", "+", at(340, y0, 400, y1), key + "Up", size=32)]
    kids += [text("FullscreenLabel", "Fullscreen", at(500, 90, 680, 140), align="left"),
             call("Fullscreen", "Off", at(690, 90, 880, 140), "ToggleFullscreen"),
             # The first-launch question on personalised ads, answered again here.
             text("ConsentLabel", "Personal ads", at(500, 150, 680, 200), size=24, align="left"),
             call("Consent", "No", at(690, 150, 880, 200), "ToggleConsent"),
             text("ControlsTitle", "Controls  (key / pad button)", rect([0, 0], [1, 0], [40, 220], [-40, 260]),
                  size=30, align="left", color=ORANGE)]
    for k, (key, label) in enumerate(ACTIONS):
        column, row = (0, k) if k < 4 else ((1, k - 4) if k < 8 else (0, 4))
        x = 40 + 440 * column
        y0 = 270 + 54 * row
        kids += [text("Label" + key, label, at(x, y0, x + 160, y0 + 46), size=24, align="left"),
                 call("Rebind" + key, "", at(x + 160, y0, x + 400, y0 + 46), "Rebind", arg=k, size=20)]
    # Graphics quality sits in the free cell beside the last binding.
    kids += [text("GraphicsLabel", "Graphics", at(480, 486, 640, 532), size=24, align="left"),
             call("Graphics", "Automatic", at(640, 486, 880, 532), "CycleGraphics", size=20)]
    kids += [text("Hint", "", rect([0, 0], [1, 0], [40, 550], [-40, 582]), size=20),
             call("ResetControls", "Reset controls", at(40, 592, 320, 642), "ResetControls", size=24),
             call("Accessibility", "Accessibility", at(330, 592, 590, 642), "OpenAccess", size=24),
             call("Back", "Back", at(600, 592, 880, 642), "Close", color=ORANGE, hotkey=back_hotkey, pad=back_pad)]
    # Opaque: it lies over the fight's own texts, which would show through as ghosts of lines.
    return touch_layouts(panel("SettingsPanel", centre_box(920, 660), kids, alpha=1.0, active=False),
                         SETTINGS_TOUCH)


# The second page of the settings: how the game is shown and how it answers, for players who need
# it otherwise (each row's button steps through its choices).
ACCESS = [("Shield", "Shield", "CycleShield", "Hold"), ("Shake", "Camera shake", "CycleShake", "Full"),
          ("Flash", "Hit flash", "CycleFlash", "Full"), ("TextSize", "Text size", "CycleTextSize", "100%"),
          ("Speed", "Game speed", "CycleSpeed", "100%"),
          ("Hand", "Touch controls", "ToggleHand", "Right-handed"),
          ("ButtonSize", "Touch buttons", "ToggleButtonSize", "Normal")]


# On a touch screen: two columns of rows a thumb apart.
ACCESS_TOUCH = dict({"": centre_box(1240, 590), "Back": rect([0.5, 0], [0.5, 0], [-150, 484], [150, 574])},
                    **{key + part: at_left(20 + 620 * (k // 4) + x0, 74 + 100 * (k % 4),
                                           20 + 620 * (k // 4) + x1, 164 + 100 * (k % 4))
                       for k, (key, _, _, _) in enumerate(ACCESS)
                       for part, x0, x1 in [("Label", 0, 290), ("", 290, 600)]})


def access_panel(back_hotkey, back_pad):
    kids = [text("Title", "Accessibility", rect([0, 0], [1, 0], [0, 14], [0, 70]), size=44)]
    for k, (key, label, op, shown) in enumerate(ACCESS):
        y0 = 86 + 58 * k
        kids += [text(key + "Label", label, rect([0, 0], [0, 0], [40, y0], [370, y0 + 48]), size=24, align="left"),
                 button(key, shown, rect([0, 0], [0, 0], [380, y0], [720, y0 + 48]), [], color=SLATE, size=24)]
        kids[-1]["components"][0]["onClick"] = [{"target": "Canvas", "call": "SettingsMenu." + op}]
    back = button("Back", "Back", rect([0.5, 0], [0.5, 0], [-140, 510], [140, 566]), [], color=ORANGE,
                  hotkey=back_hotkey, pad=back_pad)
    back["components"][0]["onClick"] = [{"target": "Canvas", "call": "SettingsMenu.CloseAccess"}]
    # Opaque, as the settings panel, over the fight's own texts.
    return touch_layouts(panel("AccessPanel", centre_box(760, 590), kids + [back], alpha=1.0, active=False),
                         ACCESS_TOUCH)


def settings_menu(return_panel):
    p = "Canvas/SettingsPanel/"
    a = "Canvas/AccessPanel/"
    return {"type": "SettingsMenu", "SettingsPanel": "Canvas/SettingsPanel", "ReturnPanel": return_panel,
            "MusicValue": p + "MusicValue", "EffectsValue": p + "EffectsValue", "FullscreenButton": p + "Fullscreen",
            "ConsentButton": p + "Consent", "GraphicsButton": p + "Graphics",
            "BindingButtons": [p + "Rebind" + key for key, _ in ACTIONS], "Hint": p + "Hint",
            "AccessPanel": "Canvas/AccessPanel",
            "AccessButtons": [a + key for key, _, _, _ in ACCESS]}


def canvas(titles):
    hud = obj("HUD", [dict({"type": "Image", "alpha": 0.0, "blocksPointer": False},
                           **rect([0, 0], [1, 1], [0, 0], [0, 0]))], [
        health_bar("PlayerHealth", True, "You", GREEN),
        health_bar("EnemyHealth", False, "Enemy", RED),
        # Under the player's health bar: clear of the banner strip (320 x 50 at the top centre),
        # which is up whenever the fight is paused or over, and of the look area.
        button("Pause", "II", rect([0, 0], [0, 0], [24, 84], [88, 148]), [("GameManager", "GameManager.Pause")],
               color=[0.2, 0.22, 0.3], hotkey="Pause", pad="Pause", size=28, extra=FIGHT_CONTROL),
        # What a first fight needs to know, without covering the arena.
        # Each line's place is half as tall again as its text, so the larger text sizes have room.
        # On a touch screen its text is larger (12 CSS pixels at least): a wider place, still clear
        # of the pause button.
        touch_layouts(text("Hint", "Walk up and punch. Hold Shield as it strikes, then hit back.",
                           rect([0.5, 0], [0.5, 0], [-420, 82], [420, 114]), size=18, color=[1, 1, 1]),
                      {"": rect([0.5, 0], [0.5, 0], [-540, 82], [540, 114])}),
        # The level and its difficulty (written by the level's LevelTuning).
        text("LevelLabel", "", rect([0.5, 0], [0.5, 0], [-420, 116], [420, 150]), size=20, color=[1, 0.8, 0.2]),
        # The opening beat, over the arena; presentation only.
        obj("Countdown", [dict({"type": "Text", "text": "3", "fontSize": 110, "align": "center",
                                "color": [1, 0.85, 0.3]}, **centre_box(600, 160)),
                          {"type": "FightCountdown"}]),
        # The player's blows in a row ("3 hits!"), at the right under the enemy's bar.
        dict(text("Combo", "", rect([1, 0], [1, 0], [-360, 160], [-40, 214]), size=40, color=[1, 0.78, 0.25]),
             active=False),
    ] + [dict(text("Number%d" % k, "", rect([0, 0], [0, 0], [0, 0], [180, 44]), size=40), active=False)
         for k in range(NUMBER_LABELS)])
    return obj("Canvas", [{"type": "Canvas", "sortOrder": 0}, settings_menu("Canvas/PausePanel")],
               [hud] + [controls(k) for k in range(4)] + screens() +
               [settings_panel("Pause", "Pause"), access_panel("Pause", "Pause")])


# The intro stages the fight to come: the arena of the selected level and the fighter picked, lit
# and filmed by its own camera flight. Its arenas are the fight's, without colliders, navigation or the
# level's enemy tuning.
STAGE_ONLY = ("BoxCollider", "CapsuleCollider", "NavMeshSurface", "LevelTuning")


def stage_copy(o):
    o = dict(o)
    if "components" in o:
        kept = [c for c in o["components"] if c["type"] not in STAGE_ONLY]
        if kept:
            o["components"] = kept
        else:
            del o["components"]
    if "children" in o:
        o["children"] = [stage_copy(c) for c in o["children"]]
    return o


def stage_fighter(name, mesh_name, position, rotation=None, active=True):
    o = obj(name, [{"type": "Animator", "controller": "fighter"},
                   {"type": "SkinnedModel", "mesh": mesh_name}], position=position)
    if rotation:
        o["rotation"] = rotation
    if not active:
        o["active"] = False
    return o


def letterbox(name, top):
    edge = 0 if top else 1
    at = rect([0, edge], [1, edge], [0, 0 if top else -64], [0, 64 if top else 0])
    return obj(name, [dict({"type": "Image", "color": [0, 0, 0], "blocksPointer": False}, **at)], layer=5)


def intro(arenas, titles):
    caption = text("Caption", "", rect([0, 1], [1, 1], [0, -64], [0, 0]), size=30)
    caption["layer"] = 5
    skip = button("Skip", "Skip", rect([1, 0], [1, 0], [-180, 84], [-32, 140]),
                  [("CutScene", "CutScene.NextScene")], color=[0.95, 0.55, 0.16], hotkey="Space", pad="Start",
                  size=26)
    skip["layer"] = 5
    camera = {"type": "CutsceneCamera",
              "times": [0, 1.3, 2.6, 3.4, 4],
              "positions": [[3, 5.5, 10], [-8, 3.2, 5], [-7, 2.2, -5], [1.2, 1.9, -4.6], [0.6, 2.2, -5.8]],
              "rotations": [[23.3, 196.7, 0], [12, 122, 0], [6.6, 54.5, 0], [5.1, -10.3, 0], [8.3, -5, 0]],
              "activateAtEnd": "CutScene"}
    stage = {"type": "IntroStage",
             "arenas": ["Arenas/Level%d" % k for k in range(len(arenas))],
             "fighters": ["Fighters/Fighter%d" % k for k in range(len(FIGHTERS))],
             "rivals": ["Rivals/Rival%d" % k for k in range(len(RIVALS))],
             "titles": titles, "rivalNames": [r[0] for r in RIVALS], "caption": "Canvas/Caption"}
    return {"comment": "Generated by tools/scenegen/gameplay.py; edit that script, not this file. The level intro: "
                       "the camera circles the selected level's arena as the picked fighter faces the enemy, then "
                       "the CutScene object is switched on and the game moves on to the loading screen.",
            "objects": [
                obj("AdsManager", [{"type": "AdsController"}]),
                obj("Light", [{"type": "Light", "color": [1, 0.93, 0.82], "ambient": [0.32, 0.34, 0.42],
                               "sky": [0.2, 0.24, 0.38]}], rotation=[48, -35, 0]),
                obj("Arenas", children=[stage_copy(a) for a in arenas]),
                obj("Fighters", children=[stage_fighter("Fighter%d" % k, FIGHTERS[k], [0, 0, -2], active=False)
                                          for k in range(len(FIGHTERS))]),
                obj("Rivals", children=[stage_fighter("Rival%d" % k, RIVALS[k][1], [0, 0, 2], rotation=[0, 180, 0],
                                                      active=False) for k in range(len(RIVALS))]),
                obj("Stage", [stage]),
                obj("Main Camera", [{"type": "Camera", "fieldOfView": 55}, camera],
                    position=[3, 5.5, 10], rotation=[23.3, 196.7, 0]),
                obj("CutScene", [{"type": "CutScene"}], active=False),
                obj("Canvas", [{"type": "Canvas"}],
                    [letterbox("LetterboxTop", True), letterbox("LetterboxBottom", False), caption, skip]),
            ]}


def loading(titles):
    """The loading screen: ten seconds before the fight while the bar fills through its three stages
    and the seconds left count down, with the coming level, its rival and a tip."""
    def label(name, value, amin, amax, omin, omax, size, color=None):
        c = {"type": "Text", "text": value, "fontSize": size, "align": "center"}
        if color:
            c["color"] = color
        c.update(rect(amin, amax, omin, omax))
        return obj(name, [c], layer=5)

    L, R = 0.33, 0.97  # the part of the screen beside the rival
    preview = {"type": "LoadingPreview", "titles": titles, "rivals": [r[0] for r in RIVALS],
               "rivalMeshes": [r[1] for r in RIVALS], "rivalTips": [r[2] for r in RIVALS], "tips": FIGHT_TIPS,
               "rivalStyles": [style_line(k) for k in range(len(RIVALS))], "styleLabel": "Canvas/Style",
               "levelLabel": "Canvas/Level", "rivalLabel": "Canvas/Rival", "tipLabel": "Canvas/Tip",
               "rivalFigure": "Rival"}
    return {"comment": "Generated by tools/scenegen/gameplay.py; edit that script, not this file. " + loading.__doc__,
            "objects": [
                obj("AdsManager", [{"type": "AdsController"}]),
                obj("Main Camera", [{"type": "Camera"}], position=[0, 1.6, -6]),
                # The sky is the screen's background.
                obj("Light", [{"type": "Light", "sky": [0.06, 0.07, 0.125]}], rotation=[50, -30, 0]),
                # The rival stands in the left third, turned a little towards the middle, in a 16:9
                # window as in a 4:3 one; the names and the bar fill the rest, the tip runs below all.
                stage_fighter("Rival", ENEMY_MESH, [-2.1, 0.45, -2.2], rotation=[0, 160, 0]),
                # The title clears the ad banner strip, which stays up at the top through this screen.
                obj("Canvas", [{"type": "Canvas"}], [
                    label("Title", "BRAWLER", [0, 0], [1, 0], [0, 60], [0, 126], 64, [0.95, 0.55, 0.16]),
                    label("Level", "", [L, 0.5], [R, 0.5], [0, -210], [0, -166], 34),
                    label("Rival", "", [L, 0.5], [R, 0.5], [0, -160], [0, -96], 56, [1, 0.4, 0.3]),
                    label("Style", "", [L, 0.5], [R, 0.5], [0, -88], [0, -56], 24, [0.9, 0.78, 0.6]),
                    label("ProgressText", "Getting ready...", [L, 0.5], [R, 0.5], [0, 20], [0, 64], 30),
                    obj("ProgressBack", [dict({"type": "Image", "color": NAVY, "rounding": 12},
                                              **rect([L, 0.5], [R, 0.5], [0, 80], [0, 116]))], [
                        obj("ProgressFill", [{"type": "Image", "color": ORANGE, "rounding": 9, "fillAmount": 0,
                                              "fillHorizontal": True, "offsetMin": [5, 5, 0],
                                              "offsetMax": [-5, -5, 0]}], layer=5)], layer=5),
                    label("Countdown", "", [L, 0.5], [R, 0.5], [0, 132], [0, 168], 24, [0.78, 0.8, 0.88]),
                    label("Tip", "", [0, 1], [1, 1], [0, -96], [0, -50], 26, [0.8, 0.83, 0.92]),
                ]),
                obj("Loader", [{"type": "LoadingScript"},
                               {"type": "LoadingProgressBar", "progressBar": "Canvas/ProgressBack/ProgressFill",
                                "progressText": "Canvas/ProgressText"},
                               {"type": "LoadingCountdown", "label": "Canvas/Countdown"}, preview]),
            ]}


def menu_captions(titles):
    """The main menu is written by hand; only its level buttons' captions come from here: each names
    its arena at the top and its rival under it, over the level's number and its difficulty. So do
    the places on a touch screen of the level buttons and of the settings' two pages."""
    path = os.path.join(SCENES, "MainMenu.json")
    with open(path) as f:
        menu = json.load(f)

    def find(objects, name):
        for o in objects:
            if o["name"] == name:
                return o
        raise ValueError("%s: no object %s" % (path, name))

    panel = find(find(menu["objects"], "Canvas")["children"], "LevelSelectionPanel")
    for k, title in enumerate(titles):
        button_obj = find(panel["children"], "Level%d" % k)
        button_obj["components"][0]["fontSize"] = 40
        kids = [c for c in button_obj.get("children", []) if c["name"] not in ("Arena", "Rival")]
        # In the top strip (0 to 50), which the lock's cover and its LOCKED fill while the level is
        # locked; the number has its own place under it, so none of them lies over another. Each
        # line's place is a little taller than its text, so the larger text sizes have room.
        arena_line = text("Arena", title, rect([0, 0], [1, 0], [2, 2], [-2, 25]), size=16, color=[0.93, 0.93, 0.96])
        rival_line = text("Rival", "vs " + RIVALS[k][0], rect([0, 0], [1, 0], [2, 25], [-2, 50]), size=18,
                          color=[1, 1, 1])
        # Before the lock's cover, which is drawn over them while the level is locked; under the
        # cover's LOCKED along the top, a strip of the cover's own colour hides them, so the two
        # never show through each other.
        button_obj["children"] = [arena_line, rival_line] + kids
        for c in kids:
            if c["name"] == "Number":
                c["components"][0]["offsetMin"][1] = 52
        lock = next((c for c in kids if c["name"] == "Lock"), None)
        if lock:
            for c in lock.get("children", []):
                if c["name"] == "Cover":
                    c["components"][0]["offsetMax"][1] = 50
                if c["name"] == "Caption":
                    c["components"][0]["offsetMin"][1], c["components"][0]["offsetMax"][1] = 8, 46
            cover = lock["components"][0]
            strip = obj("Strip", [dict({"type": "Image", "color": cover["color"], "alpha": 1.0, "rounding": 12,
                                        "blocksPointer": False}, **rect([0, 0], [1, 0], [0, 0], [0, 50]))])
            lock["children"] = [strip] + [c for c in lock.get("children", []) if c["name"] != "Strip"]
        # On a touch screen the captions' text is larger (12 CSS pixels at least): wider buttons,
        # five to a row as ever, with taller strips for the names.
        column, row = k % 5, k // 5
        x0, y0 = -604 + 244 * column, 150 + 166 * row
        places = {"": rect([0.5, 0], [0.5, 0], [x0, y0], [x0 + 232, y0 + 150]),
                  "Arena": rect([0, 0], [1, 0], [2, 4], [-2, 30]), "Rival": rect([0, 0], [1, 0], [2, 30], [-2, 56]),
                  "Number": rect([0, 0], [1, 1], [0, 58], [0, -34]), "Difficulty": rect([0, 1], [1, 1], [0, -32], [0, -4])}
        if lock:
            places.update({"Lock/Strip": rect([0, 0], [1, 0], [0, 0], [0, 58]),
                           "Lock/Cover": rect([0, 0], [1, 0], [0, 0], [0, 58]),
                           "Lock/Caption": rect([0, 0], [1, 0], [0, 6], [0, 52])})
        touch_layouts(button_obj, places)
    canvas = find(menu["objects"], "Canvas")["children"]
    touch_layouts(find(canvas, "SettingsPanel"), SETTINGS_TOUCH)
    touch_layouts(find(canvas, "AccessPanel"), ACCESS_TOUCH)
    return json.dumps(menu, indent=2) + "\n"


def text_of(value):
    return json.dumps(value, indent=1) + "\n"


def outputs():
    """Every generated file, by path, with the text it must hold."""
    files = {}
    levels, titles = [], []
    for k in range(len(LEVELS)):
        level, layout, title = arena(k)
        levels.append(level)
        titles.append(title)
        files[os.path.join(ARENAS, "level%d.json" % k)] = text_of(layout)
    gm = {"type": "GameManager",
          "LevelCompleteScreen": "Canvas/LevelCompleteScreen", "LevelFailedScreen": "Canvas/LevelFailedScreen",
          "PausePannel": "Canvas/PausePanel", "_gameManager": "GameManager",
          "Gameplay_Music": "Music", "AhhSound": "Cry",
          "Players": ["Fighters/Fighter%d" % k for k in range(4)],
          "PlayerUI": ["Canvas/Controls%d" % k for k in range(4)],
          "levels": ["Levels/Level%d" % k for k in range(len(LEVELS))],
          "ChampionBanner": "Canvas/LevelCompleteScreen/Champion"}
    scene = {"comment": "Generated by tools/scenegen/gameplay.py; edit that script, not this file.",
             "objects": [
                 # The ads controller starts first, so that the level's first ad load reaches it.
                 obj("AdsManager", [{"type": "AdsController"}]),
                 obj("Physics", [{"type": "LayerCollision", "ignore": STRIKE_LAYER_IGNORES}]),
                 obj("GameManager", [gm]),
                 obj("Music", [{"type": "SoundSource", "clip": "fight_music", "music": True, "volume": 0.6}]),
                 obj("Cry", [{"type": "SoundSource", "clip": "cry"}]),
                 follow_camera(),
                 obj("Levels", children=levels),
                 obj("Fighters", children=[player(k) for k in range(4)]),
                 enemy(),
                 fallen_enemy(),
                 # A see-through disc the height of a torso, upright and facing out of the fighter.
                 obj("ShieldGlow", [mesh("cylinder", [0.35, 0.65, 1.0], alpha=0.45, castsShadow=False,
                                         size=[1.0, 0.02, 1.25], rotation=[90, 0, 0])], active=False),
                 presentation(),
                 obj("HitEffects", children=[
                     obj("EnemyHit", [{"type": "ParticleEffect", "burstCount": 26, "lifetime": 0.45, "startSpeed": 4,
                                       "spread": 70, "startSize": 0.14, "endSize": 0.0,
                                       "startColor": [1, 0.85, 0.3], "endColor": [1, 0.25, 0.05]}], active=False),
                     obj("PlayerHit", [{"type": "ParticleEffect", "burstCount": 22, "lifetime": 0.45, "startSpeed": 3.5,
                                        "spread": 70, "startSize": 0.13, "endSize": 0.0,
                                        "startColor": [1, 0.3, 0.3], "endColor": [0.6, 0.05, 0.05]}], active=False),
                     obj("Block", [{"type": "ParticleEffect", "burstCount": 30, "lifetime": 0.35, "startSpeed": 3,
                                    "spread": 180, "startSize": 0.12, "endSize": 0.02, "gravity": 0,
                                    "startColor": [0.6, 0.85, 1], "endColor": [0.2, 0.4, 1]}], active=False),
                 ]),
                 canvas(titles),
             ]}
    files[os.path.join(SCENES, "Gameplay.json")] = text_of(scene)
    files[os.path.join(SCENES, "Intro.json")] = text_of(intro(levels, titles))
    files[os.path.join(SCENES, "Loading.json")] = text_of(loading(titles))
    files[os.path.join(SCENES, "MainMenu.json")] = menu_captions(titles)
    return files


def main():
    # --check: only tell whether the files in the tree are what this script makes (the test
    # command runs it, so an edit here without a regeneration fails the suite).
    check = "--check" in sys.argv[1:]
    stale = []
    for path, text in outputs().items():
        try:
            with open(path) as f:
                current = f.read()
        except OSError:
            current = None
        if current == text:
            continue
        if check:
            stale.append(os.path.relpath(path))
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
    if stale:
        print("generated files out of date (run tools/scenegen/gameplay.py): " + " ".join(stale), file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
