#!/usr/bin/env python3
"""Prints the difficulty curve of both worlds: for each ordinary level its length, the hazards a
minute its spawners' rhythms bring (clip events per clip length, read from the scene data and
content/anim), and the bot's average lives lost over the seeds (three lives a level; a level
the bot does not finish is marked). With --check, the bot also plays a wider set of seeds: the
table adds the lives lost over those and the runs that end in a game over, and a summary counts
the game overs by world third (levels 1-9, 10-19, 20-28).

Usage: tools/level_curve.py [--binary build/emberstone] [--seeds 1-5] [--check 1-30] [--jobs 4]
"""
import argparse
import concurrent.futures
import json
import os
import re
import subprocess

from scenelib import LEVEL_COUNT

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")


def demand(folder, scene):
    with open(os.path.join(CONTENT, "scenes", folder, scene + ".json")) as f:
        level = json.load(f)
    per_minute, seconds = 0.0, 0.0

    def visit(o):
        nonlocal per_minute, seconds
        name = o.get("name", "")
        if "animator" in o and name.startswith("Copy") and name != "CopyCoin":
            with open(os.path.join(CONTENT, "anim", o["animator"] + ".json")) as f:
                anim = json.load(f)
            for st in anim["states"].values():
                per_minute += 60.0 * len(st.get("events", [])) / st["length"]
        for c in o.get("components", []):
            if c["type"] == "UIearthgameplay":
                seconds = c["fields"]["countdownTimer"] / 60.0 + 1
        for ch in o.get("children", []):
            visit(ch)

    for o in level["objects"]:
        visit(o)
    return seconds, per_minute


def play(binary, scene, seed):
    out = subprocess.run([binary, "--headless", "--autoplay", "--scene", scene, "--seed",
                          str(seed)], capture_output=True, text=True).stdout
    m = re.search(r"(finished|gameover|unfinished) lives=(\d+)", out)
    if not m:
        raise SystemExit("level_curve: no result from %s %s seed %d: %s" % (binary, scene, seed,
                                                                            out))
    return m.group(1) == "finished", int(m.group(2))


def seeds_of(text):
    a, _, b = text.partition("-")
    return list(range(int(a), int(b or a) + 1))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "emberstone"))
    ap.add_argument("--seeds", default="1-5")
    ap.add_argument("--check", default="", help="a wider set of seeds, e.g. 1-30")
    ap.add_argument("--jobs", type=int, default=4)
    args = ap.parse_args()
    seeds = seeds_of(args.seeds)
    check = seeds_of(args.check) if args.check else []
    worlds = [("earth", "Level"), ("fire", "Fire")]
    runs = {}
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for folder, prefix in worlds:
            for n in range(1, LEVEL_COUNT + 1):
                for s in sorted(set(seeds) | set(check)):
                    runs[(prefix + str(n), s)] = pool.submit(play, args.binary, prefix + str(n), s)
    head = "| level | length s | hazards/min | lives lost (mean of seeds %s) | not finished |" % (
        args.seeds)
    rule = "|---|---|---|---|---|"
    if check:
        head += " lives lost (mean of seeds %s) | game overs (seeds %s) |" % (args.check,
                                                                             args.check)
        rule += "---|---|"
    print(head)
    print(rule)
    thirds = {}
    for folder, prefix in worlds:
        for n in range(1, LEVEL_COUNT + 1):
            scene = prefix + str(n)
            seconds, per_minute = demand(folder, scene)
            results = [runs[(scene, s)].result() for s in seeds]
            lost = sum(3 - lives for _, lives in results) / len(results)
            failed = [str(s) for s, (done, lives) in zip(seeds, results) if not done or lives < 1]
            line = "| %s | %.0f | %.1f | %.2f | %s |" % (scene, seconds, per_minute, lost,
                                                       " ".join(failed) or "-")
            if check:
                wide = [runs[(scene, s)].result() for s in check]
                overs = sum(1 for _, lives in wide if lives < 1)
                line += " %.2f | %d |" % (sum(3 - lives for _, lives in wide) / len(wide), overs)
                third = (folder, 0 if n <= 9 else 1 if n <= 19 else 2)
                thirds[third] = thirds.get(third, 0) + overs
            print(line)
    if check:
        print()
        print("| world | game overs, levels 1-9 | 10-19 | 20-28 | runs a third |")
        print("|---|---|---|---|---|")
        for folder, _ in worlds:
            print("| %s | %d | %d | %d | %d, %d, %d |" % (
                folder, thirds[(folder, 0)], thirds[(folder, 1)], thirds[(folder, 2)],
                9 * len(check), 10 * len(check), 9 * len(check)))


if __name__ == "__main__":
    main()
