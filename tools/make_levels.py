#!/usr/bin/env python3
"""Writes every ordinary level of both worlds (content/scenes/earth/Level1..28.json,
content/scenes/fire/Fire1..28.json), their spawner rhythms (content/anim/levelN_KIND.json,
fireN_KIND.json), the hazard templates they share (content/templates/hazards/), each world's
level canvas (content/templates/levels/EarthLevelCanvas.json, FireLevelCanvas.json) and the level
animations (content/anim/level_coin_drop.json, fire_flicker.json).

Every level has the same frame; what changes from level to level is one row of LEVELS below:
how long the level runs, which hazards come, how fast, in which rhythm (waves and pauses), and
the props that dress it. To add or change a level, change its row and run tools/regen.sh.

Layout (world units; the camera looks at (0, 0), 72 px a unit; the ninja's playfield between the
walls at x -8.85..8.85 and under the ceiling at y 4.95 is the same on every screen and inside
the picture of every one, while a wide (21:9) screen sees x -11.7..11.7 and a tall (4:3) one
y -6.7..6.7):
  backdrop and ground drawn across x -12.5..12.5 and down to y -7.6; ground top at y -3.5
  (layer 8), the ninja stands with its centre at y -2.75, 1.5 tall; coins drift at y -3.1,
  inside the ninja's box; falling hazards start above y 7.2, flying ones right of x 12.5, both
  outside the widest view; the exit portal opens at x 6.5; clean-up triggers wait beyond the
  widest view, left of x -13.5 and below y -8.

Usage: tools/make_levels.py
"""
import os

import level_looks as looks
import scenelib as lib
import watchlib
from scenelib import label

ANIM = lib.ANIM
HAZARDS = os.path.join(lib.TEMPLATES, "hazards")
LEVEL_TEMPLATES = os.path.join(lib.TEMPLATES, "levels")

# --- rhythms: (seconds per cycle, event times within it); a cycle starts when the start screen
# ends and repeats until the countdown ends.


def steady(period, phase=None):
    """One hazard every `period` seconds."""
    return (period, [round(phase if phase is not None else period / 2, 2)])


def waves(count, gap, pause, phase=0.3):
    """`count` hazards `gap` seconds apart, then a quiet `pause`."""
    return (round(count * gap + pause, 2), [round(phase + i * gap, 2) for i in range(count)])


def per_minute(rhythm):
    length, times = rhythm
    return 60.0 * len(times) / length


# --- the levels: one row each. Speeds are units a frame for the self-moving hazards (arrow,
# block, kunai, shuriken, fire, fireball); meteors and stones are pushed by their spawners.
# props: "scroll" backdrop speed (texture widths a second), "lights" (x of turning light
# beams), "pillars" (sliding background pillars), "clouds" (drifting clouds), "trees".
#
# The rows give each level its mix; RATE, SPEED and TUNE below set how much of it comes and how
# fast, for the way phones are played: the bot on the on-screen controls with a fresh store's
# kunai and a person's reaction (src/bot/Bot.h) loses about no life in the first levels, about
# one in the last third (more in a few), finishes every level, and loses more to the bosses
# than to each world's Level28. Check a change with tools/level_curve.py --check 1-30; retune
# with tools/tune_levels.py.


def row(world, n, seconds, hazards, calm=False, aimed=(), **props):
    """A level: `hazards` by kind, each (speed, rhythm) or, pushed, a rhythm alone. The rhythms
    give the shape (which kinds, waves and pauses, in what proportion); they are stretched or
    squeezed together so that the level brings its world's hazards a minute (RATE), a tenth
    fewer when it is `calm` (a level that brings a new hazard). `aimed`: (kind, s) for each
    hazard that comes at the place where the ninja starts, reaching it s seconds into the play
    (see `aimed_hazards`): a player who stands still is hit, one who moves is not."""
    return {"world": world, "n": n, "seconds": seconds, "hazards": hazards, "calm": calm,
            "aimed": list(aimed), "props": props}


# Hazards a minute in level n of each world: a steady climb (TUNE corrects it level by level),
# with more in the first levels, which bring one or two kinds of slow hazard: something to
# answer from the first seconds.
# EARLY: (the last level with more, how many more a minute for each level before it; 12 more at
# Earth 1, 9 at Fire 1, none from Earth 11 and Fire 5: the climb stays a climb).
EARLY = {"earth": (10, 1.2), "fire": (4, 1.8)}
RATE = {"earth": lambda n: 18 + 2.8 * (n - 1) + early("earth", n),
        "fire": lambda n: 18 + 2.4 * (n - 1) + early("fire", n)}


def early(world, n):
    last, step = EARLY[world]
    return step * max(0, last + 1 - n)
# The rows' speeds of the self-moving hazards (set when the keyboard's F was the measure), scaled
# down through each world for the touch player, who throws one kunai a tap.
SPEED = {"earth": lambda n: 1 - 0.3 * (n - 1) / 27, "fire": lambda n: 1 - 0.3 * (n - 1) / 27}


# Per level, a factor on its hazards a minute (below 1 its square root on their speeds), found by
# playing each level with the bot on the on-screen controls at a range of factors
# (tools/tune_levels.py) and keeping, of those it finishes on seeds 1-5, the one whose lives lost
# over seeds 1-30 come nearest a straight climb through the world (about 0 at level 1, 1.3 at
# level 28); 1 when absent.
TUNE = {("earth", 3): 0.26, ("earth", 4): 0.70, ("earth", 6): 0.90,
        ("earth", 7): 2.50, ("earth", 8): 1.04, ("earth", 9): 1.73, ("earth", 10): 1.15,
        ("earth", 12): 1.25, ("earth", 13): 0.91, ("earth", 14): 0.86, ("earth", 15): 1.50,
        ("earth", 16): 0.92, ("earth", 17): 1.02, ("earth", 18): 1.59, ("earth", 19): 0.85,
        ("earth", 20): 1.47, ("earth", 21): 0.84, ("earth", 22): 0.73, ("earth", 23): 1.02,
        ("earth", 24): 1.53, ("earth", 25): 0.67, ("earth", 26): 1.28, ("earth", 27): 0.68,
        ("earth", 28): 1.01, ("fire", 1): 0.67, ("fire", 3): 0.63, ("fire", 4): 1.00,
        ("fire", 5): 0.78, ("fire", 7): 1.04, ("fire", 8): 0.91, ("fire", 9): 0.69,
        ("fire", 10): 0.85, ("fire", 11): 0.98, ("fire", 12): 0.94, ("fire", 13): 0.72,
        ("fire", 14): 0.56, ("fire", 15): 0.94, ("fire", 16): 0.83, ("fire", 17): 1.15,
        ("fire", 18): 0.51, ("fire", 19): 0.83, ("fire", 20): 0.69, ("fire", 21): 0.64,
        ("fire", 22): 0.59, ("fire", 23): 0.59, ("fire", 24): 0.84, ("fire", 25): 0.37,
        ("fire", 26): 0.37, ("fire", 27): 0.51, ("fire", 28): 0.41}


