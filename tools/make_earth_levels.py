#!/usr/bin/env python3
"""Writes the scene data of the first earth levels (content/scenes/earth/Level1..3.json) and the
spawner rhythms they use (content/anim/levelN_*.json).

Every level has the same frame; what changes from level to level is in LEVELS below: how long
the countdown runs, how often each spawner fires, and how fast the hazards travel.

Layout (world units; the camera looks at (0, 0), 72 px a unit at 1280x720, so the screen spans
about x -8.9..8.9 and y -5..5):
  ground top at y -3.5 (layer 8), the ninja stands with its centre at y -2.75, 1.5 tall;
  coins drift at y -3.1, inside the ninja's box; arrows fall from y 5.8 at x -5..8; blocks,
  kunai and shuriken fly in from x 10 at their own heights; the exit portal opens at x 6.5;
  clean-up triggers wait left of the screen (x -12) and under the ground (y -8).

Usage: tools/make_earth_levels.py
"""
import os

import scenelib as lib
from scenelib import label

ANIM = lib.ANIM
# Levels not in LEVELS yet: an empty scene, so every catalogue entry has its file.
PLANNED = ["Level%d" % n for n in range(4, 29)] + ["Fire%d" % n for n in range(1, 29)]

# Per level: countdown start (falls by one a frame after the first second, so 1500 is ~26 s),
# spawner rhythms as (seconds per cycle, event times within it) and hazard speeds (units/frame).
LEVELS = {
    1: {"countdown": 1500,
        "arrows": (1.6, [0.8]), "blocks": (3.0, [1.5]), "kunai": (4.5, [3.0]), "shuriken": None,
        "speed": {"arrow": 0.065, "block": 0.055, "kunai": 0.075, "shuriken": 0.075},
        "music": "music_earth"},
    2: {"countdown": 1800,
        "arrows": (2.2, [0.5, 1.6]), "blocks": (2.4, [1.2]), "kunai": (3.4, [2.0]),
        "shuriken": (4.0, [3.0]),
        "speed": {"arrow": 0.075, "block": 0.065, "kunai": 0.085, "shuriken": 0.085},
        "music": "music_earth"},
    3: {"countdown": 2100,
        "arrows": (2.4, [0.4, 1.2, 2.0]), "blocks": (2.0, [1.0]), "kunai": (2.8, [1.6]),
        "shuriken": (3.2, [2.4]),
        "speed": {"arrow": 0.085, "block": 0.075, "kunai": 0.095, "shuriken": 0.095},
        "music": "music_earth"},
}

# Both ninjas' control sets sit in one container: the pause hides it and the resume shows it
# again, and inside it the loadout's choice of set stands.
TOUCH = "Canvas/Touch"
CONTROLS = {"buttoncontroller1": TOUCH + "/Controls", "buttoncontroller2": TOUCH + "/Controls2"}
CUES = [
    ("jump sound", "jump"), ("run sound", "run"), ("hit sound", "hit"),
    ("attack sound", "attack"), ("explosion sound", "explosion"), ("arrow sound", "arrow"),
    ("kunai sound", "kunai"), ("shuriken sound", "shuriken"), ("enterportal sound", "enterportal"),
    ("ready sound", "ready"), ("coin sound", "coin"), ("button sound", "button"),
    ("buttonback", "buttonback"), ("PortalEnter sound", "portal_enter"),
]


def rhythm(n, what, call, spec):
    """A spawner's clip: `call` at the given times of a looping cycle."""
    length, times = spec
    name = "level%d_%s" % (n, what)
    data = {
        "comment": "Level %d %s spawner: %s at %s s of every %s s cycle (the cycle starts when "
                   "the start screen ends)." % (n, what, call, ", ".join(str(t) for t in times),
                                                length),
        "default": "spawn",
        "states": {"spawn": {"length": length,
                             "events": [{"time": t, "call": call} for t in times]}},
    }
    lib.write_json(os.path.join(ANIM, name + ".json"), data, 2)
    return name


