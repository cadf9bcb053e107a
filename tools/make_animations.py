#!/usr/bin/env python3
"""Writes the animation controllers of the ninjas and of the things that move without a clip
event of their own (content/anim/):

  ninja.json, ninja2.json              the ninjas of the ordinary levels (`player`)
  ninja_final.json, ninja2_final.json  the ninjas of the boss stages (`playerfinalstage`)
  block_tumble.json, stone_tumble.json, firestone_roll.json, meteor_burn.json,
  pillar_flame.json, wizard_fireball.json, boss_shield.json, portal_swirl.json,
  portal_fire_swirl.json, ninja_run.json, ninja2_run.json (the shop's runner)

The ninjas stand, run, jump and fall, throw, slash, flinch when a hit costs a life and die. The
controllers' own parameters say when the ninja jumps ("jump", "melompat"), is on the ground
("Jalan"; "lompat" false), stops ("henti", "playerhenti"), walks in a boss stage ("playerjalan")
and dies ("die"; the lives component plays "playerdie"); the ninja's NinjaAnimation component
adds what they leave out: "moving" while it goes sideways and "hurt" when a hit costs a life.
The sprite frames come from tools/make_sprites.py.

Usage: tools/make_animations.py
"""
import os

import scenelib as lib

ANIM = lib.ANIM

THROWS = ["shoot", "stopshoot", "katana", "stopkatana"]


def frames(who, state, n):
    return ["%s_%s_%d" % (who, state, i) for i in range(n)]


def states(who, idle):
    """The clips both kinds of ninja share; `idle` names the standing state."""
    return {
        idle: {"frames": frames(who, "idle", 4), "fps": 8},
        "run": {"frames": frames(who, "run", 6), "fps": 12},
        # Up and over the top; the last frame holds until the fall takes over.
        "jump": {"frames": frames(who, "jump", 3), "length": 0.4, "loop": False},
        "fall": {"frames": frames(who, "fall", 2), "fps": 8},
        "throw": {"frames": frames(who, "throw", 3), "length": 0.3, "loop": False},
        "katana": {"frames": frames(who, "katana", 4), "length": 0.5, "loop": False},
        "hurt": {"frames": frames(who, "hurt", 2), "length": 0.35, "loop": False},
        "playerdie": {"frames": frames(who, "die", 4), "length": 0.5, "loop": False},
    }


def transitions(idle, jump, stop, air, ground, walk=None, landing=None):
    """Transitions of a ninja. `jump` and `stop` are the controller's triggers, `air` (name,
    value in the air) and `ground` (its value on the ground) its ground boolean, `walk` the
    trigger that starts a walk (boss stages), `landing` the trigger that lands one."""
    everything = [idle, "run", "jump", "fall", "throw", "katana", "hurt"]
    name, in_air = air
    land = {"trigger": landing} if landing else {}

    def ends(state, **cond):
        def t(to, when):
            d = {"from": state, "to": to}
            d.update(cond)
            d["when"] = when
            return d
        return [t("fall", {name: in_air}), t("run", {name: ground, "moving": True}),
                t(idle, {name: ground})]

    out = [
        {"from": "any", "to": "playerdie", "trigger": "die"},
        # A hit that costs a life: a flinch, then on as before.
        {"from": [s for s in everything if s != "hurt"], "to": "hurt", "trigger": "hurt"},
    ]
    out += ends("hurt", exitTime=True)
    out += [
        # A jump starts from anything, also in the air (each one replaces the rise).
        {"from": everything, "to": "jump", "trigger": jump},
        {"from": [idle, "run", "jump", "fall", "throw"], "to": "katana", "trigger": "katana"},
        {"from": [idle, "run", "jump", "fall", "throw"], "to": "throw", "trigger": "shoot"},
    ]
    out += ends("throw", trigger="stopshoot") + ends("katana", trigger="stopkatana")
    # Over the top of the jump: falling until the ground; landing runs on or stands.
    out.append({"from": "jump", "to": "fall", "when": {name: in_air}, "exitTime": True})
    for state, cond in (("jump", dict(land, exitTime=True)), ("fall", land)):
        out.append(dict({"from": state, "to": "run", "when": {name: ground, "moving": True}},
                        **cond))
        out.append(dict({"from": state, "to": idle, "when": {name: ground}}, **cond))
    # A stop asked for in the air is spent there, not on the first step after landing.
    out.append({"from": "fall", "to": "fall", "trigger": stop})
    if walk:
        out.append({"from": idle, "to": "run", "trigger": walk})
    out += [
        {"from": idle, "to": "run", "when": {name: ground, "moving": True}},
        {"from": "run", "to": idle, "when": {"moving": False}},
        {"from": "run", "to": idle, "trigger": stop},
        {"from": idle, "to": idle, "trigger": stop},
    ]
    return out