def tune(lv):
    return TUNE.get((lv["world"], lv["n"]), 1.0)


def scaled(lv, speed):
    if speed is None:
        return None
    # An easier level is slower too; a harder one only brings more (its hazards no faster than
    # a person can answer from the top of the screen).
    return round(speed * SPEED[lv["world"]](lv["n"]) * min(1.0, tune(lv)) ** 0.5, 3)


def split(spec):
    """(speed, rhythm) of a hazard of a row; speed None for the pushed kinds."""
    if isinstance(spec[0], float) and isinstance(spec[1], tuple):
        return spec
    return None, spec


def tempo(lv):
    """The factor by which the row's rhythms are stretched to meet the level's rate."""
    rate = sum(per_minute(split(spec)[1]) for spec in lv["hazards"].values())
    target = RATE[lv["world"]](lv["n"]) * (0.9 if lv["calm"] else 1.0) * tune(lv)
    return rate / target


def stretched(rhythm, factor):
    length, times = rhythm
    return (round(length * factor, 2), [round(t * factor, 2) for t in times])


E, F = "earth", "fire"
LEVELS = [
    # The earth world brings its hazards in one at a time, each alone in a calm level first.
    row(E, 1, 22, {"arrow": (0.060, steady(1.8))}, calm=True, aimed=[("arrow", 5.0)],
        scroll=0.02, trees=2),
    row(E, 2, 26, {"arrow": (0.072, waves(3, 0.5, 2.2))},
        aimed=[("arrow", 3.0), ("arrow", 12.0)], scroll=0.02, clouds=2),
    row(E, 3, 28, {"block": (0.051, steady(3.0))}, calm=True,
        aimed=[("block", 7.5)], scroll=0.03, trees=3),
    row(E, 4, 32, {"arrow": (0.086, steady(2.0)), "block": (0.069, steady(5.0, 1.6))},
        aimed=[("arrow", 3.0), ("arrow", 9.0), ("arrow", 17.0)], scroll=0.03, clouds=2),
    row(E, 5, 34, {"kunai": (0.064, steady(2.8))}, calm=True,
        aimed=[("kunai", 4.5), ("kunai", 12.0), ("kunai", 21.0)], scroll=0.03, trees=2),
    row(E, 6, 36, {"arrow": (0.102, waves(2, 0.6, 2.0)), "block": (0.081, steady(3.4, 1.0)),
                   "kunai": (0.108, steady(4.0, 2.6))},
        aimed=[("arrow", 3.0), ("kunai", 8.0), ("block", 14.0), ("arrow", 22.0)],
        scroll=0.035, clouds=3),
    row(E, 7, 37, {"shuriken": (0.091, steady(2.8))}, calm=True,
        aimed=[("shuriken", 4.0), ("shuriken", 11.0), ("shuriken", 19.0), ("shuriken", 27.0)],
        scroll=0.035, trees=3),
    row(E, 8, 38, {"arrow": (0.119, steady(2.2)), "block": (0.094, steady(3.6, 0.8)),
                   "kunai": (0.126, steady(4.2, 2.2)), "shuriken": (0.122, steady(4.6, 3.4))},
        aimed=[("arrow", 3.0), ("kunai", 9.0), ("shuriken", 16.0), ("block", 24.0)],
        scroll=0.04, clouds=2),
    row(E, 9, 40, {"arrow": (0.134, waves(4, 0.45, 3.0)), "kunai": (0.144, waves(2, 0.8, 3.4))},
        aimed=[("arrow", 3.0), ("kunai", 8.0), ("arrow", 15.0), ("kunai", 24.0)],
        scroll=0.04, trees=2, clouds=1),
    # Middle third: the hazards mixed, longer levels, waves with pauses between them.
    row(E, 10, 42, {"block": (0.110, waves(2, 1.0, 2.2)), "shuriken": (0.144, steady(2.6, 1.8)),
                    "arrow": (0.137, steady(2.0, 0.6))},
        aimed=[("arrow", 3.0), ("shuriken", 9.0), ("block", 16.0), ("arrow", 25.0)],
        scroll=0.04, clouds=3),
    row(E, 11, 44, {"arrow": (0.148, steady(1.5)), "block": (0.116, steady(3.0, 1.4)),
                    "kunai": (0.156, steady(3.8, 2.4))}, scroll=0.045, trees=3),
    row(E, 12, 46, {"arrow": (0.148, waves(5, 0.4, 2.8)), "block": (0.120, waves(2, 0.7, 3.4)),
                    "kunai": (0.170, steady(5.0, 4.2))}, scroll=0.045, clouds=2, lights=[-2]),
    row(E, 13, 48, {"arrow": (0.174, steady(1.7)), "block": (0.138, waves(2, 0.9, 2.4)),
                    "kunai": (0.184, steady(3.4, 1.9)), "shuriken": (0.184, steady(4.4, 3.1))},
        scroll=0.05, trees=2),
    row(E, 14, 50, {"block": (0.141, steady(2.4)), "kunai": (0.190, waves(3, 0.6, 2.6, 1.0)),
                    "arrow": (0.173, waves(2, 0.5, 2.0, 0.4))},
        scroll=0.05, clouds=3, trees=1),
    row(E, 15, 52, {"arrow": (0.171, waves(3, 0.35, 1.4)), "block": (0.135, steady(2.8, 1.2))},
        scroll=0.05, clouds=2, lights=[3]),
    row(E, 16, 54, {"arrow": (0.186, steady(1.5)), "block": (0.147, steady(2.8, 1.1)),
                    "kunai": (0.200, steady(3.2, 2.0)), "shuriken": (0.200, steady(3.8, 3.0))},
        scroll=0.055, trees=3),
    row(E, 17, 56, {"arrow": (0.182, waves(6, 0.35, 2.6)), "block": (0.145, waves(2, 0.8, 3.0, 1.2)),
                    "kunai": (0.196, waves(2, 0.6, 3.4, 2.6))}, scroll=0.055, clouds=3),
    row(E, 18, 58, {"arrow": (0.189, steady(1.4)), "shuriken": (0.208, waves(3, 0.6, 2.2)),
                    "block": (0.151, steady(4.2, 2.0))}, scroll=0.06, lights=[-3, 4]),
    row(E, 19, 60, {"arrow": (0.187, steady(1.4)), "block": (0.151, steady(2.6, 0.9)),
                    "kunai": (0.201, steady(3.0, 1.7)), "shuriken": (0.201, steady(3.4, 2.6))},
        scroll=0.06, trees=2, clouds=2),
    # Last third: fast, dense, long, with short breathers.
    row(E, 20, 62, {"arrow": (0.173, waves(5, 0.3, 1.8)), "kunai": (0.185, waves(3, 0.5, 2.0, 0.9)),
                    "shuriken": (0.185, steady(3.2, 2.3))}, scroll=0.065, lights=[0]),
    row(E, 21, 64, {"arrow": (0.194, steady(1.3)), "block": (0.157, waves(3, 0.8, 2.0)),
                    "kunai": (0.208, steady(2.8, 1.5)), "shuriken": (0.208, steady(3.6, 2.9))},
        scroll=0.065, clouds=3),
    row(E, 22, 66, {"block": (0.164, steady(2.2)), "kunai": (0.220, waves(4, 0.45, 2.2, 0.7)),
                    "shuriken": (0.220, waves(2, 0.6, 2.4, 1.6)),
                    "arrow": (0.197, steady(1.6, 0.3))}, scroll=0.07, trees=3,
        lights=[-4]),
    row(E, 23, 68, {"arrow": (0.184, steady(1.2)), "block": (0.150, steady(2.5, 1.0)),
                    "kunai": (0.202, steady(2.7, 1.8)), "shuriken": (0.202, steady(3.1, 2.5))},
        scroll=0.07, clouds=2),
    row(E, 24, 70, {"arrow": (0.173, waves(7, 0.3, 1.9)), "block": (0.142, waves(2, 0.7, 2.6, 1.0)),
                    "shuriken": (0.189, waves(2, 0.5, 2.8, 2.4))}, scroll=0.075, lights=[-2, 3]),
    row(E, 25, 72, {"arrow": (0.193, steady(1.15)), "block": (0.157, steady(2.3, 0.9)),
                    "kunai": (0.210, steady(2.5, 1.6)), "shuriken": (0.210, steady(2.9, 2.3))},
        scroll=0.075, trees=2, clouds=3),
    row(E, 26, 74, {"arrow": (0.181, waves(4, 0.3, 1.0)), "kunai": (0.197, waves(3, 0.4, 1.6, 0.6)),
                    "block": (0.148, steady(3.0, 2.1))}, scroll=0.08, lights=[1]),
    row(E, 27, 76, {"arrow": (0.190, steady(1.1)), "block": (0.156, waves(3, 0.7, 1.6)),
                    "kunai": (0.206, steady(2.4, 1.4)), "shuriken": (0.206, steady(2.7, 2.1))},
        scroll=0.08, clouds=3, trees=1),
    row(E, 28, 80, {"arrow": (0.181, waves(6, 0.28, 1.3)), "block": (0.149, steady(2.2, 1.1)),
                    "kunai": (0.197, waves(3, 0.45, 1.6, 0.8)),
                    "shuriken": (0.197, steady(2.6, 2.0))}, scroll=0.085, lights=[-3, 2]),

    # The fire world: fire and fireballs first, then meteors and stones from the pushing
    # spawners; turning lights and sliding pillars dress it.
    row(F, 1, 30, {"fire": (0.060, steady(2.6))}, calm=True,
        aimed=[("fire", 6.5), ("fire", 14.0), ("fire", 22.0)], scroll=0.03, lights=[-2]),
    row(F, 2, 32, {"fireball": (0.055, steady(2.0))}, calm=True,
        aimed=[("fireball", 3.5), ("fireball", 10.0), ("fireball", 18.0)], scroll=0.03,
        lights=[3]),
    row(F, 3, 36, {"fire": (0.077, steady(3.0)), "fireball": (0.070, waves(2, 0.6, 2.4, 1.4))},
        aimed=[("fireball", 3.5), ("fire", 9.0), ("fireball", 16.0), ("fire", 24.0)],
        scroll=0.035, lights=[-3, 3]),
    row(F, 4, 37, {"meteor": steady(2.6)}, calm=True, aimed=[("meteor", 2.5), ("meteor", 4.6)],
        scroll=0.035, pillars=2),
    row(F, 5, 38, {"fire": (0.091, steady(2.8)), "meteor": steady(3.4, 1.6)}, scroll=0.04,
        lights=[0]),
    row(F, 6, 39, {"stone": steady(3.0)}, calm=True, scroll=0.04, pillars=3),
    row(F, 7, 40, {"fireball": (0.099, waves(3, 0.5, 2.4)), "stone": steady(3.6, 2.0)},
        scroll=0.045, lights=[-4, 2]),
    row(F, 8, 42, {"fire": (0.116, steady(2.8)), "fireball": (0.105, steady(2.4, 1.3)),
                   "meteor": steady(4.0, 3.0)}, scroll=0.045, pillars=2),
    row(F, 9, 44, {"fire": (0.126, waves(2, 0.9, 2.4)), "stone": steady(3.2, 1.8),
                   "fireball": (0.115, steady(3.0, 0.8))}, scroll=0.05, lights=[3], pillars=1),
    # Middle third: all four together, longer, in waves.
    row(F, 10, 46, {"fire": (0.136, steady(2.6)), "fireball": (0.124, steady(2.2, 1.1)),
                    "meteor": steady(3.8, 2.4), "stone": steady(4.4, 3.6)},
        scroll=0.05, lights=[-2], pillars=2),
    row(F, 11, 48, {"fireball": (0.135, waves(5, 0.4, 2.6)), "fire": (0.147, steady(3.0, 2.2))},
        scroll=0.055, lights=[-4, 1, 5]),
    row(F, 12, 50, {"meteor": waves(2, 0.8, 4.0), "stone": steady(2.0, 1.4)}, scroll=0.055,
        pillars=3),
    row(F, 13, 52, {"fire": (0.161, steady(2.4)), "fireball": (0.148, steady(2.0, 0.9)),
                    "meteor": steady(3.6, 2.2), "stone": steady(4.2, 3.1)},
        scroll=0.06, lights=[2], pillars=1),
    row(F, 14, 54, {"fire": (0.162, waves(3, 0.6, 2.2)), "stone": waves(2, 0.9, 3.0, 1.4),
                    "fireball": (0.145, steady(2.4, 0.5))},
        scroll=0.06, lights=[-3, 3], pillars=2),
    row(F, 15, 56, {"fireball": (0.159, steady(1.5)), "meteor": waves(2, 0.6, 4.4, 1.0),
                    "fire": (0.172, steady(3.4, 2.5))}, scroll=0.065, pillars=3),
    row(F, 16, 58, {"fire": (0.177, steady(2.2)), "fireball": (0.159, steady(1.9, 0.8)),
                    "meteor": steady(3.2, 1.9), "stone": steady(3.8, 2.9)},
        scroll=0.065, lights=[0], pillars=2),
    row(F, 17, 60, {"fireball": (0.172, waves(6, 0.35, 2.2)), "stone": waves(2, 0.8, 2.6, 1.6),
                    "fire": (0.186, steady(3.6, 2.8))}, scroll=0.07, lights=[-4, 4]),
    row(F, 18, 62, {"fire": (0.187, waves(2, 0.6, 1.8)), "meteor": steady(2.8, 1.2),
                    "fireball": (0.169, steady(2.4, 2.0))}, scroll=0.07, pillars=3),
    row(F, 19, 64, {"fire": (0.187, steady(2.0)), "fireball": (0.174, steady(1.7, 0.7)),
                    "meteor": steady(3.0, 1.8), "stone": steady(3.4, 2.6)},
        scroll=0.075, lights=[-2, 3], pillars=1),
    # Last third: fast and dense, short breathers.
    row(F, 20, 66, {"fireball": (0.177, waves(5, 0.3, 1.6)), "fire": (0.191, waves(3, 0.5, 1.8, 0.8)),
                    "stone": steady(3.2, 2.2)}, scroll=0.075, lights=[1], pillars=2),
    row(F, 21, 68, {"fire": (0.172, steady(1.9)), "fireball": (0.156, steady(1.6, 0.8)),
                    "meteor": waves(2, 0.6, 2.2), "stone": steady(3.6, 2.7)},
        scroll=0.08, lights=[-3], pillars=3),
    row(F, 22, 70, {"meteor": waves(3, 0.5, 1.8), "stone": waves(3, 0.7, 2.0, 1.2),
                    "fire": (0.172, steady(3.0, 2.4))}, scroll=0.08, lights=[-4, 0, 4]),
    row(F, 23, 72, {"fire": (0.190, steady(1.8)), "fireball": (0.173, steady(1.5, 0.7)),
                    "meteor": steady(2.7, 1.5), "stone": steady(3.2, 2.3)},
        scroll=0.085, pillars=2),
    row(F, 24, 74, {"fireball": (0.156, waves(7, 0.28, 1.6)), "fire": (0.175, waves(2, 0.5, 2.0, 1.0)),
                    "meteor": steady(3.4, 2.6)}, scroll=0.085, lights=[2], pillars=3),
    row(F, 25, 76, {"fire": (0.176, steady(1.7)), "fireball": (0.160, steady(1.4, 0.6)),
                    "meteor": steady(2.6, 1.4), "stone": steady(3.0, 2.1)},
        scroll=0.09, lights=[-3, 3], pillars=1),
    row(F, 26, 78, {"fire": (0.213, waves(4, 0.4, 1.4)), "stone": waves(3, 0.6, 1.8, 0.9),
                    "fireball": (0.195, steady(2.2, 1.7))}, scroll=0.09, pillars=3),
    row(F, 27, 80, {"fire": (0.164, steady(1.6)), "fireball": (0.149, steady(1.35, 0.6)),
                    "meteor": waves(2, 0.5, 2.0, 1.1), "stone": steady(2.9, 2.0)},
        scroll=0.095, lights=[-4, 0, 4], pillars=2),
    row(F, 28, 84, {"fire": (0.185, waves(3, 0.4, 1.3)), "fireball": (0.171, waves(5, 0.3, 1.5, 0.6)),
                    "meteor": steady(2.5, 1.3), "stone": steady(2.8, 2.2)},
        scroll=0.1, lights=[-2, 3], pillars=3),
]

