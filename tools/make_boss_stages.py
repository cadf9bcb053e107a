#!/usr/bin/env python3
"""Writes the two boss stages (content/scenes/earth/Level29.json, content/scenes/fire/Fire29.json:
each world's stage after its last ordinary level, lib.BOSS_STAGE),
and the bosses' animation controllers (content/anim/boss_stone.json, boss_wizard.json); the
boss-stage ninjas' controllers come from tools/make_animations.py.

Both stages share one frame: a warning panel for 3.5 s, then the boss (right, facing left) fights
the ninja (left). The damage bar at the top fills as the boss loses health. 5 s after the killing
hit the cage and the boss vanish and the coin holder appears with five coins and the exit portal;
the portal opens the result screen, whose next button unlocks the next stage and goes back to
"SelectWorld".

Layout (world units; the camera looks at (0, 0), 72 px a unit at 1280x720, so the screen spans
about x -8.9..8.9 and y -5..5): ground top at y -3.5 (layer 8); the ninja starts at x -2.5 with its
centre at y -2.75; the boss stands at x 5.5 (3 units tall), the cage behind it at x 7.8.
Meteors come down at x -7..7 from y 3..6; pillars stand at x -6.5..9 less the pillar's offset.

Usage: tools/make_boss_stages.py
"""
import os

import level_looks as looks
import scenelib as lib
import watchlib
from scenelib import label

ANIM = lib.ANIM
TEMPLATES = os.path.join(lib.TEMPLATES, "bosses")

BOSS_POS = [5.5, -2.0, 0.5]  # 3 units tall, feet on the ground top
NINJA_X = -2.5  # where the ninja starts
CAGE_POS = [7.8, -2.5, 0.6]
CUES = [
    ("jump sound", "jump"), ("run sound", "run"), ("hit sound", "hit"),
    ("attack sound", "attack"), ("explosion sound", "explosion"),
    ("warning sound", "warning"), ("enterportal sound", "enterportal"),
    ("coin sound", "coin"), ("button sound", "button"), ("buttonback", "buttonback"),
    ("PortalEnter sound", "portal_enter"),
]
BOSS_CUES = {
    "earth": [("rocktrow", "rocktrow"), ("BossStoneHurt", "boss_stone_hurt")],
    "fire": [("bosswizard1", "bosswizard1"), ("bosswizard2", "bosswizard2"),
             ("bosswizard3", "bosswizard3"), ("bosswizardhurt", "bosswizard_hurt")],
}

# Per world: scene name, boss object name, art and the components that differ.
WORLDS = {
    "earth": {"scene": "Level%d" % lib.BOSS_STAGE, "folder": "earth", "boss": "StoneBoss", "title": "Earth boss",
              "intro": "warning",
              "result": "nextstage", "final": "buttonFinalstage", "portal": "portal",
              "portal_sprite": "portal_0", "anim": "boss_stone",
              "boss_sprite": "boss_stone_idle_0", "menu": "SelectLevelEarth",
              "caption": "Damage to the stone boss",
              "audio": ("audioearthboss", {
                  "attacksound": "attack sound", "bossstonehurt": "BossStoneHurt",
                  "rocktrow": "rocktrow", "warning": "warning sound"})},
    "fire": {"scene": "Fire%d" % lib.BOSS_STAGE, "folder": "fire", "boss": "BossWizard", "title": "Fire boss",
             "intro": "warningfire",
             "result": "nextstagefire", "final": "buttonFinalfirestage", "portal": "portalfire",
             "portal_sprite": "portal_fire_0", "anim": "boss_wizard",
             "boss_sprite": "boss_wizard_idle_0", "menu": "SelectLevelFire",
             "caption": "Damage to the wizard",
             "audio": ("Audiofireboss", {
                 "attack": "attack sound", "attack1": "bosswizard1", "attack2": "bosswizard2",
                 "attack3": "bosswizard3", "bosshurt": "bosswizardhurt",
                 "warning": "warning sound"})},
}


write_json = lib.write_json


# --- animation controllers -------------------------------------------------------------------

