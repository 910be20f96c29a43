#!/usr/bin/env python3
"""Writes content/scenes/Gameplay.json and the ten arena layouts content/arenas/level<N>.json.

The fight scene is large and regular (ten arenas, four fighters with their own controls), so it is
generated rather than written by hand. Run it after changing a layout:
    python3 tools/scenegen/gameplay.py
The baked navigation meshes are made from the arena files at build time (tools/navbake).
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCENES = os.path.join(ROOT, "content", "scenes")
ARENAS = os.path.join(ROOT, "content", "arenas")

LINE_OF_SIGHT_LAYER = 8   # walls and pillars the camera must not look through
PLAYER_LAYER = 9
ENEMY_LAYER = 10
PLAYER_START = [0, 0, -2]
ENEMY_START = [0, 0, 2.5]
# The strike pushes are fixed forces along -Z acting for one physics step: 100 on the player and
# 3,000,000 on the enemy. These bodies turn them into a knockback of about 1.25 units for a
# standing player (enough to leave the enemy's attack distance, so that it closes in and strikes
# again) and about 0.6 for the enemy (visible, but short of shoving it through the player). The
# player's high drag also stops it within a few tenths of a unit when the stick is let go, so it
# does not skate into the enemy.
PLAYER_MASS, PLAYER_DRAG = 0.25, 6
ENEMY_MASS, ENEMY_DRAG = 10000, 10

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
ENEMY_MESH = "brute"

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


def arena(index):
    title, floor_color, wall_color, accent, obstacles = LEVELS[index]
    boxes = []
    children = [
        obj("Floor", [mesh("box", floor_color), {"type": "BoxCollider", "size": [1, 1, 1]}],
            position=[0, -0.1, 0], scale=[2 * ARENA_HALF + 2, 0.2, 2 * ARENA_HALF + 2]),
    ]
    layout = {"floor": {"center": [0, -0.1, 0], "size": [2 * ARENA_HALF + 2, 0.2, 2 * ARENA_HALF + 2]},
              "boxes": boxes}
    # The outer walls; the camera pulls in in front of them.
    for k, (x, z, sx, sz) in enumerate([(0, ARENA_HALF + 0.5, 2 * ARENA_HALF + 2, 1),
                                        (0, -ARENA_HALF - 0.5, 2 * ARENA_HALF + 2, 1),
                                        (ARENA_HALF + 0.5, 0, 1, 2 * ARENA_HALF),
                                        (-ARENA_HALF - 0.5, 0, 1, 2 * ARENA_HALF)]):
        children.append(obj("Wall%d" % k, [mesh("box", wall_color), {"type": "BoxCollider", "size": [1, 1, 1]}],
                            position=[x, WALL_HEIGHT / 2, z], scale=[sx, WALL_HEIGHT, sz],
                            layer=LINE_OF_SIGHT_LAYER))
        boxes.append({"center": [x, WALL_HEIGHT / 2, z], "size": [sx, WALL_HEIGHT, sz]})
    for k, (kind, x, z, sx, sz, h) in enumerate(obstacles):
        primitive = "cylinder" if kind == "pillar" else "box"
        color = accent if kind == "crate" else wall_color
        scale = [sx, h / 2 if primitive == "cylinder" else h, sz]
        collider = ({"type": "CapsuleCollider", "radius": 0.5, "height": 2} if primitive == "cylinder"
                    else {"type": "BoxCollider", "size": [1, 1, 1]})
        layer = LINE_OF_SIGHT_LAYER if kind in ("pillar", "wall") else 0
        children.append(obj("%s%d" % (kind.capitalize(), k), [mesh(primitive, color), collider],
                            position=[x, h / 2, z], scale=scale, layer=layer))
        boxes.append({"center": [x, h / 2, z], "size": [sx, h, sz]})
    # A painted ring in the middle of the floor marks where the fight starts.
    children.append(obj("Ring", [mesh("cylinder", accent, castsShadow=False, alpha=0.35)],
                        position=[0, 0.01, 0.25], scale=[6, 0.005, 6]))
    level = obj("Level%d" % index, [{"type": "NavMeshSurface", "mesh": "level%d" % index}], children,
                active=False)
    return level, layout, title


def strike_volume(name, x, y, z, size):
    return obj(name, [{"type": "BoxCollider", "isTrigger": True, "size": size}, {"type": "HealthBullet"}],
               position=[x, y, z], active=False)


# Both volumes of a fighter switch on together, so a body inside both would take two blows per
# strike. One volume is the fist's reach in front of the chest; the other sits above the head,
# where it only catches a fighter thrown into the air. The reach volume is the one that places the
# hit effect: the player's first volume and the enemy's second.
REACH_HEIGHT = 1.2
OVERHEAD = (0, 2.35, 0.3, [0.5, 0.2, 0.5])


def fighter_body(tag, layer, mass, drag, mesh):
    return [
        {"type": "Rigidbody", "mass": mass, "drag": drag,
         "freezeRotationX": True, "freezeRotationY": tag == "Enemy", "freezeRotationZ": True},
        {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]},
        {"type": "Animator", "controller": "fighter"},
        {"type": "SkinnedModel", "mesh": mesh},
        {"type": "SoundSource", "clip": "punch", "volume": 0.9},
    ]


def player(index):
    name = "Fighter%d" % index
    path = "Fighters/" + name
    comps = fighter_body("Player", PLAYER_LAYER, PLAYER_MASS, PLAYER_DRAG, FIGHTERS[index]) + [
        {"type": "HealthScript", "HitParticles2": "HitEffects/PlayerHit", "HitParticles0": "HitEffects/EnemyHit",
         "OnDeath": [{"target": path, "call": "CharacterController.dead"}],
         "OnDamage": [{"target": "Canvas/HUD/PlayerHealth", "call": "HealthBar._UpdatehealthBar"}]},
        {"type": "CharacterController", "DamageCube": path + "/DamageCube", "DamageCube2": path + "/DamageCube2"},
        {"type": "ThirdPersonMovement"},
    ]
    children = [strike_volume("DamageCube", 0, REACH_HEIGHT, 0.95, [0.7, 0.7, 0.8]),
                strike_volume("DamageCube2", *OVERHEAD)]
    return obj(name, comps, children, tag="Player", layer=PLAYER_LAYER, active=False, position=PLAYER_START)


def enemy():
    comps = fighter_body("Enemy", ENEMY_LAYER, ENEMY_MASS, ENEMY_DRAG, ENEMY_MESH) + [
        {"type": "NavAgent", "speed": 2.0, "acceleration": 8, "angularSpeed": 360, "stoppingDistance": 2.2,
         "updateRotation": False},
        {"type": "HealthScript", "HitParticles2": "HitEffects/PlayerHit", "HitParticles0": "HitEffects/EnemyHit",
         "OnDeath": [{"target": "Enemy", "call": "EnemyAi.dead"}],
         "OnDamage": [{"target": "Canvas/HUD/EnemyHealth", "call": "HealthBar._UpdatehealthBar"}]},
        {"type": "EnemyAi", "DamageCube": "Enemy/DamageCube", "DamageCube2": "Enemy/DamageCube2", "agent": "Enemy"},
    ]
    children = [strike_volume("DamageCube", *OVERHEAD),
                strike_volume("DamageCube2", 0, REACH_HEIGHT, 1.45, [1.0, 1.0, 1.8])]
    return obj("Enemy", comps, children, tag="Enemy", layer=ENEMY_LAYER, position=ENEMY_START, rotation=[0, 180, 0])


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


def centre_box(w, h):
    return rect([0.5, 0.5], [0.5, 0.5], [-w / 2, -h / 2], [w / 2, h / 2])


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


def controls(index):
    target = "Fighters/Fighter%d" % index
    cc = "CharacterController."
    kids = [
        obj("LookArea", [dict({"type": "LookArea", "color": [1, 1, 1], "alpha": 0.0},
                              **rect([0.35, 0], [1, 1], [0, 90], [0, 0]))]),
        obj("Joystick", [dict({"type": "Joystick", "color": [1, 1, 1], "alpha": 0.35},
                              **rect([0, 1], [0, 1], [60, -280], [280, -60]))]),
        button("Punch1", "Punch 1", rect([1, 1], [1, 1], [-330, -150], [-210, -40]), [(target, cc + "Punch1")],
               hotkey="Punch1", pad="Punch1", size=24),
        button("Punch2", "Punch 2", rect([1, 1], [1, 1], [-190, -150], [-70, -40]), [(target, cc + "Punch2")],
               hotkey="Punch2", pad="Punch2", size=24),
        button("Combo", "Combo", rect([1, 1], [1, 1], [-190, -280], [-70, -170]), [(target, cc + "Combo")],
               color=RED, hotkey="Combo", pad="Combo", size=24),
        button("Shield", "Shield", rect([1, 1], [1, 1], [-330, -280], [-210, -170]), [],
               color=[0.25, 0.45, 0.85], hotkey="Shield", pad="Shield", size=24,
               extra={"onPress": [{"target": target, "call": cc + "ShieldButtonON"}],
                      "onRelease": [{"target": target, "call": cc + "ShieldButtonOFF"}]}),
    ]
    o = obj("Controls%d" % index, [dict({"type": "Image", "alpha": 0.0, "blocksPointer": False},
                                        **rect([0, 0], [1, 1], [0, 0], [0, 0]))], kids, active=False)
    return o


def blocker():
    """An invisible cover over the whole window: while a screen is up, the fight's controls and the
    pause button beneath it take no touches and no keys."""
    return obj("Blocker", [dict({"type": "Image", "alpha": 0.0},
                                **rect([0, 0], [1, 1], [-10000, -10000], [10000, 10000]))])


def screens():
    gm = "GameManager"
    g = "GameManager."
    pause = panel("PausePanel", centre_box(460, 480), [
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
    complete = panel("LevelCompleteScreen", centre_box(520, 460), [
        blocker(),
        text("Title", "Victory!", rect([0, 0], [1, 0], [0, 20], [0, 90]), size=52, color=[1, 0.8, 0.2]),
        text("Reward", "+100 coins", rect([0, 0], [1, 0], [0, 95], [0, 135]), size=30),
        button("NextLevel", "Next level", rect([0.5, 0], [0.5, 0], [-160, 160], [160, 230]),
               [(gm, g + "NextLevel")], color=GREEN, hotkey="Enter", pad="A"),
        button("Restart", "Play again", rect([0.5, 0], [0.5, 0], [-160, 250], [160, 305]), [(gm, g + "Restart")],
               color=[0.3, 0.35, 0.5]),
        button("Home", "Main menu", rect([0.5, 0], [0.5, 0], [-160, 320], [-5, 375]), [(gm, g + "Home")],
               color=[0.3, 0.35, 0.5], size=24),
        button("Rate", "Rate us", rect([0.5, 0], [0.5, 0], [5, 320], [160, 375]), [(gm, g + "RateUs")],
               color=[0.3, 0.35, 0.5], size=24),
    ], active=False)
    failed = panel("LevelFailedScreen", centre_box(480, 380), [
        blocker(),
        text("Title", "Knocked out", rect([0, 0], [1, 0], [0, 20], [0, 90]), size=48, color=[1, 0.35, 0.3]),
        button("Restart", "Try again", rect([0.5, 0], [0.5, 0], [-150, 150], [150, 220]), [(gm, g + "Restart")],
               color=ORANGE, hotkey="Enter", pad="A"),
        button("Home", "Main menu", rect([0.5, 0], [0.5, 0], [-150, 240], [150, 300]), [(gm, g + "Home")],
               color=[0.3, 0.35, 0.5]),
    ], active=False)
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

    kids = [text("Title", "Settings", rect([0, 0], [1, 0], [0, 14], [0, 70]), size=44)]
    for row, (key, label) in enumerate([("Music", "Music"), ("Effects", "Effects")]):
        y0, y1 = 90 + 60 * row, 140 + 60 * row
        kids += [text(key + "Label", label, at(40, y0, 200, y1), align="left"),
                 call(key + "Down", "-", at(210, y0, 270, y1), key + "Down", size=32),
                 text(key + "Value", "", at(270, y0, 340, y1), size=30),
                 call(key + "Up", "+", at(340, y0, 400, y1), key + "Up", size=32)]
    kids += [text("FullscreenLabel", "Fullscreen", at(500, 90, 680, 140), align="left"),
             call("Fullscreen", "Off", at(690, 90, 880, 140), "ToggleFullscreen"),
             text("ControlsTitle", "Controls  (key / pad button)", rect([0, 0], [1, 0], [40, 220], [-40, 260]),
                  size=30, align="left", color=ORANGE)]
    for k, (key, label) in enumerate(ACTIONS):
        column, row = (0, k) if k < 4 else ((1, k - 4) if k < 8 else (0, 4))
        x = 40 + 440 * column
        y0 = 270 + 54 * row
        kids += [text("Label" + key, label, at(x, y0, x + 160, y0 + 46), size=24, align="left"),
                 call("Rebind" + key, "", at(x + 160, y0, x + 400, y0 + 46), "Rebind", arg=k, size=20)]
    kids += [text("Hint", "", rect([0, 0], [1, 0], [40, 550], [-40, 582]), size=20),
             call("ResetControls", "Reset controls", at(40, 592, 320, 642), "ResetControls", size=24),
             call("Back", "Back", at(600, 592, 880, 642), "Close", color=ORANGE, hotkey=back_hotkey, pad=back_pad)]
    return panel("SettingsPanel", centre_box(920, 660), kids, alpha=0.97, active=False)


def settings_menu(return_panel):
    p = "Canvas/SettingsPanel/"
    return {"type": "SettingsMenu", "SettingsPanel": "Canvas/SettingsPanel", "ReturnPanel": return_panel,
            "MusicValue": p + "MusicValue", "EffectsValue": p + "EffectsValue", "FullscreenButton": p + "Fullscreen",
            "BindingButtons": [p + "Rebind" + key for key, _ in ACTIONS], "Hint": p + "Hint"}


def canvas(titles):
    hud = obj("HUD", [dict({"type": "Image", "alpha": 0.0, "blocksPointer": False},
                           **rect([0, 0], [1, 1], [0, 0], [0, 0]))], [
        health_bar("PlayerHealth", True, "You", GREEN),
        health_bar("EnemyHealth", False, "Enemy", RED),
        button("Pause", "II", rect([0.5, 0], [0.5, 0], [-32, 16], [32, 80]), [("GameManager", "GameManager.Pause")],
               color=[0.2, 0.22, 0.3], hotkey="Pause", pad="Pause", size=28),
        # What a first fight needs to know, without covering the arena.
        text("Hint", "Walk up and punch: five blows win. Keep moving, and hold Shield to block.",
             rect([0.5, 0], [0.5, 0], [-420, 88], [420, 114]), size=18, color=[1, 1, 1]),
    ])
    return obj("Canvas", [{"type": "Canvas", "sortOrder": 0}, settings_menu("Canvas/PausePanel")],
               [hud] + [controls(k) for k in range(4)] + screens() + [settings_panel("Pause", "Pause")])


def main():
    os.makedirs(ARENAS, exist_ok=True)
    levels, titles = [], []
    for k in range(len(LEVELS)):
        level, layout, title = arena(k)
        levels.append(level)
        titles.append(title)
        with open(os.path.join(ARENAS, "level%d.json" % k), "w") as f:
            json.dump(layout, f, indent=1)
            f.write("\n")
    gm = {"type": "GameManager",
          "LevelCompleteScreen": "Canvas/LevelCompleteScreen", "LevelFailedScreen": "Canvas/LevelFailedScreen",
          "PausePannel": "Canvas/PausePanel", "_gameManager": "GameManager",
          "Gameplay_Music": "Music", "AhhSound": "Cry",
          "Players": ["Fighters/Fighter%d" % k for k in range(4)],
          "PlayerUI": ["Canvas/Controls%d" % k for k in range(4)],
          "levels": ["Levels/Level%d" % k for k in range(len(LEVELS))]}
    scene = {"comment": "Generated by tools/scenegen/gameplay.py; edit that script, not this file.",
             "objects": [
                 # The ads controller starts first, so that the level's first ad load reaches it.
                 obj("AdsManager", [{"type": "AdsController"}]),
                 obj("GameManager", [gm]),
                 obj("Music", [{"type": "SoundSource", "clip": "fight_music", "music": True, "volume": 0.6}]),
                 obj("Cry", [{"type": "SoundSource", "clip": "cry"}]),
                 obj("Sun", [{"type": "Light"}], rotation=[50, -30, 0]),
                 obj("MainCamera", [{"type": "Camera", "fieldOfView": 60},
                                    {"type": "PlayerCamera", "lineOfSightMask": 1 << LINE_OF_SIGHT_LAYER,
                                     "targetOffset": [0.8, 1.7, 0], "cameraDistance": 5.0}],
                     tag="MainCamera", position=[0.8, 3.6, -8.5], rotation=[15, 0, 0]),
                 obj("Levels", children=levels),
                 obj("Fighters", children=[player(k) for k in range(4)]),
                 enemy(),
                 obj("HitEffects", children=[
                     obj("EnemyHit", [{"type": "ParticleEffect", "burstCount": 26, "lifetime": 0.45, "startSpeed": 4,
                                       "spread": 70, "startSize": 0.14, "endSize": 0.0,
                                       "startColor": [1, 0.85, 0.3], "endColor": [1, 0.25, 0.05]}], active=False),
                     obj("PlayerHit", [{"type": "ParticleEffect", "burstCount": 22, "lifetime": 0.45, "startSpeed": 3.5,
                                        "spread": 70, "startSize": 0.13, "endSize": 0.0,
                                        "startColor": [1, 0.3, 0.3], "endColor": [0.6, 0.05, 0.05]}], active=False),
                 ]),
                 canvas(titles),
             ]}
    with open(os.path.join(SCENES, "Gameplay.json"), "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
