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
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENES = os.path.join(ROOT, "content", "scenes", "earth")
ANIM = os.path.join(ROOT, "content", "anim")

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

GROUND_LAYER = 8
# Both ninjas' control sets sit in one container: the pause hides it and the resume shows it
# again, and inside it the loadout's choice of set stands.
TOUCH = "Canvas/Touch"
CONTROLS = {"buttoncontroller1": TOUCH + "/Controls", "buttoncontroller2": TOUCH + "/Controls2"}
GLOW = [1.0, 1.0, 0.85, 0.28]
NINJA_Y = -2.75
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
    with open(os.path.join(ANIM, name + ".json"), "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")
    return name


def ninja(name, n, shoot_suffix, controller, lead):
    """A ninja with its controller, lives, firing and the level's star record."""
    return {
        "name": name, "tag": "Player", "active": lead, "position": [-5, NINJA_Y, 0],
        "sprite": {"sprite": "ninja_idle_0" if lead else "ninja2_idle_0", "size": [1.8, 1.8],
                   "sortingLayer": 5},
        "body": {"type": "dynamic", "gravityScale": 2, "fixedRotation": True},
        "collider": {"size": [0.6, 1.5]},
        "animator": controller,
        "components": [
            {"type": "player", "fields": {
                "berat": 2, "kecepatan": 5, "lompat": 9,
                "groundCheckPosition": name + "/GroundCheck", "groundLayer": [GROUND_LAYER]}},
            {"type": "Damage", "fields": {
                "player": name, "gameover": "Canvas/GameOver",
                "buttonpause": "Canvas/ButtonPause", "UIDistanceCanvas": "DistanceCanvas",
                # The result screen's stars follow the lives all through the level, so the
                # screen shows the lives left the moment the exit opens it.
                "star1": "Canvas/ResultScreen/Star1", "star2": "Canvas/ResultScreen/Star2",
                "star3": "Canvas/ResultScreen/Star3"}},
            {"type": "playershoot", "fields": {
                "kunaishoot": {"template": "KunaiShoot" + shoot_suffix},
                "shurikenshoot": {"template": "ShurikenShoot" + shoot_suffix},
                "fumashoot": {"template": "FumaShoot" + shoot_suffix},
                "katanashoot": {"template": "KatanaShoot" + shoot_suffix},
                "attackpoint2": name + "/AttackPoint2", "attackpoint3": name + "/AttackPoint3"}},
            {"type": "StarL%d" % n},
        ],
        "children": [
            {"name": "GroundCheck", "position": [0, -0.77]},
            # The shuriken volley covers the ninja's knees, chest and head.
            {"name": "AttackPoint2", "position": [0.2, -0.6]},
            {"name": "AttackPoint3", "position": [0.2, 0.6]},
        ],
    }


def control(name, pos, sprite, size=(110, 110), components=None, on_click=None, active=True):
    o = {"name": name, "tag": "TouchControl", "active": active, "position": pos,
         "rect": {"size": list(size)}, "image": {"sprite": sprite}}
    if components:
        o["components"] = components
    if on_click is not None:
        o["button"] = {"onClick": on_click}
    return o


def controls(name, ninja_name, active):
    """A ninja's on-screen control set: walk, jump and the four fire buttons (the loadout shows
    the chosen weapon's)."""
    def tombol(n, pos, icon):
        return control(n, pos, icon, components=[{"type": "tombol", "fields": {
            "player": ninja_name, "Button": TOUCH + "/%s/%s" % (name, n)}}])

    def fire(n, op, icon):
        return control(n, [545, -290], icon, size=(120, 120), active=False, on_click=[
            {"target": ninja_name, "component": "playershoot", "operation": op}])

    return {"name": name, "tag": "TouchControl", "active": active, "children": [
        tombol("tombolkiri", [-570, -290], "icon_left"),
        tombol("tombolkanan", [-440, -290], "icon_right"),
        tombol("tombollompat", [410, -290], "icon_up"),
        fire("FireKunai", "ShootKunai", "icon_kunai"),
        fire("FireShuriken", "ShootShuriken", "icon_shuriken"),
        fire("FireFuma", "ShootFuma", "icon_fuma"),
        fire("FireKatana", "Shootkatana", "icon_katana"),
    ]}