# The fights have three phases as the damage bar fills (BossPhases sets the booleans "phase2"
# and "phase3" from the boss's health): each phase its own attack clips (more throws, closer
# together) and, from the second on, a boss that keeps throwing while it waits between the
# attacks its driver asks for every 2 to 5 s.
PHASES = {"earth": (10, 5), "fire": (15, 10)}  # health at or below which phases 2 and 3 begin


def events(*pairs):
    return [{"time": t, "call": c} for t, c in pairs]


def phased(base, first=2):
    """Transitions into a phase's own version of state `base` (named base1 or base if
    `first` is 2, base2, base3): from any earlier version the moment its phase has begun."""
    names = [base] + ["%s%d" % (base, p) for p in range(first, 4)]
    out = []
    for i, src in enumerate(names[:-1]):
        for j in range(i + 1, len(names)):
            p = first + j - 1
            out.append({"from": src, "to": names[j], "when": {"phase%d" % p: True}})
    return out


def stone_controller():
    idle = ["boss_stone_idle_0", "boss_stone_idle_1"]
    attack = ["boss_stone_attack_0", "boss_stone_attack_1"]
    return {
        "comment": "The stone boss, in three phases as its damage bar fills (phase2, phase3 from "
                   "BossPhases). Attack lobs a stone high and far, Attack3 to the middle, Attack2 "
                   "drops one just in front. StoneAttack (asked for every 2 to 5 s) throws 2, 3, "
                   "then 5 stones and goes back to idle at its end, under the 2 s shortest gap; "
                   "the idle of phase 2 throws every 2.6 s, that of phase 3 every 1.4 s. "
                   "StoneDead stands on its last frame. Written by tools/make_boss_stages.py.",
        "bools": {"phase1": False, "phase2": False, "phase3": False},
        "default": "stoneboss",
        "states": {
            "stoneboss": {"frames": idle, "fps": 3},
            "stoneboss1": {"frames": idle, "length": 3.5, "events": events((1.8, "Attack"))},
            "stoneboss2": {"frames": idle, "length": 3.0, "events": events((1.5, "Attack3"))},
            "stoneboss3": {"frames": idle, "length": 2.0, "events": events((1.0, "Attack"))},
            "StoneAttack": {"frames": attack, "length": 1.2, "loop": False,
                            "events": events((0.5, "Attack"), (0.9, "Attack2"),
                                             (1.2, "BackToIdle"))},
            "StoneAttack2": {"frames": attack, "length": 1.3, "loop": False,
                             "events": events((0.35, "Attack"), (0.65, "Attack3"),
                                              (0.95, "Attack"), (1.3, "BackToIdle"))},
            "StoneAttack3": {"frames": attack, "length": 1.5, "loop": False,
                             "events": events((0.3, "Attack"), (0.6, "Attack3"), (0.9, "Attack"),
                                              (1.2, "Attack2"), (1.5, "BackToIdle"))},
            "StoneDead": {"frames": ["boss_stone_dead"], "length": 0.5, "loop": False},
        },
        "transitions": phased("stoneboss", 1) + phased("StoneAttack"),
    }