# --- the worlds ------------------------------------------------------------------------------

# Per hazard kind: the template, the spawner component and its template field, the call of its
# rhythm, the getready/countdown slot it fills, and where it spawns.
KINDS = {
    "arrow": {"template": "ArrowHazard", "spawner": "copyarrow", "field": "arrow",
              "call": "copy", "slot": "arrow", "object": "CopyArrow",
              "position": [0, 7.6, 1], "rotation": -90, "first": [0, 8.4, 1]},
    "block": {"template": "BlockHazard", "spawner": "copyblock", "field": "block",
              "call": "copy", "slot": "block", "object": "CopyBlock",
              "position": [13, 0, 1], "first": [13.5, 0, 1]},
    "kunai": {"template": "KunaiHazard", "spawner": "copykunai", "field": "Kunai",
              "call": "copy", "slot": "kunai", "object": "CopyKunai",
              "position": [13, 0, 1], "first": [15.5, 0, 1]},
    "shuriken": {"template": "ShurikenHazard", "spawner": "copyshuriken", "field": "Shuriken",
                 "call": "copy", "slot": "shuriken", "object": "CopyShuriken",
                 "position": [13, 0, 1], "first": [17.5, 0, 1]},
    "fire": {"template": "FireHazard", "spawner": "copyfire", "field": "fire", "call": "copy",
             "slot": "block", "object": "CopyFire", "position": [13, 0, 1], "first": [13.5, 0, 1]},
    "fireball": {"template": "FireballHazard", "spawner": "copyfireball", "field": "fireball",
                 "call": "copy", "slot": "arrow", "object": "CopyFireball",
                 "position": [0, 7.6, 1], "first": [0, 8.4, 1]},
    # The pushing spawners make their copies at a point of their own and push them left.
    "meteor": {"template": "MeteorHazard", "spawner": "copymetoer", "field": "meteor",
               "point_field": "meteorpoint", "point": "MeteorPoint", "call": "Attack",
               "slot": "shuriken", "object": "CopyMeteor", "position": [13.5, 7.6, 1]},
    "stone": {"template": "StoneHazard", "spawner": "copystone", "field": "firestone",
              "point_field": "stonepoint", "point": "StonePoint", "call": "Attack",
              "slot": "kunai", "object": "CopyStone", "position": [13.5, -3.0, 1]},
}
SLOTS = ["block", "kunai", "shuriken", "arrow"]  # the start screen's order

