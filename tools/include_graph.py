#!/usr/bin/env python3
"""Prints how many #include lines run from each source folder to each other one, and the back
arrows: includes between folders that lie on a cycle of the folder graph (A includes B while B,
directly or through others, includes A). Also lists the game's includes of engine headers that
engine/Services.h (the game's view of the engine) does not list, and the includes between the
engine's groups (engine/scene, engine/physics, ...) that the layering below does not allow.

A folder is a file's directory under the root (src/ by default): engine, engine/sdl, player...
Only project includes ("..."), resolved against the including file's folder and then the root,
are counted; system includes (<...>) are not.

Usage: tools/include_graph.py [--root src] [--check] [--same]
  --check  only the totals and the faults; exit 1 when there is a back arrow, an include
           outside the game's view or one between engine groups that the layering forbids (CI)
  --same   also print the includes within one folder
"""
import argparse
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCES = (".h", ".hpp", ".cpp", ".cc", ".inl")
VIEW = "engine/Services.h"  # the engine headers the game may include
GAME = ("core", "player", "weapons", "hazards", "bosses", "progress", "economy", "menus", "ads")

# The engine's groups, bottom up, each with the groups it may include besides itself. The scene
# model stands on the base alone; the store and the recording format never reach physics or the
# on-screen controls; the services stand on the scene and the content readers; the automation
# (script, recorder, replayer, state dump) drives them all; the engine's own folder (the frame
# loop, the part table, the game's view) ties them together; drawing (the draw list built from
# the scene, pacing) reads the services for the back ends, which sit on top.
BASE = {"engine/base"}
SCENE = BASE | {"engine/scene"}
CONTENT = SCENE | {"engine/content"}
SERVICES = CONTENT | {"engine/store", "engine/physics", "engine/media", "engine/ui",
                      "engine/input", "engine/ads"}
ENGINE = SERVICES | {"engine/replay", "engine/automation"}
LAYERS = {
    "engine/base": set(),
    "engine/scene": BASE,
    "engine/store": BASE,
    "engine/content": SCENE,
    "engine/physics": CONTENT,
    "engine/media": CONTENT,
    "engine/ui": CONTENT | {"engine/physics"},
    "engine/input": CONTENT | {"engine/store", "engine/physics", "engine/media", "engine/ui"},
    "engine/ads": SCENE,
    "engine/replay": SCENE | {"engine/store"},
    "engine/automation": ENGINE,
    "engine": ENGINE,
    "engine/render": SERVICES,
    "engine/headless": ENGINE | {"engine"},
    "engine/sdl": ENGINE | {"engine", "engine/render"},
    "engine/web": {"engine/store"},
}


def folder_of(path, root):
    d = os.path.dirname(os.path.relpath(path, root))
    return d if d else "."


def resolve(inc, including, root):
    for base in (os.path.dirname(including), root):
        p = os.path.normpath(os.path.join(base, inc))
        if os.path.isfile(p):
            return p
    return None


def edges(root):
    counts = defaultdict(int)  # (from folder, to folder) -> include lines
    files = defaultdict(list)  # (from folder, to folder) -> "file -> header"
    unresolved = []
    for d, _, names in os.walk(root):
        for n in sorted(names):
            if not n.endswith(SOURCES):
                continue
            path = os.path.join(d, n)
            with open(path, encoding="utf-8") as f:
                text = f.read()
            for inc in INCLUDE.findall(text):
                target = resolve(inc, path, root)
                if target is None:
                    unresolved.append(f"{os.path.relpath(path, root)}: {inc}")
                    continue
                key = (folder_of(path, root), folder_of(target, root))
                counts[key] += 1
                files[key].append(f"{os.path.relpath(path, root)} -> {os.path.relpath(target, root)}")
    return counts, files, unresolved


def outside_view(files, root):
    """Game includes of engine headers that the view header does not list."""
    view_path = os.path.join(root, VIEW)
    if not os.path.isfile(view_path):
        return []
    with open(view_path, encoding="utf-8") as f:
        view = {os.path.normpath(i) for i in INCLUDE.findall(f.read())} | {VIEW}
    out = []
    for (a, b), lines in files.items():
        if a.split("/")[0] in GAME and b.split("/")[0] == "engine":
            out += [line for line in lines if line.split(" -> ")[1] not in view]
    return sorted(out)


def against_layers(files):
    """Includes between two engine groups that LAYERS does not allow (or from an unlisted one)."""
    out = []
    for (a, b), lines in files.items():
        if a == b or not (a == "engine" or a.startswith("engine/")):
            continue
        if not (b == "engine" or b.startswith("engine/")):
            out += [f"{line}  (an engine group includes outside the engine)" for line in lines]
        elif a not in LAYERS:
            out += [f"{line}  ({a} is no group of the layering: add it to LAYERS)" for line in lines]
        elif b not in LAYERS[a]:
            out += [f"{line}  ({a} may not include {b})" for line in lines]
    return sorted(out)


def cyclic_edges(counts):
    """Edges between two folders of one strongly connected component (Tarjan)."""
    graph = defaultdict(set)
    for (a, b) in counts:
        if a != b:
            graph[a].add(b)
            graph.setdefault(b, set())
    index, low, stack, on, comp = {}, {}, [], set(), {}
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(graph[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            while True:
                w = stack.pop()
                on.discard(w)
                comp[w] = v
                if w == v:
                    break

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return {(a, b) for (a, b) in counts if a != b and comp[a] == comp[b]}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "..", "src"))
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--same", action="store_true")
    args = ap.parse_args()
    root = os.path.normpath(args.root)

    counts, files, unresolved = edges(root)
    back = cyclic_edges(counts)
    width = max((len(a) for (a, _) in counts), default=0)
    for (a, b) in sorted(counts):
        if (a == b and not args.same) or (args.check and (a, b) not in back):
            continue
        mark = "  <- back arrow" if (a, b) in back else ""
        print(f"{a:<{width}} -> {b:<{width}} {counts[(a, b)]:4}{mark}")
    between = sum(n for (a, b), n in counts.items() if a != b)
    print(f"include_graph: {between} includes between folders, {len(back)} back arrows")
    for key in sorted(back):
        for line in files[key]:
            print(f"  back arrow: {line}")
    outside = outside_view(files, root)
    print(f"include_graph: {len(outside)} game includes outside the engine's view ({VIEW})")
    for line in outside:
        print(f"  outside the view: {line}")
    layered = against_layers(files)
    print(f"include_graph: {len(layered)} includes between engine groups that the layering forbids")
    for line in layered:
        print(f"  against the layering: {line}")
    for u in unresolved:
        print(f"  not found: {u}", file=sys.stderr)
    return 1 if args.check and (back or outside or layered) else 0


if __name__ == "__main__":
    sys.exit(main())