def wizard_controller():
    idle = ["boss_wizard_idle_0", "boss_wizard_idle_1"]

    def attack(length, *casts):
        return {"frames": ["boss_wizard_attack_0", "boss_wizard_attack_1"], "length": length,
                "loop": False, "events": events(*(casts + ((length, "BackToIdle"),)))}

    return {
        "comment": "The wizard boss, whose driver picks the attack by health: the fireball "
                   "volley (Attack1) above 15, meteors (Attack2) above 10, pillars (Attack3) "
                   "below; the phases (phase2, phase3 from BossPhases, at the same health) add "
                   "to it. Phase 1: one volley an attack, and a pillar every 2.1 s while it "
                   "waits. Phase 2: two meteors an attack, and a pillar and a meteor every "
                   "2.7 s while it waits. Phase 3: pillar, meteor, pillar an attack, and two "
                   "pillars and a volley every 3.24 s while it waits. A hurt interrupts the "
                   "clip and returns to idle when it has played. WizardDie stands on its last "
                   "frame. Written by tools/make_boss_stages.py.",
        "bools": {"phase1": False, "phase2": False, "phase3": False},
        "default": "WizardIdle",
        "states": {
            "WizardIdle": {"frames": idle, "fps": 3},
            "WizardIdle1": {"frames": idle, "length": 2.1, "events": events((1.1, "Attack3"))},
            "WizardIdle2": {"frames": idle, "length": 2.7,
                            "events": events((0.63, "Attack3"), (1.98, "Attack2"))},
            "WizardIdle3": {"frames": idle, "length": 3.24,
                            "events": events((0.54, "Attack3"), (1.62, "Attack3"),
                                             (2.7, "Attack1"))},
            "WizardAttack1": attack(1.2, (0.6, "Attack1")),
            "WizardAttack2": attack(1.4, (0.5, "Attack2"), (1.0, "Attack2")),
            "WizardAttack3": attack(1.6, (0.4, "Attack3"), (0.8, "Attack2"), (1.2, "Attack3")),
            "WizardHurt": {"frames": ["boss_wizard_idle_1"], "length": 0.4, "loop": False},
            "WizardDie": {"frames": ["boss_wizard_dead"], "length": 0.5, "loop": False},
        },
        "transitions": [{"from": "WizardHurt", "to": "WizardIdle", "exitTime": True}] +
                       phased("WizardIdle", 1),
    }


# --- templates -------------------------------------------------------------------------------

# What the stone boss throws: a push of 300..700 (the driver's forces) on mass 1.4 gains 4.3..10
# units/s; gravity 1.6 times the world's.
THROWN = {"mass": 1.4, "gravityScale": 1.3}
# The wizard's volley flies lighter: four at once, spread from just before the wizard to past the
# left wall, most over the ninja's head.
VOLLEY = {"mass": 1.0, "gravityScale": 1.2}


def templates():
    return {
        "StoneThrow": {
            "comment": "a stone thrown by the stone boss: pushed once, falls through the ground, "
                       "gone after 6 s",
            "name": "StoneThrow", "tag": "enemy", "position": [0, 0, 1],
            "sprite": {"sprite": "stone_0", "size": [0.7, 0.7], "sortingLayer": 2},
            "animator": "stone_tumble",
            # Heavy and steep: the throws come down all over the ninja's side of the stage (a
            # lob anywhere from the left wall to the middle, a flat one just in front of the
            # boss) instead of sailing off the screen.
            "body": {"type": "dynamic", "mass": THROWN["mass"],
                     "gravityScale": THROWN["gravityScale"]},
            "collider": {"size": [0.6, 0.6], "trigger": True},
            "components": [{"type": "stone"}]},
        "WizardFireball": {
            "comment": "a fireball of the wizard's volley: pushed once, turned, gone after 6 s",
            "name": "WizardFireball", "tag": "enemy", "position": [0, 0, 1],
            "sprite": {"sprite": "fireball_0", "size": [0.8, 0.7], "sortingLayer": 2},
            "animator": "wizard_fireball",
            "body": {"type": "dynamic", "mass": VOLLEY["mass"],
                     "gravityScale": VOLLEY["gravityScale"]},
            "collider": {"size": [0.6, 0.6], "trigger": True},
            "components": [{"type": "wizardfire"}]},
        "WizardMeteor": {
            "comment": "the wizard's meteor: moves to a random place, travels down on its own, "
                       "under physics from 3 s, gone after 8 s",
            "name": "WizardMeteor", "tag": "enemy", "position": [0, 0, 1],
            "sprite": {"sprite": "meteor_0", "size": [1.2, 1.2], "sortingLayer": 2},
            "animator": "meteor_burn",
            "body": {"type": "dynamic", "mass": 1, "gravityScale": 1, "simulated": False},
            "collider": {"size": [0.9, 0.9], "trigger": True},
            "components": [{"type": "wizardmeteor"}]},
        "WizardPillar": {
            "comment": "the wizard's fire pillar: stands at a random x on the ground, harmful "
                       "from 1 s, gone after 3 s",
            "name": "WizardPillar", "tag": "enemy", "position": [0, -2.0, 1],
            "sprite": {"sprite": "pillar_0", "size": [1.0, 3.0], "sortingLayer": 2},
            "animator": "pillar_flame",
            "collider": {"size": [0.7, 3.0], "trigger": True, "enabled": False},
            "components": [{"type": "wizardpillar", "fields": {"kecepatan": 1.5}}]},
    }