WORLDS = {
    "earth": {
        "prefix": "Level", "title": "Earth %d", "rhythm": "level%d_%s",
        "music": ["music_earth", "music_earth", "music_earth2"],
        "star": "StarL%d", "completion": "nextstage", "completed": "levelcompleted",
        "exit": "portal", "exit_sprite": "portal_0", "audio": "audioearthlevel",
        "player2": "Player2", "menu": "SelectLevelEarth", "canvas": "EarthLevelCanvas",
        "cues": [("arrow sound", "arrow"), ("kunai sound", "kunai"),
                 ("shuriken sound", "shuriken")],
        "audio_cues": {"arrow": "arrow sound", "shuriken": "shuriken sound",
                       "kunai": "kunai sound"},
    },
    "fire": {
        "prefix": "Fire", "title": "Fire %d", "rhythm": "fire%d_%s",
        "music": ["music_fire", "music_fire", "music_fire2"],
        "star": "Fire%d", "completion": "nextstagefire", "completed": "Firecompleted",
        "exit": "portalfire", "exit_sprite": "portal_fire_0", "audio": "audiofirelevel",
        "player2": "Player2", "menu": "SelectLevelFire", "canvas": "FireLevelCanvas",
        # The second ninja keeps the name her thrown weapons look for ("Player2"); the fire
        # portal lets in only "Player" and "Playergirl", so she carries a sensor by that name.
        "portal_sensor": "Playergirl",
        "cues": [("fire sound", "fire"), ("fireball sound", "fireball"),
                 ("meteor sound", "meteor"), ("firestone sound", "firestone")],
        "audio_cues": {"fire": "fire sound", "fireball": "fireball sound",
                       "firestone": "firestone sound", "meteor": "meteor sound"},
    },
}
CUES = [
    ("jump sound", "jump"), ("run sound", "run"), ("hit sound", "hit"),
    ("attack sound", "attack"), ("explosion sound", "explosion"),
    ("enterportal sound", "enterportal"), ("ready sound", "ready"), ("coin sound", "coin"),
    ("button sound", "button"), ("buttonback", "buttonback"),
    ("PortalEnter sound", "portal_enter"),
]
# Both ninjas' control sets sit in one container: the pause hides it and the resume shows it
# again, and inside it the loadout's choice of set stands.
TOUCH = "Canvas/Touch"
CONTROLS = {"buttoncontroller1": TOUCH + "/Controls", "buttoncontroller2": TOUCH + "/Controls2"}
COIN_SPEED = 0.07 * 60  # units a second: the coins' drift
HALF_WIDTH = 12.5  # the backdrop and the ground reach this far each side


