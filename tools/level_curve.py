#!/usr/bin/env python3
"""Prints the difficulty curve of both worlds and what finishing each stage pays.

For every stage (the 28 ordinary levels and the boss stage of each world) the table gives its
length and the hazards a minute its spawners' rhythms bring (clip events per clip length, read
from the scene data), then for each of the bot's two ways of playing (`--bot touch`: the
on-screen controls and the chosen weapon's fire control, as a phone is played; `--bot keys`:
the arrow keys and F, which throws three weapons at once) the mean lives lost over the seeds
(three lives a stage), the mean coins collected, and the seeds that did not finish it. Every
run starts from a fresh store (its own data folder), so nothing a player stored on this machine
changes the figures. With --check, the touch bot also plays a wider set of seeds: the table adds
its lives lost over those and the runs that end in a game over, and a summary gives the mean
lives lost by world third and the bosses against their world's Level28.

The coin curve that follows adds up the touch bot's mean coins stage by stage (finishing each
once, before the chest and the videos) against the shop's prices.

Usage: tools/level_curve.py [--binary build/emberstone] [--content DIR] [--seeds 1-5]
                            [--check 1-30] [--jobs 8] [--modes touch,keys]
"""
import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WORLDS = [("earth", "Level"), ("fire", "Fire")]
STAGES = 29  # a world's ordinary levels and its boss stage
# The shop's catalogue in the order a player is likely to buy it, with its prices (G).
SHOP = [("kunai", 100), ("second ninja", 200), ("shuriken", 200), ("fuma shuriken", 300),
        ("katana", 400)]


def demand(content, folder, scene):
    """(length in s, hazards a minute) of an ordinary level; (None, None) for a boss stage."""
    with open(os.path.join(content, "scenes", folder, scene + ".json")) as f:
        level = json.load(f)
    per_minute, seconds = 0.0, None

    def visit(o):
        nonlocal per_minute, seconds
        name = o.get("name", "")
        if "animator" in o and name.startswith("Copy") and name != "CopyCoin":
            anim = o["animator"] if isinstance(o["animator"], str) else o["animator"]["controller"]
            with open(os.path.join(content, "anim", anim + ".json")) as f:
                clip = json.load(f)
            for st in clip["states"].values():
                per_minute += 60.0 * len(st.get("events", [])) / st["length"]
        for c in o.get("components", []):
            if c["type"] == "UIearthgameplay":
                seconds = c["fields"]["countdownTimer"] / 60.0 + 1
        for ch in o.get("children", []):
            visit(ch)

    for o in level["objects"]:
        visit(o)
    return seconds, (per_minute if seconds else None)


def play(binary, content, scene, seed, mode):
    """(finished, lives left, coins collected) of one run of the bot."""
    with tempfile.TemporaryDirectory(prefix="level_curve.") as data:
        dump = os.path.join(data, "dump.json")
        cmd = [binary, "--headless", "--autoplay", "--bot", mode, "--scene", scene, "--seed",
               str(seed), "--data-dir", data, "--dump", dump]
        if content:
            cmd += ["--content", content]
        out = subprocess.run(cmd, capture_output=True, text=True)
        m = re.search(r"(finished|gameover|unfinished) lives=(-?\d+)", out.stdout)
        if not m or not os.path.exists(dump):
            raise SystemExit("level_curve: no result from %s: %s%s" % (" ".join(cmd), out.stdout,
                                                                       out.stderr))
        with open(dump) as f:
            store = json.load(f)["store"]
        coins = store.get("CoinsAmount", {}).get("value", 0)
        return m.group(1) == "finished", int(m.group(2)), coins


def seeds_of(text):
    a, _, b = text.partition("-")
    return list(range(int(a), int(b or a) + 1))