# --- scene pieces ----------------------------------------------------------------------------

TOUCH = "Canvas/Touch"
CONTROLS = {"buttoncontroller1": TOUCH + "/Controls", "buttoncontroller2": TOUCH + "/Controls2"}


def boss_object(world, cfg):
    name = cfg["boss"]
    health_fields = {name: name, "cage": "Cage", "coinboss": "CoinBoss",
                     "lifefill": "BossCanvas/Bar/Fill"}
    if world == "earth":
        comps = [
            {"type": "BossStone", "enabled": False, "fields": {
                "stone": {"template": "StoneThrow"},
                "attackInstantiate": name + "/ThrowPoint"}},
            {"type": "StoneBossHealth", "enabled": False, "fields": health_fields},
            {"type": "BossPhases", "fields": {"phase2": PHASES[world][0],
                                              "phase3": PHASES[world][1]}},
        ]
        children = [{"name": "ThrowPoint", "position": [-1.0, 0.8]}]
    else:
        comps = [
            {"type": "BossWizard", "enabled": False, "fields": {
                "wizardfire": {"template": "WizardFireball"},
                "wizardpillar": {"template": "WizardPillar"},
                "wizardmeteor": {"template": "WizardMeteor"},
                "attackfire": name + "/FirePoint", "attackpillar": "PillarPoint",
                "attackmeteor": name + "/MeteorPoint"}},
            {"type": "bosswizardhealth", "enabled": False, "fields": health_fields},
            {"type": "BossPhases", "fields": {"phase2": PHASES[world][0],
                                              "phase3": PHASES[world][1]}},
        ]
        children = [{"name": "FirePoint", "position": [-1.0, 0.9]},
                    {"name": "MeteorPoint", "position": [0, 2.0]}]
    # Tagged "enemy" so thrown weapons stop at it (and walking into it costs a life); x scale
    # stays 1 so the wizard's meteors come down.
    return {"name": name, "tag": "enemy", "position": BOSS_POS, "scale": [1, 1, 1],
            "sprite": {"sprite": cfg["boss_sprite"], "size": [3, 3], "sortingLayer": 4},
            "collider": {"size": [2.0, 2.8], "trigger": True},
            "animator": cfg["anim"], "components": comps, "children": children}


# The boss's treasure: rows of coins on the ground between the fight and the exit, richer than
# any ordinary level (the earth world's ordinary levels drop 20 to 29 coins, the fire world's
# 21 to 30). They show with the holder.
TREASURE = {"earth": 15, "fire": 18}  # coins a row; three rows, walked through on the way out
TREASURE_ROWS = [-3.25, -2.8, -2.35]  # inside the walking ninja's box (y -3.5..-2.0)


def coin_holder(world, cfg):
    """Shown 5 s after the killing hit: the treasure and the exit portal where the boss
    stood."""
    per_row = TREASURE[world]
    # From just right of where the ninja starts to where the boss stood.
    left, right = NINJA_X + 0.7, 5.5
    spots = [(round(left + (right - left) * i / (per_row - 1), 2), y) for y in TREASURE_ROWS
             for i in range(per_row)]
    coins = [{"name": "Coin%d" % (i + 1), "position": [x, y, 1],
              "sprite": {"sprite": "coin_0", "size": [0.5, 0.5], "sortingLayer": 2},
              "animator": "coin_spin", "collider": {"size": [0.5, 0.5], "trigger": True},
              "components": [{"type": "coinfinal"}]} for i, (x, y) in enumerate(spots)]
    portal = lib.portal(cfg["portal"], cfg["portal_sprite"], "CoinBoss/Portalnextstage")
    return {"name": "CoinBoss", "active": False, "children": coins + [portal]}