def third(n):
    """The third of its world a level belongs to (0, 1, 2): levels 1-9, 10-19 and 20-28."""
    return 0 if n <= round(lib.LEVEL_COUNT / 3) else 1 if n <= round(2 * lib.LEVEL_COUNT / 3) else 2


def exit_name(n):
    """The exit that the star record of the last ordinary level waits for is named "Keystore"."""
    return "Keystore" if n == lib.LEVEL_COUNT else "Portalnextstage"


# --- hazard templates ------------------------------------------------------------------------

def hazard_template(name, kind, sprite, size, box, cleanup, speed=None, body=None,
                    animator=None):
    """A hazard: tagged "enemy", its trigger box, and the child that the clean-up triggers
    know by `cleanup`."""
    t = {"comment": "%s hazard: %s, clean-up name \"%s\"" % (name, kind, cleanup), "name": name,
         "tag": "enemy", "position": [0, 0, 1],
         "sprite": {"sprite": sprite, "size": list(size), "sortingLayer": 2}}
    if body:
        t["body"] = body
    if animator:
        t["animator"] = animator
    t["collider"] = {"size": list(box), "trigger": True}
    t["components"] = [{"type": kind, "fields": {"kecepatan": speed}} if speed is not None
                       else {"type": kind}]
    t["children"] = [{"name": cleanup, "body": {"gravityScale": 0},
                      "collider": {"size": list(box), "trigger": True}}]
    return t


def hazard_templates():
    return {
        "ArrowHazard": hazard_template("ArrowHazard", "arrow", "arrow", (1.1, 0.34), (1.0, 0.26),
                                       "Arrow", 0.07),
        # Tumbling: its frames hold the turned square's diagonal, so the picture is larger.
        "BlockHazard": hazard_template("BlockHazard", "block", "block_spin_0", (1.1, 1.1),
                                       (0.76, 0.76), "block", 0.06, animator="block_tumble"),
        "KunaiHazard": hazard_template("KunaiHazard", "kunai", "hazard_kunai", (0.8, 0.36),
                                       (0.72, 0.3), "Kunai", 0.08),
        "ShurikenHazard": hazard_template("ShurikenHazard", "shuriken", "hazard_shuriken",
                                          (0.6, 0.6), (0.5, 0.5), "shuriken", 0.08),
        # The flame's hot core: a fire on its highest low line (y -2) licks past a standing
        # ninja's head, as a thrown kunai there does; one at y -3 has to be jumped or shot.
        "FireHazard": hazard_template("FireHazard", "fire", "fire_0", (0.9, 0.9), (0.7, 0.3),
                                      "Fire", 0.07, animator="fire_flicker"),
        "FireballHazard": hazard_template("FireballHazard", "fireball", "fireball_fall_0",
                                          (0.7, 0.8), (0.55, 0.55), "Fireball", 0.06,
                                          animator="fireball_fall"),
        # Pushed once by the spawner, then falling: mass 1, so a push of 550 gains 11 units/s.
        "MeteorHazard": hazard_template("MeteorHazard", "meteor", "meteor_0", (1.1, 1.1),
                                        (0.8, 0.8), "meteor",
                                        body={"type": "dynamic", "mass": 1, "gravityScale": 0.5},
                                        animator="meteor_burn"),
        # Rolls flat along the ground: a push of 300..2000 on mass 6 gains 1..6.7 units/s.
        "StoneHazard": hazard_template("StoneHazard", "stone", "firestone_0", (0.8, 0.8),
                                       (0.62, 0.62), "firestone",
                                       body={"type": "dynamic", "mass": 6, "gravityScale": 0},
                                       animator="firestone_roll"),
    }


def fire_flicker():
    return {"comment": "A flying fire hazard's flames.", "default": "burn",
            "states": {"burn": {"frames": ["fire_0", "fire_1", "fire_2"], "fps": 10}}}


def fireball_fall():
    return {"comment": "A falling fireball; the fireball component plays Fireballsplash when it "
                       "meets the ground or the player.",
            "default": "fall",
            "states": {"fall": {"frames": ["fireball_fall_0", "fireball_fall_1"], "fps": 10},
                       "Fireballsplash": {"frames": ["fireball_splash_0", "fireball_splash_1",
                                                     "fireball_splash_2"],
                                          "length": 0.2, "loop": False}}}


def coin_drop():
    return {"comment": "Asks the coin spawner for a coin once a minute of play; each coin comes "
                       "30 to 130 s after its call.",
            "default": "drop",
            "states": {"drop": {"length": 60, "events": [{"time": 0, "call": "Copy"}]}}}


# --- one level -------------------------------------------------------------------------------

def rhythm_file(cfg, lv, kind, rhythm, call):
    length, times = rhythm
    name = cfg["rhythm"] % (lv["n"], kind)
    data = {
        "comment": "%s %d %s spawner: %s at %s s of every %s s cycle (the cycle starts when "
                   "the start screen ends)." % (lv["world"].capitalize(), lv["n"], kind, call,
                                                ", ".join(str(t) for t in times), length),
        "default": "spawn",
        "states": {"spawn": {"length": length,
                             "events": [{"time": t, "call": call} for t in times]}},
    }
    lib.write_json(os.path.join(ANIM, name + ".json"), data, 2)
    return name


def audio(cfg, exit_path):
    """Sources the level's audio component sets to the stored volumes when the level starts."""
    s = "Sounds/"
    fields = {"jump": s + "jump sound", "ready": s + "ready sound"}
    fields.update({k: s + v for k, v in cfg["audio_cues"].items()})
    fields.update({
        "enterportal": s + "enterportal sound", "button": s + "button sound",
        "worldtheme": s + "Music", "nextstagevictory": s + "Victory", "run": s + "run sound",
        "hit": s + "hit sound", "run2": s + "run sound", "hit2": s + "hit sound",
        "attack": s + "attack sound", "portal": exit_path + "/portal sound",
        "gameover": s + "Lose", "nextstage": s + "NextStage", "coin": s + "coin sound",
        "explosion": s + "explosion sound"})
    return {"name": "Audio", "components": [{"type": cfg["audio"], "fields": fields}]}