def audio(cfg):
    """Sources the level's audio component sets to the stored volumes when the level starts."""
    s = "Sounds/"
    return {"name": "Audio", "components": [{"type": "audioearthlevel", "fields": {
        "jump": s + "jump sound", "ready": s + "ready sound", "arrow": s + "arrow sound",
        "shuriken": s + "shuriken sound", "kunai": s + "kunai sound",
        "enterportal": s + "enterportal sound", "button": s + "button sound",
        "worldtheme": s + "Music", "nextstagevictory": s + "Victory", "run": s + "run sound",
        "hit": s + "hit sound", "run2": s + "run sound", "hit2": s + "hit sound",
        "attack": s + "attack sound", "portal": "Portalnextstage/portal sound",
        "gameover": s + "Lose", "nextstage": s + "NextStage", "coin": s + "coin sound",
        "explosion": s + "explosion sound"}}]}


def level(n):
    cfg = LEVELS[n]
    scene = "Level%d" % n
    star = {"type": "StarL%d" % n}

    def spawner(name, comp, field, template, spec, what, pos, rot=0):
        o = {"name": name, "active": False, "position": pos, "rotation": rot,
             "components": [{"type": comp, "fields": {field: {"template": template}}}]}
        if spec:
            o["animator"] = rhythm(n, what, "copy", spec)
        return o

    def first(name, template, kind, pos, rot=0):
        return {"template": template, "name": name, "active": False, "position": pos,
                "rotation": rot,
                "components": [{"type": kind, "fields": {"kecepatan": cfg["speed"][kind]}}]}

    hazard_templates = {
        "ArrowHazard": ("arrow", "ArrowHazard"), "BlockHazard": ("block", "BlockHazard"),
        "KunaiHazard": ("kunai", "KunaiHazard"), "ShurikenHazard": ("shuriken", "ShurikenHazard")}
    # Scene templates: the shared hazards with this level's speeds.
    templates = {
        "Level%sHazard" % key[:-6]: {"template": base, "components": [
            {"type": kind, "fields": {"kecepatan": cfg["speed"][kind]}}]}
        for key, (kind, base) in hazard_templates.items()}

    objects = [
        lib.backdrop("bg_earth", [{"type": "BGscroll", "fields": {"scroll_Speed": 0.04}}]),
        lib.ground("ground_earth"),
    ] + lib.walls() + [
        lib.ninja("Player", "player", "ninja", "ninja_idle_0", "DistanceCanvas", "",
                  [star], True),
        lib.ninja("Player2", "player", "ninja2", "ninja2_idle_0", "DistanceCanvas", "2",
                  [star], False),
        {"name": "Sounds", "children":
            [lib.cue(c, clip) for c, clip in CUES] + [lib.music(cfg["music"]),
             {"name": "Victory", "audio": {"clip": "win", "group": "Music"}},
             {"name": "NextStage", "audio": {"clip": "win", "group": "SFX"}},
             {"name": "Lose", "audio": {"clip": "lose", "group": "SFX"}}]},
        audio(cfg),
        # The pause shows its interstitial through this object's ad placement.
        {"name": "AdsManager", "components": [{"type": "AdsManager"}]},
        {"name": "Loadout", "components": [{"type": "GetPlayer", "fields": {
            "Player": ["Player", "Player2"],
            "Buttoncontroller": TOUCH + "/Controls", "Buttoncontroller2": TOUCH + "/Controls2",
            "gameoverninja": "Canvas/GameOver/Ninja", "gameoverninjamei": "Canvas/GameOver/Ninja2",
            "nextstageninja": "Canvas/ResultScreen/Ninja",
            "nextstageninjamei": "Canvas/ResultScreen/Ninja2",
            "iconrun": "DistanceCanvas/IconRun", "iconrunmei": "DistanceCanvas/IconRun2"}}]},
        {"name": "GetWeapon", "components": [
            {"type": "GetWeapon", "fields": {"Weapon": lib.fire_buttons(TOUCH + "/Controls/")}},
            {"type": "GetWeapon1",
             "fields": {"Weapon": lib.fire_buttons(TOUCH + "/Controls2/")}}]},
        {"name": "Spawners", "children": [
            spawner("CopyArrow", "copyarrow", "arrow", "LevelArrowHazard", cfg["arrows"],
                    "arrows", [0, 5.8, 1], -90),
            spawner("CopyBlock", "copyblock", "block", "LevelBlockHazard", cfg["blocks"],
                    "blocks", [10, 0, 1]),
            spawner("CopyKunai", "copykunai", "Kunai", "LevelKunaiHazard", cfg["kunai"],
                    "kunai", [10, 0, 1]),
            spawner("CopyShuriken", "copyshuriken", "Shuriken", "LevelShurikenHazard",
                    cfg["shuriken"], "shuriken", [10, 0, 1]),
            {"name": "CopyCoin", "position": [10, -3.1, 1], "animator": "level_coin_drop",
             "components": [{"type": "Copycoin", "fields": {"coin": {"template": "Coin"}}}]},
        ]},
        {"name": "FirstHazards", "children": [
            first("Block", "BlockHazard", "block", [11, 0, 1]),
            first("Kunai", "KunaiHazard", "kunai", [13, 0, 1]),
            first("Shuriken", "ShurikenHazard", "shuriken", [15, 0, 1]),
            first("Arrow", "ArrowHazard", "arrow", [0, 7, 1], -90),
        ]},
        {"name": "Gameplay", "active": False, "children": [
            {"name": "Countdown", "components": [{"type": "UIearthgameplay", "fields": {
                "Portalnextstage": "Portalnextstage",
                "Copyblock": "Spawners/CopyBlock", "Copykunai": "Spawners/CopyKunai",
                "Copyshuriken": "Spawners/CopyShuriken", "Copyarrow": "Spawners/CopyArrow",
                "Copycoin": "Spawners/CopyCoin",
                "countdownTimer": cfg["countdown"], "dividetimer": cfg["countdown"],
                "distanceFillUI": "DistanceCanvas/Bar/Fill"}}]},
            {"template": "Coin", "name": "Coin", "position": [12, -3.1, 1]},
            {"template": "Coin", "name": "Coin", "position": [40, -3.1, 1]},
            {"template": "Coin", "name": "Coin", "position": [80, -3.1, 1]},
        ]},
        lib.portal("portal", "portal_0", "Portalnextstage", False),
        lib.cleanup("CleanupLeft", [-12, 0], [1, 40]),
        lib.cleanup("CleanupBottom", [0, -8], [60, 1]),
        # The next-level button activates it; it unlocks the next level and loads it.
        {"name": "LevelCompleted", "active": False, "components": [{"type": "levelcompleted"}]},
        lib.distance_canvas(),
        lib.canvas(lib.hud() + [
             lib.pause_button(),
             {"name": "Touch", "children": [lib.controls("Controls", "Player", True),
                                            lib.controls("Controls2", "Player2", False)]},
             {"name": "GetReady", "components": [{"type": "getready", "fields": {
                 "Gameplaymanager": "Gameplay", "Getready": "Canvas/GetReady",
                 "copyblock": "Spawners/CopyBlock", "copykunai": "Spawners/CopyKunai",
                 "copyshuriken": "Spawners/CopyShuriken", "copyarrow": "Spawners/CopyArrow",
                 "block": "FirstHazards/Block", "kunai": "FirstHazards/Kunai",
                 "shuriken": "FirstHazards/Shuriken", "arrow": "FirstHazards/Arrow"}}],
              "children": [label("Title", [0, 60], "Level %d" % n, 64, active=True),
                           label("Ready", [0, -20], "Get ready!", 44, active=True)]},
             lib.result_screen("Level %d complete" % n, scene, "nextstage", CONTROLS,
                               ("buttonnextlevel", {"levelcompleted": "LevelCompleted"})),
             lib.game_over_screen(scene, CONTROLS),
             lib.pause_board(scene),
         ], sort_order=1),
    ]
    return {"comment": "Earth level %d. Written by tools/make_earth_levels.py; change the "
                       "numbers there." % n,
            "templates": templates, "objects": objects}


def main():
    coin = {
        "comment": "Asks the coin spawner for a coin once a minute of play; each coin comes "
                   "30 to 130 s after its call.",
        "default": "drop",
        "states": {"drop": {"length": 60, "events": [{"time": 0, "call": "Copy"}]}},
    }
    lib.write_json(os.path.join(ANIM, "level_coin_drop.json"), coin, 2)
    for n in LEVELS:
        lib.write_json(lib.scene_path("Level%d" % n), level(n))
    for name in PLANNED:
        lib.write_json(lib.scene_path(name), {"objects": []}, 2)


if __name__ == "__main__":
    main()