def ninjas(world):
    """Both ninjas with the final-stage controller; the loadout shows the chosen one. The
    second keeps the name her thrown weapons look for ("Player2"); the fire portal lets in
    only "Player" and "Playergirl", so in the fire world she carries a sensor by that name."""
    first = lib.ninja("Player", "playerfinalstage", "ninja_final", "ninja_idle_0", "BossCanvas",
                      active=True)
    second = lib.ninja("Player2", "playerfinalstage", "ninja2_final", "ninja2_idle_0",
                       "BossCanvas", "2", active=False)
    if world == "fire":
        second["children"].append({"name": "Playergirl", "body": {"gravityScale": 0},
                                   "collider": {"size": [0.6, 1.5], "trigger": True}})
    # Face to face: the ninja starts within a kunai's reach of the boss (7.5 units), where the
    # throws come down.
    for n in (first, second):
        n["position"] = [NINJA_X, lib.NINJA_Y, 0]
    return [first, second]


def damage_bar(cfg):
    """The damage dealt to the boss, top centre: it fills as the boss loses health. Framed,
    with the boss's portrait and a caption, so that an empty bar does not read as a boss
    without health."""
    top = "top"  # the bar keeps to the top of any screen; the ninja's face to the lives
    return lib.canvas(name="BossCanvas", children=[
        {"name": "Frame", "position": [-24, 314], "rect": {"size": [600, 78], "anchor": top},
         "image": {"sprite": "panel_dark"}},
        {"name": "BossIcon", "position": [-286, 314], "rect": {"size": [60, 60], "anchor": top},
         "image": {"sprite": cfg["boss_sprite"]}},
        {"name": "Bar", "position": [10, 326], "rect": {"size": [500, 26], "anchor": top},
         "image": {"sprite": "bar_bg"}, "children": [
             {"name": "Fill", "rect": {"size": [490, 18]},
              "image": {"sprite": "bar_fill_red", "filled": True, "fill": 0}}]},
        lib.anchored(label("Caption", [10, 294], cfg["caption"], 20, (500, 26), lib.CREAM), top),
        # The loadout switches the playing ninja's face on, as on the levels' distance bar; a
        # boss stage has no such bar, so the faces stay in a holder that is never shown.
        {"name": "LoadoutIcons", "active": False, "children": [
            {"name": "IconRun", "rect": {"size": [44, 44]}, "image": {"sprite": "ninja_icon"}},
            {"name": "IconRun2", "active": False, "rect": {"size": [44, 44]},
             "image": {"sprite": "ninja2_icon"}}]},
    ])


def intro():
    """What the warning hides at its end: the warning text and the ward before the boss. The
    boss takes hits from the start of the stage (its health hears contacts before the warning
    enables it), so without the ward a player could have the fight half won before it begins;
    thrown weapons stop at the ward ("enemy"), as at any hazard."""
    return {"name": "Intro", "children": [
        {"name": "BossShield", "tag": "enemy", "position": [3.7, -1.2, 0.4],
         "sprite": {"sprite": "boss_shield_0", "size": [1.3, 4.8], "sortingLayer": 4},
         "animator": "boss_shield", "collider": {"size": [0.6, 4.8], "trigger": True}},
        lib.canvas(name="WarningCanvas", sort_order=1, children=[
            {"name": "WarningText", "position": [0, 200], "rect": {"size": [680, 120]},
             "image": {"sprite": "panel_dark"}, "children": [
                {"name": "Icon", "position": [-250, 0], "rect": {"size": [80, 70]},
                 "image": {"sprite": "warning"}},
                label("Text", [0, 0], "WARNING", 64, (400, 90), active=True),
                {"name": "Icon2", "position": [250, 0], "rect": {"size": [80, 70]},
                 "image": {"sprite": "warning"}}]}])]}