def props(lv, cfg):
    """The level's dressing: its look (tools/level_looks.py: sky, land, landmark, props and
    weather), the ground, and the turning lights and sliding pillars its row asks for."""
    p = lv["props"]
    world, n = lv["world"], lv["n"]
    out, land = looks.scenery(world, n, lib.LEVEL_COUNT, p.get("scroll", 0.04),
                              p.get("trees", 0), p.get("clouds", 0))
    out += [
        lib.ground(land["ground"], width=2 * HALF_WIDTH),
        # Below the ground's top: what a tall screen sees under the ninja's floor.
        {"name": "Underground", "position": [0, -6.3, 0],
         "sprite": {"sprite": land["deep"], "size": [2 * HALF_WIDTH, 2.6], "sortingLayer": 3,
                    "tiled": True}},
    ]
    deco = []
    for i, x in enumerate(p.get("lights", [])):
        deco.append({"name": "Light%d" % (i + 1), "position": [x, 5.5, 5],
                     "sprite": {"sprite": "light_rays", "size": [9, 9], "sortingLayer": -8,
                                "tint": looks.ray_tint(world, n)},
                     "components": [{"type": "lightrotate"}]})
    # Sliding props start beyond the widest view and leave to the left, one after another.
    for i in range(p.get("pillars", 0)):
        deco.append({"name": "Pillar%d" % (i + 1), "position": [13 + 11 * i, -1.7, 4],
                     "sprite": {"sprite": "column_fire", "size": [1.2, 3.6], "sortingLayer": -6,
                                "tint": looks.pillar_tint(world, n)},
                     "components": [{"type": "pillarmove", "fields": {"Speed": -0.9}}]})
    if deco:
        out.append({"name": "Props", "children": deco})
    return out


def spawners(lv, cfg):
    """The spawner objects by slot: one per hazard kind of the level, an empty one for a slot
    the level does not use (the start screen and the countdown switch all four)."""
    by_slot = {}
    templates = {}
    for kind, spec in lv["hazards"].items():
        k = KINDS[kind]
        speed, rhythm = split(spec)
        speed = scaled(lv, speed)
        rhythm = stretched(rhythm, tempo(lv))
        local = "Level" + k["template"]
        base = {"template": k["template"]}
        if speed is not None:
            base["components"] = [{"type": kind, "fields": {"kecepatan": speed}}]
        templates[local] = base
        fields = {k["field"]: {"template": local}}
        children = []
        if "point" in k:
            fields[k["point_field"]] = "Spawners/%s/%s" % (k["object"], k["point"])
            children = [{"name": k["point"], "position": [0, 0]}]
        o = {"name": k["object"], "active": False, "position": k["position"],
             "rotation": k.get("rotation", 0),
             "animator": rhythm_file(cfg, lv, kind, rhythm, k["call"]),
             "components": [{"type": k["spawner"], "fields": fields}]}
        if children:
            o["children"] = children
        by_slot[k["slot"]] = (o, kind, speed)
    objects = []
    for slot in SLOTS:
        if slot in by_slot:
            objects.append(by_slot[slot][0])
        else:
            objects.append({"name": "Unused" + slot.capitalize(), "active": False})
    return objects, by_slot, templates


def first_hazards(by_slot):
    """One hazard of each self-moving kind already on its way when the start screen ends."""
    out = []
    for slot in SLOTS:
        if slot in by_slot and by_slot[slot][2] is not None:
            o, kind, speed = by_slot[slot]
            k = KINDS[kind]
            h = {"template": k["template"], "name": "First" + kind.capitalize(), "active": False,
                 "position": k["first"], "rotation": k.get("rotation", 0),
                 "components": [{"type": kind, "fields": {"kecepatan": speed}}]}
            out.append(h)
        else:
            out.append({"name": "None" + slot.capitalize(), "active": False})
    return out