def level_ninja(who):
    """A ninja of the ordinary levels, driven by `player`: "Jalan" is true on the ground."""
    return {
        "comment": "The %s of the ordinary levels (player sets jump, henti, lari, die and Jalan; "
                   "playershoot the throws; NinjaAnimation moving and hurt; Damage plays "
                   "playerdie). Written by tools/make_animations.py." % describe(who),
        "triggers": ["jump", "henti", "lari", "die"] + THROWS + ["hurt"],
        "bools": {"Jalan": False, "moving": False},
        "default": "idle",
        "states": states(who, "idle"),
        "transitions": transitions("idle", "jump", "henti", ("Jalan", False), True, walk="lari"),
    }


def final_ninja(who):
    """A ninja of the boss stages, driven by `playerfinalstage`: "lompat" is true from a jump
    until the ground; "hentilompat" comes every frame on the ground; the walk trigger comes
    only in "playerfinal", the standing state."""
    c = {
        "comment": "The %s of the boss stages (playerfinalstage sets playerjalan in playerfinal, "
                   "melompat and lompat, hentilompat on the ground, playerhenti, die; "
                   "playershoot the throws; NinjaAnimation moving and hurt; Damage plays "
                   "playerdie). Written by tools/make_animations.py." % describe(who),
        "triggers": ["playerjalan", "melompat", "hentilompat", "playerhenti", "die"] + THROWS +
                    ["hurt"],
        "bools": {"lompat": False, "moving": False},
        "default": "playerfinal",
        "states": states(who, "playerfinal"),
        "transitions": transitions("playerfinal", "melompat", "playerhenti", ("lompat", True),
                                   False, walk="playerjalan", landing="hentilompat"),
    }
    return c


def describe(who):
    return "ninja" if who == "ninja" else "second ninja"


def loop(comment, names, fps):
    return {"comment": comment, "default": "loop", "states": {"loop": {"frames": names,
                                                                       "fps": fps}}}


def motion():
    return {
        "block_tumble": loop("A flying block tumbling: a quarter turn in four frames.",
                             ["block_spin_%d" % i for i in range(4)], 10),
        "stone_tumble": loop("The stone boss's thrown stone tumbling through the air.",
                             ["stone_%d" % i for i in range(8)], 14),
        "firestone_roll": loop("A stone rolling along the ground to the left.",
                               ["firestone_%d" % i for i in range(8)], 12),
        "meteor_burn": loop("A meteor's tail of fire flickering.",
                            ["meteor_%d" % i for i in range(3)], 10),
        "pillar_flame": loop("The wizard's pillar of fire, its flames running up.",
                             ["pillar_%d" % i for i in range(3)], 12),
        "wizard_fireball": loop("A fireball of the wizard's volley burning.",
                                ["fireball_0", "fireball_1"], 10),
        "boss_shield": loop("The ward before a boss while its warning runs.",
                            ["boss_shield_0", "boss_shield_1"], 6),
        "portal_swirl": loop("The earth world's exit swirling.",
                             ["portal_%d" % i for i in range(4)], 8),
        "portal_fire_swirl": loop("The fire world's exit swirling.",
                                  ["portal_fire_%d" % i for i in range(4)], 8),
        # The shop's loadout: the ninja in use runs on the spot, at the run clip's rate.
        "ninja_run": loop("The ninja running on the spot beside the shop's loadout.",
                          frames("ninja", "run", 6), 12),
        "ninja2_run": loop("The second ninja running on the spot beside the shop's loadout.",
                           frames("ninja2", "run", 6), 12),
    }


def main():
    for who in ("ninja", "ninja2"):
        lib.write_json(os.path.join(ANIM, who + ".json"), level_ninja(who), 2)
        lib.write_json(os.path.join(ANIM, who + "_final.json"), final_ninja(who), 2)
    for name, c in motion().items():
        lib.write_json(os.path.join(ANIM, name + ".json"), c, 2)


if __name__ == "__main__":
    main()
