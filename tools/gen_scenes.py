#!/usr/bin/env python3
"""Writes content/scenes/catalogue.json and a small valid file for every scene that has none.

Build order (the game relies on it):
  0 Splash, 1 Main, 2 SelectWorld, 3 Shop, 4 SelectLevelEarth, 5 SelectLevelFire,
  6..34 Level1..Level29, 35..63 Fire1..Fire29, 64 Empty.
A finished ordinary level loads build index + 1, so every "Level"+N (N <= 28) is followed by
"Level"+(N+1) and every "Fire"+N by "Fire"+(N+1).

The catalogue's "start" is the scene a plain `emberstone` opens first: the splash.

Existing scene files are left alone (others fill them with content); --force NAME.. rewrites
just the named scenes from this generator. The catalogue is always rewritten.
Usage: tools/gen_scenes.py [--force NAME [NAME ...]]
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENES = os.path.join(ROOT, "content", "scenes")

MENUS = ["Splash", "Main", "SelectWorld", "Shop", "SelectLevelEarth", "SelectLevelFire"]
LEVELS = 29  # 28 ordinary levels and the boss stage, per world
START = "Splash"  # what a plain start opens


def order():
    names = list(MENUS)
    names += ["Level%d" % n for n in range(1, LEVELS + 1)]
    names += ["Fire%d" % n for n in range(1, LEVELS + 1)]
    names.append("Empty")
    return names


def file_of(name):
    if name.startswith("Level") and name[5:].isdigit():
        return "earth/%s.json" % name
    if name.startswith("Fire") and name[4:].isdigit():
        return "fire/%s.json" % name
    return "menus/%s.json" % name


def cue(name, clip=""):
    return {"name": name, "audio": {"clip": clip, "group": "SFX"}} if clip else \
        {"name": name, "audio": {"group": "SFX"}}


def level_select(prefix, manager, template_field, list_field, record_type, text_field,
                 backdrop, theme):
    """A world's level list: one record per level 1..29, level 1 unlocked by the scene."""
    button = {
        "name": "LevelButton",
        "tag": "LevelButton",
        "rect": {"size": [110, 110]},
        "image": {"sprite": "level_button"},
        "button": {"pressable": False},
        "components": [{
            "type": "LevelButtonNew",
            "fields": {"LevelText": "./Label", "star1": "./Star1", "star2": "./Star2",
                       "star3": "./Star3", "STAR2": None, "STAR3": None},
        }],
        "children": [
            {"name": "Label", "rect": {"size": [110, 60]}, "label": {"text": "", "fontSize": 40}},
            {"name": "Star1", "active": False, "position": [-35, -40], "rect": {"size": [30, 30]},
             "image": {"sprite": "star_on"}},
            {"name": "Star2", "active": False, "position": [0, -40], "rect": {"size": [30, 30]},
             "image": {"sprite": "star_on"}},
            {"name": "Star3", "active": False, "position": [35, -40], "rect": {"size": [30, 30]},
             "image": {"sprite": "star_on"}},
        ],
    }
    records = []
    for n in range(1, LEVELS + 1):
        records.append({
            "name": "Record%d" % n,
            "components": [{"type": record_type, "fields": {
                text_field: str(n), "Unlocked": 1 if n == 1 else 0,
                "IsInteractable": n == 1}}],
        })
    sounds = [cue("button sound", "button"), cue("buttonback", "buttonback"),
              {"name": "Music", "audio": {"clip": theme, "group": "Music", "loop": True,
                                          "playOnAwake": True, "volume": 0.6}}]
    objects = [{"name": "Sounds", "children": sounds}]
    if prefix == "Level":  # the earth world's menu scene applies the stored volumes
        objects.append({"name": "Audio", "components": [{"type": "audioportalearth", "fields": {
            "buttonsound": "Sounds/button sound", "backsound": "Sounds/buttonback",
            "naturetheme": "Sounds/Music"}}]})
    # Back to the world selection, bottom left below the list (base scale 1: its hover look
    # is the absolute scale (1, 1)).
    back = {"name": "Back", "position": [-570, -300], "rect": {"size": [88, 88]},
            "image": {"sprite": "button_round"}, "button": {},
            "components": [{"type": "buttonback", "fields": {"menu": "SelectWorld"}}],
            "children": [{"name": "Icon", "rect": {"size": [52, 52]},
                          "image": {"sprite": "icon_back"}}]}
    return {
        "templates": {"LevelButton": button},
        "objects": objects + [
            {"name": "Canvas", "canvas": {"referenceResolution": [1280, 720]}, "children": [
                {"name": "Backdrop", "rect": {"size": [1280, 720]},
                 "image": {"sprite": backdrop}},
                {"name": "Spacer", "rect": {"size": [1100, 600]}},
                back,
            ]},
            {"name": "Records", "active": False, "children": records},
            {"name": "LevelManager", "components": [{"type": manager, "fields": {
                template_field: {"template": "LevelButton"},
                "Spacer": "Canvas/Spacer",
                list_field: ["Records/Record%d" % n for n in range(1, LEVELS + 1)],
            }}]},
        ],
    }


def select_world():
    return {"objects": [
        {"name": "Portals", "components": [{"type": "portalunlock", "fields": {
            "ElementalPortalFire": "Portals/ElementalPortalFire",
            "ElementalPortalFireblank": "Portals/ElementalPortalFireblank",
            "Comingsoon": "Portals/Comingsoon",
            "Comingsoon2": "Portals/Comingsoon2"}}],
         "children": [
             {"name": "ElementalPortalFire", "active": False},
             {"name": "ElementalPortalFireblank"},
             {"name": "Comingsoon", "active": False},
             {"name": "Comingsoon2", "active": False},
         ]},
    ]}


def content_of(name):
    if name == "SelectLevelEarth":
        return level_select("Level", "LevelManagerNew", "levelbutton", "LevelList", "Level",
                            "LevelText", "bg_earth", "music_earth")
    if name == "SelectLevelFire":
        return level_select("Fire", "LevelManagerFire", "Firebutton", "FireList", "Fire",
                            "FireText", "bg_fire", "music_fire")
    if name == "SelectWorld":
        return select_world()
    return {"objects": []}


def main():
    args = sys.argv[1:]
    force = set(args[args.index("--force") + 1:]) if "--force" in args else set()
    names = order()
    unknown = force - set(names)
    if unknown:
        sys.exit("gen_scenes: no such scene: %s" % ", ".join(sorted(unknown)))
    cat = {"start": START, "scenes": [{"name": n, "file": file_of(n)} for n in names]}
    os.makedirs(SCENES, exist_ok=True)
    with open(os.path.join(SCENES, "catalogue.json"), "w") as f:
        json.dump(cat, f, indent=2)
        f.write("\n")
    for n in names:
        path = os.path.join(SCENES, file_of(n))
        if os.path.exists(path) and n not in force:
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            json.dump(content_of(n), f, indent=2)
            f.write("\n")


if __name__ == "__main__":
    main()