def weapons_of(name):
    base = TOUCH + "/%s/" % name
    return [base + "FireKunai", base + "FireKunai", base + "FireShuriken", base + "FireFuma",
            base + "FireKatana"]


def label(name, pos, text, size=40, box=(600, 80), active=True):
    return {"name": name, "active": active, "position": pos, "rect": {"size": list(box)},
            "label": {"text": text, "fontSize": size}}


def button(name, pos, icon, comp, fields, size=130, sprite="button_round"):
    """A press-animated button: round, with its icon and the touch highlight (named in
    `fields` as NAME/Glow when the component shows one)."""
    return {"name": name, "position": pos, "rect": {"size": [size, size]},
            "image": {"sprite": sprite}, "button": {},
            "components": [{"type": comp, "fields": fields}],
            "children": [
                {"name": "Glow", "active": False, "rect": {"size": [size - 14, size - 14]},
                 "image": {"sprite": "white", "color": GLOW}},
                {"name": "Icon", "rect": {"size": [size * 0.6, size * 0.6]},
                 "image": {"sprite": icon}}]}


def retry_button(panel, pos, scene, size=130):
    path = "Canvas/%s/RetryButton" % panel
    return button("RetryButton", pos, "icon_retry", "buttonretry",
                  {"Button_retryclick": path + "/Glow", "currentscene": scene}, size)


def home_button(pos, size=130):
    # Back to the level list. Its hover look is the absolute scale (1, 1): base scale 1.
    return button("HomeButton", pos, "icon_home", "buttonback", {"menu": "SelectLevelEarth"},
                  size)