def mean(xs):
    return sum(xs) / len(xs) if xs else 0.0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "emberstone"))
    ap.add_argument("--content", default="", help="another content folder (default: content/)")
    ap.add_argument("--seeds", default="1-5")
    ap.add_argument("--check", default="", help="a wider set of seeds for the touch bot, e.g. 1-30")
    ap.add_argument("--jobs", type=int, default=8)
    ap.add_argument("--modes", default="touch,keys", help="the bot's ways to play, in columns")
    args = ap.parse_args()
    modes = [m for m in args.modes.split(",") if m]
    content = os.path.abspath(args.content) if args.content else os.path.join(ROOT, "content")
    seeds = seeds_of(args.seeds)
    check = seeds_of(args.check) if args.check else []
    stages = [(folder, prefix + str(n)) for folder, prefix in WORLDS for n in range(1, STAGES + 1)]
    runs = {}
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for folder, scene in stages:
            # The coin curve and the wider check are the touch bot's, whatever the columns.
            for mode in sorted(set(modes) | {"touch"}):
                wanted = set(seeds) | (set(check) if mode == "touch" else set())
                for s in sorted(wanted):
                    runs[(scene, mode, s)] = pool.submit(play, args.binary, args.content, scene,
                                                         s, mode)
    results = {k: f.result() for k, f in runs.items()}

    def column(scene, mode, over):
        rs = [results[(scene, mode, s)] for s in over]
        lost = mean([3 - max(lives, 0) for _, lives, _ in rs])
        coins = mean([c for _, _, c in rs])
        failed = [str(s) for s, (done, lives, _) in zip(over, rs) if not done or lives < 1]
        return lost, coins, failed

    head = "| stage | length s | hazards/min |"
    rule = "|---|---|---|"
    for mode in modes:
        head += " %s: lives lost | %s: coins | %s: not finished |" % (mode, mode, mode)
        rule += "---|---|---|"
    if check:
        head += " touch: lives lost (seeds %s) | touch: game overs |" % args.check
        rule += "---|---|"
    print("Seeds %s; lives lost and coins are means over them." % args.seeds)
    print()
    print(head)
    print(rule)
    wide = {}
    for folder, scene in stages:
        seconds, per_minute = demand(content, folder, scene)
        line = "| %s | %s | %s |" % (scene, "%.0f" % seconds if seconds else "boss",
                                     "%.1f" % per_minute if per_minute else "-")
        for mode in modes:
            lost, coins, failed = column(scene, mode, seeds)
            line += " %.2f | %.1f | %s |" % (lost, coins, " ".join(failed) or "-")
        if check:
            lost, _, failed = column(scene, "touch", check)
            wide[scene] = lost
            line += " %.2f | %d |" % (lost, len(failed))
        print(line)

    print()
    print("Coins, finishing each stage once (touch bot, mean of seeds %s), against the shop:"
          % args.seeds)
    print()
    print("| after | G collected | the shop's items it buys, in order (%d G in all) |"
          % sum(p for _, p in SHOP))
    print("|---|---|---|")
    total = 0.0
    for folder, scene in stages:
        total += column(scene, "touch", seeds)[1]
        if scene in ("Level10", "Level20", "Level29", "Fire10", "Fire20", "Fire29"):
            left, bought = total, []
            for item, price in SHOP:
                if left >= price:
                    left -= price
                    bought.append("%s %d" % (item, price))
            print("| %s | %.0f | %s |" % (scene, total, ", ".join(bought) or "-"))

    if check:
        print()
        print("Touch bot, seeds %s: mean lives lost a stage" % args.check)
        print()
        print("| world | levels 1-9 | 10-19 | 20-28 | Level28 | boss |")
        print("|---|---|---|---|---|---|")
        for folder, prefix in WORLDS:
            def m(lo, hi):
                return mean([wide[prefix + str(n)] for n in range(lo, hi + 1)])
            print("| %s | %.2f | %.2f | %.2f | %.2f | %.2f |" % (
                folder, m(1, 9), m(10, 19), m(20, 28), wide[prefix + "28"],
                wide[prefix + "29"]))


if __name__ == "__main__":
    main()