# Coins a level drops: enough that finishing every stage once buys the shop (1200 G) by the end
# of the fire world, the second ninja or a weapon by Level10, a little more the further on.
COINS = {"earth": lambda n: 20 + n // 3, "fire": lambda n: 21 + n // 3}
COIN_GROUP = 4      # coins drift in in short lines ...
COIN_SPACING = 0.7  # units apart: a run of pings as they pass the ninja
NINJA_HOME = -3.5   # where a player waits, about


def coins(lv):
    """The level's coins, in lines of COIN_GROUP, spread over the level: each line starts
    beyond the widest view and reaches the ninja's place from 3 s into the play to 5 s before
    the end."""
    count = COINS[lv["world"]](lv["n"])
    groups = (count + COIN_GROUP - 1) // COIN_GROUP
    first, last = 3.0, lv["seconds"] - 5.0
    out = []
    for g in range(groups):
        arrive = first + (last - first) * g / max(groups - 1, 1)
        x = max(13.0, NINJA_HOME + COIN_SPEED * arrive)
        for k in range(min(COIN_GROUP, count - g * COIN_GROUP)):
            out.append({"template": "Coin", "name": "Coin",
                        "position": [round(x + COIN_SPACING * k, 2), -3.1, 1]})
    return out


# Where a player who stands still is: the ninja's start (lib.ninja), its box's middle and top.
NINJA_X, NINJA_MID, NINJA_TOP = -5.0, -2.85, -2.2
# A hazard draws its own line when it starts (arrows and fireballs an x, the flying ones a y: the
# ranges below) in its parent's frame. An aimed hazard's parent, its lane, stands on the ninja's
# place and squeezes that frame along the drawn axis to LANE (the hazard scaled back up to its
# size), so that whatever it draws, it comes within LANE x the range of the ninja.
LANE = 0.05
AIMED = {  # axis drawn, its range, the hazard's half length along the way it moves
    "arrow": ("x", -5, 8, 0.5), "fireball": ("x", -7, 7, 0.3), "block": ("y", -6, 5, 0.38),
    "kunai": ("y", -2, 0, 0.36), "shuriken": ("y", 0, 4, 0.25), "fire": ("y", -3, 2, 0.35)}
FALLING_FROM = 7.6   # the falling ones start above the widest view ...
FLYING_FROM = 13.0   # and the flying ones right of it
METEOR_FALL = 0.5 * 9.81 * 0.5  # units/s² / 2: a meteor's gravity scale is 0.5
METEOR_LIFE = 5.0    # s: a meteor ends 5 s after its first frame


def aimed_hazards(lv):
    """The row's aimed hazards: each in its lane (see LANE), placed so that it reaches the
    ninja's start place `s` seconds after the start screen ends (when the Gameplay object they
    are children of shows), or as soon after as it can when it has to come from outside the
    view. A meteor, which has no motion of its own and only falls when no spawner pushes it,
    drops straight down on that place."""
    out = []
    for i, (kind, at) in enumerate(lv["aimed"]):
        name = "Aimed%d" % (i + 1)
        k = KINDS[kind]
        if kind not in lv["hazards"]:
            raise SystemExit("make_levels: %s %d: an aimed %s, but the level brings none"
                             % (lv["world"], lv["n"], kind))
        if kind == "meteor":
            drop = METEOR_FALL * at * at
            if at >= METEOR_LIFE or NINJA_TOP + drop < FALLING_FROM:
                raise SystemExit("make_levels: %s %d: a meteor cannot fall on the ninja at %s s "
                                 "(from above the view, within its 5 s)" % (lv["world"], lv["n"],
                                                                          at))
            out.append({"template": k["template"], "name": name,
                        "position": [NINJA_X, round(NINJA_TOP + 0.4 + drop, 2), 1]})
            continue
        axis, lo, hi, half = AIMED[kind]
        speed = scaled(lv, split(lv["hazards"][kind])[0])
        travel = speed * 60 * at  # units: a self-moving hazard steps its speed a frame
        if axis == "x":  # falls: the lane stands at the ninja's x
            lane = {"position": [round(NINJA_X - LANE * (lo + hi) / 2, 3), 0, 0],
                    "scale": [LANE, 1, 1]}
            start = [0, round(max(NINJA_TOP + half + travel, FALLING_FROM), 2), 1]
            scale = [round(1 / LANE), 1, 1]
        else:  # flies left at the ninja's middle
            lane = {"position": [0, round(NINJA_MID - LANE * (lo + hi) / 2, 3), 0],
                    "scale": [1, LANE, 1]}
            start = [round(max(NINJA_X + 0.3 + half + travel, FLYING_FROM), 2), 0, 1]
            scale = [1, round(1 / LANE), 1]
        h = {"template": k["template"], "name": kind.capitalize(), "position": start,
             "rotation": k.get("rotation", 0), "scale": scale,
             "components": [{"type": kind, "fields": {"kecepatan": speed}}]}
        out.append(dict(lane, name=name, children=[h]))
    return out


# --- hints for a new player -------------------------------------------------------------------
# Short plates in the HUD's style (lib.hint: they read on any sky). The first level tells the
# controls when play starts, each by the control it is about: on the touch controls (drawn only
# while they are, grown and mirrored with them; the chosen ninja's set) and, while a keyboard is
# in use, the keys under the distance bar. Each goes after its first use or HINT_SECONDS. Every
# level says to run into the exit once it opens.
HINT_SECONDS = 7.0  # s of play a control hint stays up at most
TOUCH_HINTS = {  # control: (where above it, size, text, the use that ends it)
    "tombolkiri": ([65, 84], (210, 46), "Hold to run", "move"),
    "tombollompat": ([0, 84], (112, 46), "Jump", "jump"),
    "FireKunai": ([0, 89], (112, 46), "Throw", "fire"),
    "FireShuriken": ([0, 89], (112, 46), "Throw", "fire"),
    "FireFuma": ([0, 89], (112, 46), "Throw", "fire"),
    "FireKatana": ([0, 89], (112, 46), "Throw", "fire"),
}
KEY_HINTS = [  # (x, width, text with the default keys, from the keys bound, the use that ends it)
    (-320, 280, "\u2190 \u2192 or A D  run", "{move}  run", "move"),
    (10, 340, "\u2191, W or Space  jump", "{jump}  jump", "jump"),
    (275, 150, "F  throw", "{fire}  throw", "fire"),
]


def key_hints(first):
    """The keyboard's hints under the distance bar: every level has their container, so that the
    levels of a world keep one canvas in common (tools/scenelib.py `shared`); the first level's
    holds them."""
    if not first:
        return {"name": "KeyHints", "tag": "KeyboardHint"}
    return {"name": "KeyHints", "tag": "KeyboardHint", "children": [
        lib.hint("Hint%d" % (i + 1), [x, 218], (w, 50), text, "Gameplay", until,
                 "Canvas/KeyHints/Hint%d" % (i + 1), HINT_SECONDS, font=24, anchor="top",
                 keys=keys)
        for i, (x, w, text, keys, until) in enumerate(KEY_HINTS)]}


def touch_hints(touch):
    """Adds the first level's hints to the touch control sets of `touch` (Canvas/Touch)."""
    for ctrl_set in touch["children"]:
        for c in ctrl_set["children"]:
            if c["name"] in TOUCH_HINTS:
                pos, size, text, until = TOUCH_HINTS[c["name"]]
                path = "%s/%s/%s/Hint" % (TOUCH, ctrl_set["name"], c["name"])
                c.setdefault("children", []).append(
                    lib.hint("Hint", pos, size, text, "Gameplay", until, path, HINT_SECONDS))


def hud_canvas(lv, cfg, slot_path, first_path):
    """The level's canvas: the lives, coins and pause button, the on-screen controls, the start
    screen, the result, game-over and pause boards. Written out, all but what is the level's own
    comes from its world's shared template (see `shared_canvas`)."""
    n = lv["n"]
    scene = cfg["prefix"] + str(n)
    player2 = cfg["player2"]
    touch = {"name": "Touch", "children": [lib.controls("Controls", "Player", True),
                                           lib.controls("Controls2", player2, False)]}
    first = n == 1 and lv["world"] == "earth"
    if first:
        touch_hints(touch)
    hints = [lib.portal_hint(exit_name(n)), key_hints(first)]
    return lib.canvas(lib.hud() + hints + [
        lib.pause_button(),
        touch,
        # On a plate: the title and "Get ready!" stand over the playfield on any sky.
        {"name": "GetReady", "rect": {"size": [620, 200]}, "image": {"sprite": "panel_dark"},
         "components": [{"type": "getready", "fields": {
            "Gameplaymanager": "Gameplay", "Getready": "Canvas/GetReady",
            "copyblock": slot_path["block"], "copykunai": slot_path["kunai"],
            "copyshuriken": slot_path["shuriken"], "copyarrow": slot_path["arrow"],
            "block": first_path["block"], "kunai": first_path["kunai"],
            "shuriken": first_path["shuriken"], "arrow": first_path["arrow"]}}],
         "children": [label("Title", [0, 60], cfg["title"] % n, 64),
                      label("Ready", [0, -20], "Get ready!", 44)]},
        lib.result_screen((cfg["title"] % n) + " complete", scene, cfg["completion"],
                          CONTROLS,
                          ("buttonnextlevel", {"levelcompleted": "LevelCompleted"}),
                          cfg["menu"]),
        lib.game_over_screen(scene, CONTROLS, cfg["menu"]),
        lib.pause_board(scene, menu=cfg["menu"]),
        watchlib.watch_bar(),
    ], sort_order=1)


def level(lv):
    cfg = WORLDS[lv["world"]]
    n = lv["n"]
    scene = cfg["prefix"] + str(n)
    exit_path = exit_name(n)
    star = {"type": cfg["star"] % n}
    player2 = cfg["player2"]
    countdown = (lv["seconds"] - 1) * 60  # falls one a frame after the first second
    spawner_objects, by_slot, templates = spawners(lv, cfg)
    slot_path = {slot: "Spawners/" + spawner_objects[i]["name"] for i, slot in enumerate(SLOTS)}
    first = first_hazards(by_slot)
    first_path = {slot: "FirstHazards/" + first[i]["name"] for i, slot in enumerate(SLOTS)}
    ninja2 = lib.ninja(player2, "player", "ninja2", "ninja2_idle_0", "DistanceCanvas", "2",
                       [star], False)
    if "portal_sensor" in cfg:
        ninja2["children"].append({"name": cfg["portal_sensor"], "body": {"gravityScale": 0},
                                   "collider": {"size": [0.6, 1.5], "trigger": True}})
    objects = props(lv, cfg) + lib.walls() + [
        lib.ninja("Player", "player", "ninja", "ninja_idle_0", "DistanceCanvas", "",
                  [star], True),
        ninja2,
        {"name": "Sounds", "children":
            [lib.cue(c, clip) for c, clip in CUES + cfg["cues"]] +
            [lib.music(cfg["music"][third(n)]),
             {"name": "Victory", "audio": {"clip": "win", "group": "Music"}},
             {"name": "NextStage", "audio": {"clip": "win", "group": "SFX"}},
             {"name": "Lose", "audio": {"clip": "lose", "group": "SFX"}}]},
        audio(cfg, exit_path),
        # The pause shows its interstitial through this object's ad placement.
        {"name": "AdsManager", "components": [{"type": "AdsManager"}]},
        {"name": "Loadout", "components": [{"type": "GetPlayer", "fields": {
            "Player": ["Player", player2],
            "Buttoncontroller": TOUCH + "/Controls", "Buttoncontroller2": TOUCH + "/Controls2",
            "gameoverninja": "Canvas/GameOver/Ninja", "gameoverninjamei": "Canvas/GameOver/Ninja2",
            "nextstageninja": "Canvas/ResultScreen/Ninja",
            "nextstageninjamei": "Canvas/ResultScreen/Ninja2",
            "iconrun": "DistanceCanvas/IconRun", "iconrunmei": "DistanceCanvas/IconRun2"}}]},
        {"name": "GetWeapon", "components": [
            {"type": "GetWeapon", "fields": {"Weapon": lib.fire_buttons(TOUCH + "/Controls/")}},
            {"type": "GetWeapon1",
             "fields": {"Weapon": lib.fire_buttons(TOUCH + "/Controls2/")}}]},
        {"name": "Spawners", "children": spawner_objects + [
            {"name": "CopyCoin", "position": [13, -3.1, 1], "animator": "level_coin_drop",
             "components": [{"type": "Copycoin", "fields": {"coin": {"template": "Coin"}}}]},
        ]},
        {"name": "FirstHazards", "children": first},
        {"name": "Gameplay", "active": False, "children": [
            {"name": "Countdown", "components": [{"type": "UIearthgameplay", "fields": {
                "Portalnextstage": exit_path,
                "Copyblock": slot_path["block"], "Copykunai": slot_path["kunai"],
                "Copyshuriken": slot_path["shuriken"], "Copyarrow": slot_path["arrow"],
                "Copycoin": "Spawners/CopyCoin",
                "countdownTimer": countdown, "dividetimer": countdown,
                "distanceFillUI": "DistanceCanvas/Bar/Fill"}}]},
        ] + coins(lv) + aimed_hazards(lv)},
        dict(lib.portal(cfg["exit"], cfg["exit_sprite"], exit_path, False), name=exit_path),
        lib.cleanup("CleanupLeft", [-14, 0], [1, 40]),
        lib.cleanup("CleanupBottom", [0, -8.5], [60, 1]),
        # The next-level button activates it; it unlocks the next level and loads it.
        {"name": "LevelCompleted", "active": False,
         "components": [{"type": cfg["completed"]}]},
        lib.distance_canvas(),
        hud_canvas(lv, cfg, slot_path, first_path),
    ]
    return {"comment": "%s. Written by tools/make_levels.py from its row in LEVELS; change "
                       "it there." % (cfg["title"] % n),
            "templates": templates, "objects": lib.route_sounds(objects)}


def shared_canvas(name, scenes):
    """Writes the canvas that the levels `scenes` (of one world) have in common as the template
    `name`, and puts in each scene's place of its canvas a copy of the template with what is the
    level's own: its title, its scene name, and the links out of the canvas (to its ninjas, its
    spawners, its completion), which a template cannot hold."""
    canvases = []
    for sc in scenes:
        roots = {o["name"] for o in sc["objects"]} - {"Canvas"}
        canvas = next(o for o in sc["objects"] if o["name"] == "Canvas")
        canvases.append((sc, lib.relative_paths(canvas, "Canvas"), roots))

    def outside(v):
        return isinstance(v, str) and any(v.split("/")[0] in roots for _, _, roots in canvases)

    template = lib.without_links(lib.shared([c for _, c, _ in canvases]), outside)
    template["name"] = name
    for sc, canvas, _ in canvases:
        copy = dict({"template": name}, **lib.override(canvas, template))
        if lib.merge(template, copy) != canvas:
            raise SystemExit("make_levels: the shared canvas %s does not rebuild a level's" % name)
        sc["objects"] = [copy if o["name"] == "Canvas" else o for o in sc["objects"]]
    template["comment"] = ("The canvas every level of a world shares (the HUD, the controls, the "
                           "start screen and the boards); each level names it and adds its own. "
                           "Written by tools/make_levels.py.")
    lib.write_json(os.path.join(LEVEL_TEMPLATES, name + ".json"), template)


def check_table():
    seen = set()
    for lv in LEVELS:
        key = (lv["world"], lv["n"])
        if key in seen:
            raise SystemExit("make_levels: %s %d has two rows" % key)
        seen.add(key)
        for kind in lv["hazards"]:
            if kind not in KINDS:
                raise SystemExit("make_levels: %s %d: no hazard kind %r" % (key + (kind,)))
    missing = [(w, n) for w in WORLDS for n in range(1, lib.LEVEL_COUNT + 1)
               if (w, n) not in seen]
    if missing:
        raise SystemExit("make_levels: no row for %s" % ", ".join("%s %d" % m for m in missing))


def main():
    check_table()
    for name, t in hazard_templates().items():
        lib.write_json(os.path.join(HAZARDS, name + ".json"), t)
    lib.write_json(os.path.join(ANIM, "level_coin_drop.json"), coin_drop(), 2)
    lib.write_json(os.path.join(ANIM, "fire_flicker.json"), fire_flicker(), 2)
    lib.write_json(os.path.join(ANIM, "fireball_fall.json"), fireball_fall(), 2)
    for name, controller in looks.animations().items():
        lib.write_json(os.path.join(ANIM, name + ".json"), controller, 2)
    scenes = [(lv, level(lv)) for lv in LEVELS]
    for world, cfg in WORLDS.items():
        shared_canvas(cfg["canvas"], [sc for lv, sc in scenes if lv["world"] == world])
    for lv, sc in scenes:
        lib.write_json(lib.scene_path(WORLDS[lv["world"]]["prefix"] + str(lv["n"])), sc)


if __name__ == "__main__":
    main()