def pause_board(scene):
    """Shown from the pause press; resume, retry, or back to the level list."""
    board = "Canvas/PauseBoard"
    return {"name": "PauseBoard", "active": False, "children": [
        {"name": "Shade", "rect": {"size": [1280, 720]},
         "image": {"sprite": "white", "color": [0.05, 0.03, 0.08, 0.6]}},
        {"name": "Panel", "rect": {"size": [560, 360]}, "image": {"sprite": "panel_wood"}},
        label("Title", [0, 110], "Paused", 56, (400, 70)),
        home_button([-150, -30], 120),
        retry_button("PauseBoard", [0, -30], scene, 120),
        button("ResumeButton", [150, -30], "icon_play", "buttonresume", {
            "PapanPause": board, "button_resumeclick": board + "/ResumeButton/Glow",
            "pausebutton": "Canvas/ButtonPause", "controller": TOUCH}, 120, "button_green"),
        label("HomeText", [-150, -120], "Levels", 26, (140, 36)),
        label("RetryText", [0, -120], "Retry", 26, (140, 36)),
        label("ResumeText", [150, -120], "Resume", 26, (140, 36)),
    ]}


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
        {"name": "Backdrop", "position": [0, 0, 10],
         "sprite": {"sprite": "bg_earth", "size": [17.8, 10], "sortingLayer": -10,
                    "tiled": True},
         "components": [{"type": "BGscroll", "fields": {"scroll_Speed": 0.04}}]},
        {"name": "Ground", "tag": "ground", "layer": GROUND_LAYER, "position": [0, -4.25, 0],
         "sprite": {"sprite": "ground_earth", "size": [18, 1.5], "sortingLayer": 3,
                    "tiled": True},
         "body": {"type": "static"}, "collider": {"size": [30, 1.5]}},
        # Walls keep the ninja on screen.
        {"name": "WallLeft", "layer": 9, "position": [-9.1, 0], "body": {"type": "static"},
         "collider": {"size": [0.4, 30]}},
        {"name": "WallRight", "layer": 9, "position": [9.1, 0], "body": {"type": "static"},
         "collider": {"size": [0.4, 30]}},
        ninja("Player", n, "", "ninja", True),
        ninja("Player2", n, "2", "ninja2", False),
        {"name": "Sounds", "children":
            [{"name": cue, "audio": {"clip": clip, "group": "SFX"}} for cue, clip in CUES] +
            [{"name": "Music", "audio": {"clip": cfg["music"], "group": "Music", "loop": True,
                                         "playOnAwake": True, "volume": 0.6}},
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
            {"type": "GetWeapon", "fields": {"Weapon": weapons_of("Controls")}},
            {"type": "GetWeapon1", "fields": {"Weapon": weapons_of("Controls2")}}]},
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
        {"name": "Portalnextstage", "active": False, "position": [6.5, -2.4, 0.5],
         "sprite": {"sprite": "portal_0", "size": [1.6, 2.4], "sortingLayer": 1},
         "collider": {"size": [1.0, 2.2], "trigger": True},
         "components": [{"type": "portal", "fields": {
             "Nextstage": "Canvas/ResultScreen", "player": "Player",
             "Portalnextstage": "Portalnextstage", "buttonpause": "Canvas/ButtonPause"}}],
         "children": [{"name": "portal sound",
                       "audio": {"clip": "portal", "group": "SFX", "loop": True,
                                 "playOnAwake": True}}]},
        {"name": "CleanupLeft", "position": [-12, 0], "collider": {"size": [1, 40],
                                                                   "trigger": True},
         "components": [{"type": "destroy"}]},
        {"name": "CleanupBottom", "position": [0, -8], "collider": {"size": [60, 1],
                                                                    "trigger": True},
         "components": [{"type": "destroy"}]},
        # The next-level button activates it; it unlocks the next level and loads it.
        {"name": "LevelCompleted", "active": False, "components": [{"type": "levelcompleted"}]},
        {"name": "DistanceCanvas", "canvas": {"referenceResolution": [1280, 720]}, "children": [
            {"name": "Bar", "position": [0, 320], "rect": {"size": [500, 26]},
             "image": {"sprite": "bar_bg"}, "children": [
                 {"name": "Fill", "rect": {"size": [490, 18]},
                  "image": {"sprite": "bar_fill", "filled": True, "fill": 0}}]},
            {"name": "IconRun", "position": [-280, 320], "rect": {"size": [48, 48]},
             "image": {"sprite": "ninja_icon"}},
            {"name": "IconRun2", "active": False, "position": [-280, 320],
             "rect": {"size": [48, 48]}, "image": {"sprite": "ninja2_icon"}},
            {"name": "Goal", "position": [280, 320], "rect": {"size": [40, 40]},
             "image": {"sprite": "distance_marker"}},
        ]},
        {"name": "Canvas", "canvas": {"referenceResolution": [1280, 720], "sortOrder": 1},
         "children": [
             {"name": "Heart", "position": [-590, 320], "rect": {"size": [48, 48]},
              "image": {"sprite": "icon_heart"}},
             {"name": "LifeText", "position": [-510, 320], "rect": {"size": [110, 50]},
              "label": {"text": "x 3", "fontSize": 34, "align": -1}},
             {"name": "CoinPanel", "position": [540, 320], "rect": {"size": [180, 50]},
              "components": [{"type": "coinpanel", "fields": {"cointext": "Canvas/CoinPanel/CoinText"}}],
              "children": [
                  {"name": "CoinIcon", "position": [-70, 0], "rect": {"size": [40, 40]},
                   "image": {"sprite": "icon_coin"}},
                  {"name": "CoinText", "position": [20, 0], "rect": {"size": [130, 50]},
                   "label": {"text": "0 G", "fontSize": 32, "align": -1}}]},
             # The pause button of the level: hidden at game over and at the exit.
             {"name": "ButtonPause", "position": [590, 250], "rect": {"size": [76, 76]},
              "image": {"sprite": "button_round"}, "button": {},
              "components": [{"type": "buttonpause", "fields": {
                  "PapanPause": "Canvas/PauseBoard", "buttonpause": "Canvas/ButtonPause",
                  "controller": TOUCH}}],
              "children": [{"name": "Icon", "rect": {"size": [44, 44]},
                            "image": {"sprite": "icon_pause"}}]},
             {"name": "Touch", "children": [controls("Controls", "Player", True),
                                            controls("Controls2", "Player2", False)]},
             {"name": "GetReady", "components": [{"type": "getready", "fields": {
                 "Gameplaymanager": "Gameplay", "Getready": "Canvas/GetReady",
                 "copyblock": "Spawners/CopyBlock", "copykunai": "Spawners/CopyKunai",
                 "copyshuriken": "Spawners/CopyShuriken", "copyarrow": "Spawners/CopyArrow",
                 "block": "FirstHazards/Block", "kunai": "FirstHazards/Kunai",
                 "shuriken": "FirstHazards/Shuriken", "arrow": "FirstHazards/Arrow"}}],
              "children": [label("Title", [0, 60], "Level %d" % n, 64),
                           label("Ready", [0, -20], "Get ready!", 44)]},
             {"name": "ResultScreen", "active": False, "rect": {"size": [640, 440]},
              "image": {"sprite": "panel"},
              "components": [
                  {"type": "nextstage", "fields": CONTROLS},
                  {"type": "StarCompleted", "fields": {
                      "star1": "Canvas/ResultScreen/Star1", "star2": "Canvas/ResultScreen/Star2",
                      "star3": "Canvas/ResultScreen/Star3"}}],
              "children": [
                  label("Title", [0, 160], "Level %d complete" % n, 48),
                  {"name": "Slot1", "position": [-110, 50], "rect": {"size": [90, 90]},
                   "image": {"sprite": "star_off"}},
                  {"name": "Slot2", "position": [0, 70], "rect": {"size": [90, 90]},
                   "image": {"sprite": "star_off"}},
                  {"name": "Slot3", "position": [110, 50], "rect": {"size": [90, 90]},
                   "image": {"sprite": "star_off"}},
                  {"name": "Star1", "active": False, "position": [-110, 50],
                   "rect": {"size": [90, 90]}, "image": {"sprite": "star_on"}},
                  {"name": "Star2", "active": False, "position": [0, 70],
                   "rect": {"size": [90, 90]}, "image": {"sprite": "star_on"}},
                  {"name": "Star3", "active": False, "position": [110, 50],
                   "rect": {"size": [90, 90]}, "image": {"sprite": "star_on"}},
                  {"name": "Ninja", "position": [-230, -120], "rect": {"size": [90, 90]},
                   "image": {"sprite": "ninja_icon"}},
                  {"name": "Ninja2", "active": False, "position": [-230, -120],
                   "rect": {"size": [90, 90]}, "image": {"sprite": "ninja2_icon"}},
                  home_button([-60, -120], 110),
                  retry_button("ResultScreen", [70, -120], scene, 110),
                  button("NextButton", [200, -120], "icon_next", "buttonnextlevel", {
                      "Button_nextlevelclick": "Canvas/ResultScreen/NextButton/Glow",
                      "levelcompleted": "LevelCompleted"}, 110, "button_green"),
              ]},
             {"name": "GameOver", "active": False, "rect": {"size": [640, 400]},
              "image": {"sprite": "panel_dark"},
              "components": [{"type": "Gameover", "fields": CONTROLS}],
              "children": [
                  label("Title", [0, 120], "Game over", 56),
                  {"name": "Ninja", "position": [0, 20], "rect": {"size": [100, 100]},
                   "image": {"sprite": "ninja_icon"}},
                  {"name": "Ninja2", "active": False, "position": [0, 20],
                   "rect": {"size": [100, 100]}, "image": {"sprite": "ninja2_icon"}},
                  home_button([-80, -110], 110),
                  retry_button("GameOver", [80, -110], scene, 110),
              ]},
             pause_board(scene),
         ]},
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
    with open(os.path.join(ANIM, "level_coin_drop.json"), "w") as f:
        json.dump(coin, f, indent=2)
        f.write("\n")
    for n in LEVELS:
        with open(os.path.join(SCENES, "Level%d.json" % n), "w") as f:
            json.dump(level(n), f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