def stage(world):
    cfg = WORLDS[world]
    scene = cfg["scene"]
    menu = cfg["menu"]
    scenery, land = looks.scenery(world, lib.BOSS_STAGE, lib.LEVEL_COUNT, scroll=0.03, clouds=1)
    objects = scenery + [
        lib.ground(land["ground"], width=25),
        # Below the ground's top: what a tall screen sees under the arena's floor.
        {"name": "Underground", "position": [0, -6.3, 0],
         "sprite": {"sprite": land["deep"], "size": [25, 2.6], "sortingLayer": 3,
                    "tiled": True}},
    ] + lib.walls() + ninjas(world) + [
        {"name": "Sounds", "children":
            [lib.cue(c, clip) for c, clip in CUES + BOSS_CUES[world]] +
            [lib.music("music_boss")]},
        # Sets the boss's sounds to the stored volumes before the warning plays.
        {"name": "Audio", "components": [{"type": cfg["audio"][0], "fields": {
            k: "Sounds/" + v for k, v in cfg["audio"][1].items()}}]},
        # The pause shows its interstitial through this object's ad placement.
        {"name": "AdsManager", "components": [{"type": "AdsManager"}]},
        {"name": "Loadout", "components": [{"type": "GetPlayer", "fields": {
            "Player": ["Player", "Player2"],
            "Buttoncontroller": TOUCH + "/Controls", "Buttoncontroller2": TOUCH + "/Controls2",
            "gameoverninja": "Canvas/GameOver/Ninja", "gameoverninjamei": "Canvas/GameOver/Ninja2",
            "nextstageninja": "Canvas/ResultScreen/Ninja",
            "nextstageninjamei": "Canvas/ResultScreen/Ninja2",
            "iconrun": "BossCanvas/LoadoutIcons/IconRun",
            "iconrunmei": "BossCanvas/LoadoutIcons/IconRun2"}}]},
        {"name": "Warning", "components": [{"type": cfg["intro"], "fields": {
            "Getready": "Canvas/GetReady", "warningtext": "Intro"}}]},
        intro(),
        # The boss intro enables both when its warning ends.
        {"name": "GetWeapon", "components": [
            {"type": "GetWeapon", "enabled": False,
             "fields": {"Weapon": lib.fire_buttons(TOUCH + "/Controls/")}},
            {"type": "GetWeapon1", "enabled": False,
             "fields": {"Weapon": lib.fire_buttons(TOUCH + "/Controls2/")}}]},
        {"name": "Cage", "position": CAGE_POS,
         "sprite": {"sprite": "cage", "size": [2, 2], "sortingLayer": 3}},
        boss_object(world, cfg),
    ]
    if world == "fire":
        # The pillar keeps the height of this point (its x is drawn by the pillar itself).
        objects.append({"name": "PillarPoint", "position": [0, -2.0, 1]})
    objects += [
        coin_holder(world, cfg),
        lib.cleanup("CleanupLeft", [-14, 0], [1, 40]),
        # The result screen's next button activates it: it unlocks the next stage and goes
        # back to the world selection.
        {"name": "FinalStage", "active": False, "components": [{"type": cfg["final"]}]},
        damage_bar(cfg),
        lib.canvas(sort_order=1, children=lib.hud() + [
            lib.portal_hint("CoinBoss/Portalnextstage"),
            lib.pause_button(controller=TOUCH),
            {"name": "Touch", "children": [
                lib.final_stage_controls("Controls", "Player", True),
                lib.final_stage_controls("Controls2", "Player2", False)]},
            {"name": "GetReady", "rect": {"size": [640, 260]}, "image": {"sprite": "panel"},
             "children": [label("Title", [0, 50], cfg["title"], 60, active=True),
                          label("Ready", [0, -40], "Defeat the boss!", 40, active=True)]},
            lib.result_screen("Boss defeated!", scene, cfg["result"], CONTROLS,
                              ("buttonnextlevel", {"levelcompleted": "FinalStage"}), menu),
            lib.game_over_screen(scene, CONTROLS, menu),
            lib.pause_board(scene, controller=TOUCH, menu=menu),
            watchlib.watch_bar(),
        ]),
    ]
    return {"comment": "%s: the boss stage of the %s world. Written by tools/make_boss_stages.py; "
                       "change it there." % (scene, world),
            "objects": lib.route_sounds(objects)}


def main():
    write_json(os.path.join(ANIM, "boss_stone.json"), stone_controller(), 2)
    write_json(os.path.join(ANIM, "boss_wizard.json"), wizard_controller(), 2)
    os.makedirs(TEMPLATES, exist_ok=True)
    for name, t in templates().items():
        write_json(os.path.join(TEMPLATES, name + ".json"), t)
    for world, cfg in WORLDS.items():
        write_json(lib.scene_path(cfg["scene"]), stage(world))


if __name__ == "__main__":
    main()
