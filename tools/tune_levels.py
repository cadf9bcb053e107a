#!/usr/bin/env python3
"""Suggests the TUNE factors of tools/make_levels.py for a difficulty curve.

The touch bot plays the chosen levels with their TUNE factor scaled by each of a set of steps
(every level of a world at once: a level's factor changes only that level), each step in a
content folder of its own under a temporary folder, on a wider set of seeds. For each level it
then picks the step whose run finishes every seed of the must-finish set (the bot test's) with
a life left and whose mean lives lost over the wider set comes nearest the target: a straight
line per world from the lives lost at level 1 to those at level 28 (`--target`). A level already
that near its target (`--keep`) keeps its factor. It prints each
level's candidates and the TUNE table to put into tools/make_levels.py; nothing in the
repository changes. Check the result with tools/level_curve.py --check 1-30.

Usage: tools/tune_levels.py [--levels Level20-28,Fire1-28] [--steps 0.7,0.85,1,1.15,1.3]
                            [--target earth=0.02:1.32,fire=0.02:1.3] [--finish 1-5]
                            [--seeds 1-30] [--jobs 8] [--binary build/emberstone]
"""
import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

TOOLS = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, TOOLS)
import level_curve  # noqa: E402  (the bot's runs, one a process)
import scenelib as lib  # noqa: E402

WORLD_OF = {"Level": "earth", "Fire": "fire"}


def levels_of(text):
    """[(world, n)] from 'Level20-28,Fire1-28'."""
    out = []
    for part in text.split(","):
        prefix = part.rstrip("0123456789-")
        lo, _, hi = part[len(prefix):].partition("-")
        out += [(WORLD_OF[prefix], n) for n in range(int(lo), int(hi or lo) + 1)]
    return out


def targets_of(text):
    out = {}
    for part in text.split(","):
        world, _, ends = part.partition("=")
        a, _, b = ends.partition(":")
        out[world] = (float(a), float(b))
    return out


def generate(folder, tune):
    """The game's content in `folder`, the levels written with the factors `tune`."""
    shutil.copytree(lib.CONTENT, folder)
    # The generator writes where scenelib points; point it at the copy, in a process of its own.
    code = ("import sys; sys.path.insert(0, %r)\n"
            "import scenelib as lib\n"
            "lib.CONTENT = %r\n"
            "lib.SCENES = lib.CONTENT + '/scenes'\n"
            "lib.ANIM = lib.CONTENT + '/anim'\n"
            "lib.TEMPLATES = lib.CONTENT + '/templates'\n"
            "import make_levels as ml\n"
            "ml.TUNE.update(%r)\n"
            "ml.main()\n") % (TOOLS, folder, tune)
    env = dict(os.environ)
    env.pop("EMBER_GEN_LOG", None)  # not the repository's files: tools/regen.sh is not asked
    if subprocess.run([sys.executable, "-c", code], env=env).returncode != 0:
        sys.exit("tune_levels: the generator failed")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default=os.path.join(lib.ROOT, "build", "emberstone"))
    ap.add_argument("--levels", default="Level1-28,Fire1-28")
    ap.add_argument("--steps", default="0.6,0.7,0.8,0.88,0.94,1,1.06,1.12,1.2,1.3,1.45")
    ap.add_argument("--target", default="earth=0.02:1.32,fire=0.02:1.3",
                    help="lives lost at level 1 and at level 28 of each world")
    ap.add_argument("--finish", default="1-5", help="seeds every level must be finished on")
    ap.add_argument("--seeds", default="1-30", help="the seeds the mean is taken over")
    ap.add_argument("--keep", type=float, default=0.1,
                    help="a level this near its target (and finished) keeps its factor")
    ap.add_argument("--jobs", type=int, default=8)
    args = ap.parse_args()
    import make_levels as ml
    levels = levels_of(args.levels)
    steps = sorted(set([float(s) for s in args.steps.split(",")] + [1.0]))
    target = targets_of(args.target)
    finish = set(level_curve.seeds_of(args.finish))
    seeds = sorted(set(level_curve.seeds_of(args.seeds)) | finish)
    factor = {lv: ml.TUNE.get(lv, 1.0) for lv in levels}

    work = tempfile.mkdtemp(prefix="tune_levels.")
    try:
        runs = {}
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            for k, step in enumerate(steps):
                tune = {lv: round(factor[lv] * step, 2) for lv in levels}
                folder = os.path.join(work, "step%d" % k)
                generate(folder, tune)
                for world, n in levels:
                    scene = lib.WORLD_PREFIX[world] + str(n)
                    for s in seeds:
                        runs[(k, world, n, s)] = (tune[(world, n)], pool.submit(
                            level_curve.play, args.binary, folder, scene, s, "touch"))
            results = {key: (t, f.result()) for key, (t, f) in runs.items()}
    finally:
        shutil.rmtree(work, ignore_errors=True)

    chosen = {}
    print("| level | target | %s |" % " | ".join("x%.2f" % s for s in steps))
    print("|---|---|%s" % ("---|" * len(steps)))
    for world, n in levels:
        lo, hi = target[world]
        want = lo + (hi - lo) * (n - 1) / 27
        cells, best = [], None
        for k in range(len(steps)):
            t = results[(k, world, n, seeds[0])][0]
            rs = [results[(k, world, n, s)][1] for s in seeds]
            lost = level_curve.mean([3 - max(lives, 0) for _, lives, _ in rs])
            ok = all(done and lives >= 1 for s, (done, lives, _) in zip(seeds, rs) if s in finish)
            cells.append("%.2f: %.2f%s" % (t, lost, "" if ok else " !"))
            # Near the target; of two about as near, the smaller change.
            cost = abs(lost - want) + 0.1 * abs(steps[k] - 1)
            if steps[k] == 1 and abs(lost - want) <= args.keep:
                cost = -1
            if ok and (best is None or cost < best[0]):
                best = (cost, t)
        chosen[(world, n)] = best[1] if best else factor[(world, n)]
        print("| %s%d | %.2f | %s |" % (lib.WORLD_PREFIX[world], n, want, " | ".join(cells)))
    print()
    print("(factor: mean lives lost over seeds %s; ! a must-finish seed not finished)"
          % args.seeds)
    print()
    table = dict(ml.TUNE)
    table.update(chosen)
    items = ["(%r, %d): %.2f" % (w, n, v) for (w, n), v in sorted(table.items(),
             key=lambda i: (list(ml.WORLDS).index(i[0][0]), i[0][1])) if v != 1.0]
    lines, line = [], "TUNE = {"
    for it in items:
        if len(line) + len(it) + 2 > 99:
            lines.append(line.rstrip())
            line = "        "
        line += it + ", "
    lines.append(line.rstrip(", ") + "}")
    print("\n".join(lines).replace("'", '"'))


if __name__ == "__main__":
    main()
