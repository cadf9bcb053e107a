#!/usr/bin/env python3
"""Writes content/art/sprites.json: every sprite of the game as a drawing recipe.

The recipes are small vector shapes drawn without anti-aliasing on a little pixel canvas
(y down, origin top left) and scaled up with nearest-neighbour filtering, so they read as
pixel art. The SDL back end rasterises them at start (src/engine/media/SpriteBaker.cpp).
Edit the poses and colours here and rerun:  python3 tools/make_sprites.py
"""
import json, math, os, sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "art", "sprites.json")
INK = "#1b1622"  # outline colour shared by every character and prop
S = {}

def sprite(name, w, h, shapes, outline=INK, **extra):
    d = {"size": [w, h], "shapes": shapes}
    if outline: d["outline"] = outline
    d.update(extra)
    S[name] = d

def rect(x, y, w, h, c): return {"rect": [x, y, w, h], "color": c}
def circ(x, y, r, c): return {"circle": [x, y, r], "color": c}
def ell(x, y, rx, ry, c): return {"ellipse": [x, y, rx, ry], "color": c}
def line(x0, y0, x1, y1, wd, c): return {"line": [x0, y0, x1, y1], "width": wd, "color": c}
def poly(pts, c): return {"poly": [v for p in pts for v in p], "color": c}
def ring(x, y, r, wd, c): return {"ring": [x, y, r, wd], "color": c}
def grad(x, y, w, h, a, b): return {"gradient": [x, y, w, h], "from": a, "to": b}
def noise(x, y, w, h, c, dens, seed): return {"noise": [x, y, w, h], "color": c, "density": dens, "seed": seed}

# A light rim inside the dark outline keeps a silhouette apart from any backdrop: the dark
# outline against a bright sky, the light rim against a dark one (the two differ by over 10:1,
# so one of them stands 3.8:1 or more off any colour behind it).
RIM = "#f4ead8"

def moved(sh, dx, dy):
    """The shape shifted by (dx, dy) pixels."""
    d = dict(sh)
    for key, xy in (("rect", 2), ("circle", 2), ("ellipse", 2), ("ring", 2), ("gradient", 2), ("line", 4), ("poly", 0)):
        if key in d:
            v = list(d[key])
            n = len(v) if key == "poly" else xy
            for i in range(n):
                v[i] += dx if i % 2 == 0 else dy
            d[key] = [round(x, 2) for x in v]
    return d

def rimmed(shapes, colour=RIM, corners=True):
    """`shapes` over a copy of them grown by one pixel all round in `colour` (without
    `corners`, grown sideways and up and down only: a thinner rim, half the shapes)."""
    rim = []
    steps = ((-1, 0), (1, 0), (0, -1), (0, 1)) + (((-1, -1), (1, -1), (-1, 1), (1, 1)) if corners else ())
    for sh in shapes:
        if sh.get("color", "").endswith("00") and len(sh.get("color", "")) == 9 or "noise" in sh:
            continue  # holes and speckles have no rim
        for dx, dy in steps:
            rim.append(dict(moved(sh, dx, dy), color=colour))
    return rim + shapes

# ---------------------------------------------------------------- ninjas
NINJA = {"cloth": "#2b3350", "cloth_hi": "#3f4a70", "band": "#d8413a", "skin": "#f1c27d",
         "belt": "#d8413a", "eye": "#1b1622", "blade": "#dfe8f0"}
NINJA2 = {"cloth": "#6b2a52", "cloth_hi": "#8e3d6d", "band": "#f2c14e", "skin": "#f6d2a8",
          "belt": "#f2c14e", "eye": "#1b1622", "blade": "#dfe8f0"}

def ninja(p, pose):
    """pose: head (x,y), hip (x,y), shoulder offset, hands [(x,y),(x,y)], feet [(knee,foot),(knee,foot)],
    optional sword tip, lean of the scarf."""
    hx, hy = pose["head"]; px, py = pose["hip"]
    sx, sy = hx, hy + 5  # shoulder just below the head
    shapes = []
    back, front = pose["legs"]
    (bk, bf), (fk, ff) = back, front
    # back leg and arm are a shade darker for depth
    shapes += [line(px, py, *bk, 3.4, p["cloth"]), line(*bk, *bf, 3.2, p["cloth"])]
    ba, fa = pose["hands"]
    shapes += [line(sx, sy, *ba, 3.0, p["cloth"]), circ(*ba, 1.4, p["skin"])]
    # scarf tails
    t = pose.get("scarf", 0)
    shapes += [line(hx - 4, hy - 2, hx - 9, hy - 1 + t, 2.0, p["band"]),
               line(hx - 4, hy - 1, hx - 8, hy + 2 + t, 1.6, p["band"])]
    # torso
    shapes += [line(sx, sy, px, py, 6.5, p["cloth"]), line(sx + 1, sy + 1, px + 1, py - 1, 2.0, p["cloth_hi"]),
               line(px - 3, py - 1.5, px + 3, py - 1.5, 2.0, p["belt"])]
    # head: hood, face band, eyes, headband
    shapes += [circ(hx, hy, 5.2, p["cloth"]), rect(hx - 1, hy - 2, 6, 3, p["skin"]),
               rect(hx + 1, hy - 1, 1, 1, p["eye"]), rect(hx + 3, hy - 1, 1, 1, p["eye"]),
               rect(hx - 5, hy - 4, 10, 2, p["band"])]
    # front leg and arm
    shapes += [line(px, py, *fk, 3.4, p["cloth_hi"]), line(*fk, *ff, 3.2, p["cloth_hi"])]
    if "sword" in pose:
        shapes += [line(*fa, *pose["sword"], 1.6, p["blade"]), line(fa[0] - 1, fa[1] + 1, fa[0] + 1, fa[1] - 1, 1.5, "#8a6a3a")]
    if "star" in pose:
        shapes += [circ(*pose["star"], 2.0, "#c9d3dc")]
    shapes += [line(sx, sy, *fa, 3.0, p["cloth_hi"]), circ(*fa, 1.5, p["skin"])]
    return rimmed(shapes)

def leg(hip, knee, foot): return (knee, foot)

POSES = {
    "idle_0": dict(head=(16, 9), hip=(16, 21), hands=[(13, 20), (19, 20)], legs=[((14, 25), (13, 30)), ((18, 25), (19, 30))], scarf=1),
    "idle_1": dict(head=(16, 9.5), hip=(16, 21.5), hands=[(13, 20.5), (19, 20.5)], legs=[((14, 25.5), (13, 30)), ((18, 25.5), (19, 30))], scarf=2),
    "idle_2": dict(head=(16, 10), hip=(16, 22), hands=[(13, 21), (19, 21)], legs=[((14, 26), (13, 30)), ((18, 26), (19, 30))], scarf=3),
    "idle_3": dict(head=(16, 9.5), hip=(16, 21.5), hands=[(13, 20.5), (19, 20.5)], legs=[((14, 25.5), (13, 30)), ((18, 25.5), (19, 30))], scarf=2),
    "run_0": dict(head=(18, 9), hip=(16, 21), hands=[(11, 19), (22, 15)], legs=[((12, 24), (8, 27)), ((20, 25), (21, 30))], scarf=-1),
    "run_1": dict(head=(18, 10), hip=(16, 22), hands=[(13, 20), (20, 17)], legs=[((14, 26), (10, 29)), ((19, 26), (18, 30))], scarf=0),
    "run_2": dict(head=(18, 10), hip=(16, 22), hands=[(16, 20), (17, 19)], legs=[((16, 26), (14, 30)), ((18, 25), (15, 28))], scarf=1),
    "run_3": dict(head=(18, 9), hip=(16, 21), hands=[(22, 16), (11, 19)], legs=[((20, 25), (21, 30)), ((12, 24), (8, 27))], scarf=-1),
    "run_4": dict(head=(18, 10), hip=(16, 22), hands=[(20, 17), (13, 20)], legs=[((19, 26), (18, 30)), ((14, 26), (10, 29))], scarf=0),
    "run_5": dict(head=(18, 10), hip=(16, 22), hands=[(17, 19), (16, 20)], legs=[((18, 25), (15, 28)), ((16, 26), (14, 30))], scarf=1),
    "jump_0": dict(head=(17, 12), hip=(16, 23), hands=[(12, 22), (21, 21)], legs=[((12, 26), (13, 30)), ((20, 26), (20, 30))], scarf=1),
    "jump_1": dict(head=(16, 7), hip=(16, 19), hands=[(11, 4), (22, 5)], legs=[((13, 23), (12, 28)), ((20, 22), (19, 27))], scarf=3),
    "jump_2": dict(head=(16, 8), hip=(16, 20), hands=[(10, 13), (23, 12)], legs=[((13, 25), (11, 30)), ((19, 23), (21, 28))], scarf=-2),
    "throw_0": dict(head=(15, 9), hip=(16, 21), hands=[(20, 20), (10, 8)], legs=[((13, 25), (11, 30)), ((19, 25), (21, 30))], scarf=1, star=(9, 7)),
    "throw_1": dict(head=(17, 9), hip=(16, 21), hands=[(14, 19), (20, 6)], legs=[((13, 25), (11, 30)), ((20, 25), (22, 30))], scarf=0, star=(21, 5)),
    "throw_2": dict(head=(18, 9), hip=(16, 21), hands=[(12, 19), (26, 13)], legs=[((13, 25), (11, 30)), ((20, 25), (22, 30))], scarf=0),
    "katana_0": dict(head=(15, 9), hip=(16, 21), hands=[(13, 17), (12, 10)], legs=[((13, 25), (11, 30)), ((19, 25), (21, 30))], scarf=1, sword=(5, 2)),
    "katana_1": dict(head=(17, 9), hip=(16, 21), hands=[(18, 18), (22, 12)], legs=[((13, 25), (11, 30)), ((20, 25), (22, 30))], scarf=0, sword=(30, 6)),
    "katana_2": dict(head=(19, 10), hip=(16, 22), hands=[(20, 20), (24, 19)], legs=[((12, 25), (9, 30)), ((21, 25), (24, 30))], scarf=-1, sword=(31, 26)),
    "katana_3": dict(head=(17, 10), hip=(16, 21.5), hands=[(14, 20), (19, 20)], legs=[((13, 25.5), (11, 30)), ((19, 25.5), (21, 30))], scarf=1, sword=(27, 29)),
    "die_0": dict(head=(13, 10), hip=(17, 21), hands=[(9, 15), (22, 14)], legs=[((16, 26), (15, 30)), ((21, 25), (22, 30))], scarf=3),
    "die_1": dict(head=(10, 15), hip=(18, 22), hands=[(6, 19), (14, 24)], legs=[((20, 26), (22, 30)), ((23, 24), (26, 28))], scarf=4),
    "die_2": dict(head=(9, 19), hip=(19, 23), hands=[(6, 24), (13, 27)], legs=[((23, 27), (26, 30)), ((24, 24), (28, 27))], scarf=4),
    "die_3": dict(head=(7, 27), hip=(19, 28), hands=[(10, 30), (14, 30)], legs=[((24, 29), (29, 30)), ((24, 27), (29, 28))], scarf=2),
}
for who, pal in (("ninja", NINJA), ("ninja2", NINJA2)):
    for frame, pose in POSES.items():
        sprite(f"{who}_{frame}", 32, 32, ninja(pal, pose))
    sprite(f"{who}_icon", 16, 16, [circ(8, 8, 6.5, pal["cloth"]), rect(5, 6, 8, 3, pal["skin"]),
                                    rect(8, 7, 1, 1, INK), rect(11, 7, 1, 1, INK), rect(2, 3, 12, 2, pal["band"])])

# ---------------------------------------------------------------- weapons
def kunai(handle, ring_c):
    return [poly([(1, 4), (7, 1.5), (11, 4), (7, 6.5)], "#c9d3dc"), line(3, 4, 9, 4, 0.8, "#f4f8fb"),
            rect(11, 3, 3, 2, handle), ring(15, 4, 1.6, 0.9, ring_c)]
sprite("kunai", 18, 8, kunai("#3b2a20", "#b0b8c0"), rotate_hint=0)
# What is thrown at the ninja must never pass for the ninja's own throw: the player's steel is
# bright silver; a hazard's is blackened, glows red-hot along its edge and rim (THREAT_RIM) and
# trails a red tassel.
THREAT = {"steel": "#3a2f3c", "edge": "#ff5a3c", "wrap": "#d8413a", "ring": "#ff9a3a"}
def hazard_kunai():
    return [poly([(0.5, 4), (7, 1), (11, 4), (7, 7)], THREAT["steel"]), line(2.5, 4, 9.5, 4, 0.9, THREAT["edge"]),
            rect(11, 3, 3, 2, THREAT["wrap"]), ring(15, 4, 1.6, 0.9, THREAT["ring"]),
            poly([(16.5, 4.5), (18, 7.5), (16, 7.8)], THREAT["wrap"])]
sprite("hazard_kunai", 18, 8, hazard_kunai())

def star_blade(cx, cy, r_out, r_in, n, c, c2, hole, rot=0.0):
    pts = []
    for i in range(n * 2):
        a = rot + math.pi * i / n
        r = r_out if i % 2 == 0 else r_in
        pts.append((round(cx + r * math.cos(a), 2), round(cy + r * math.sin(a), 2)))
    return [poly(pts, c), circ(cx, cy, r_in * 0.9, c2), circ(cx, cy, hole, "#00000000")]
sprite("shuriken", 16, 16, star_blade(8, 8, 7.5, 2.6, 4, "#c9d3dc", "#8e99a4", 1.1))
# Six hooked points against the player's four straight ones, dark with a glowing red heart.
def hazard_star():
    sh = star_blade(8, 8, 7.6, 3.4, 6, THREAT["steel"], THREAT["wrap"], 1.2, rot=0.25)
    for k in range(6):
        a = 0.25 + k * math.pi / 3
        sh.insert(1, line(8 + 2.6 * math.cos(a), 8 + 2.6 * math.sin(a), 8 + 6.2 * math.cos(a), 8 + 6.2 * math.sin(a),
                          0.8, THREAT["edge"]))
    return sh
sprite("hazard_shuriken", 16, 16, hazard_star())
def fuma():
    sh = []
    for k in range(4):
        a = k * math.pi / 2
        tip = (12 + 11 * math.cos(a), 12 + 11 * math.sin(a))
        side = (12 + 6 * math.cos(a + 0.9), 12 + 6 * math.sin(a + 0.9))
        root = (12 + 3 * math.cos(a - 0.6), 12 + 3 * math.sin(a - 0.6))
        sh.append(poly([root, tip, side], "#b8c4ce"))
        sh.append(line(12, 12, (12 + tip[0]) / 2, (12 + tip[1]) / 2, 1.0, "#eef3f7"))
    sh += [circ(12, 12, 4.5, "#59636d"), ring(12, 12, 4.5, 1.2, "#d8413a"), circ(12, 12, 1.6, "#00000000")]
    return sh
sprite("fuma", 24, 24, fuma())
def slash():
    sh = []
    for i in range(14):
        a0 = -1.2 + i * 0.17
        a1 = a0 + 0.2
        r = 12 + 2.5 * math.sin(math.pi * i / 13)
        sh.append(line(8 + 12 * math.cos(a0), 16 + 13 * math.sin(a0), 8 + r * math.cos(a1), 16 + (r + 1) * math.sin(a1),
                       1.5 + 3 * math.sin(math.pi * i / 13), "#e8f4ffd0"))
        sh.append(line(8 + 10 * math.cos(a0), 16 + 11 * math.sin(a0), 8 + 10 * math.cos(a1), 16 + 11 * math.sin(a1), 1.0, "#8fd0ff90"))
    return sh
sprite("katana_slash", 24, 32, slash(), outline=None)
sprite("katana", 24, 6, [line(1, 3, 18, 3, 1.8, "#dfe8f0"), rect(18, 1, 1, 4, "#d8a040"), line(19, 3, 23, 3, 2.0, "#3b2a20")])

# ---------------------------------------------------------------- hazards
sprite("arrow", 26, 8, [line(4, 4, 21, 4, 1.2, "#8a5a32"), poly([(19, 1), (25, 4), (19, 7)], "#9aa4ae"),
                        poly([(1, 1), (6, 4), (1, 7), (3, 4)], "#e8e0d0"), poly([(4, 1), (9, 4), (4, 7), (6, 4)], "#d8413a")])
sprite("block", 16, 16, [rect(0, 0, 16, 16, "#8b8f9a"), rect(1, 1, 14, 3, "#a9adb8"), rect(0, 12, 16, 4, "#6c707b"),
                         line(4, 4, 7, 9, 0.8, "#4d505a"), line(7, 9, 6, 12, 0.8, "#4d505a"), line(11, 5, 13, 8, 0.8, "#4d505a"),
                         noise(1, 4, 14, 8, "#7a7e89", 0.12, 7)])
FIRE = ["#fff1a8", "#ffc43d", "#ff7a1a", "#d8321e"]
def flame(frame, w=16, h=24):
    sway = [0, 1.5, -1.5][frame]
    cx = w / 2
    return [ell(cx, h - 7, 6.5, 6.5, FIRE[3]), poly([(cx - 6.5, h - 8), (cx + sway, 1 + frame), (cx + 6.5, h - 8)], FIRE[3]),
            ell(cx, h - 6, 4.8, 4.8, FIRE[2]), poly([(cx - 4.8, h - 7), (cx + sway * 0.7 + 1, 6 + frame), (cx + 4.8, h - 7)], FIRE[2]),
            ell(cx, h - 5, 3, 3, FIRE[1]), poly([(cx - 3, h - 6), (cx + sway * 0.4, 11), (cx + 3, h - 6)], FIRE[1]),
            ell(cx, h - 4, 1.6, 2, FIRE[0])]
for f in range(3):
    sprite(f"fire_{f}", 16, 24, flame(f), outline="#5a1410")
S["fire"] = dict(S["fire_0"])
# A fireball is a white-hot core in a dark crust: on the fire world's orange and red skies the
# crust and the ink outline part it from the sky, the core from a night sky.
CRUST = "#6a1010"
def fireball(f):
    return [poly([(2, 8 - 4), (12, 8), (2, 8 + 4)], FIRE[3] + "c0"), line(0, 8 + f - 1, 8, 8, 2, FIRE[1] + "c0"),
            circ(11, 8, 5, CRUST), circ(11.5, 8, 3.8, FIRE[3]), circ(12, 7.5, 2.8, FIRE[1]), circ(12.5, 7, 1.6, FIRE[0]),
            circ(12.6, 6.9, 0.8, "#ffffff")]
for f in range(2):
    sprite(f"fireball_{f}", 18, 16, fireball(f))
S["fireball"] = dict(S["fireball_0"])
def transposed(shapes):
    """The same shapes with x and y swapped: a fireball flying left becomes one falling down."""
    out = []
    for sh in shapes:
        d = dict(sh)
        for key in ("poly", "line"):
            if key in d:
                v = d[key]
                d[key] = [v[i + 1] if i % 2 == 0 else v[i - 1] for i in range(len(v))]
        if "circle" in d:
            x, y, r = d["circle"]
            d["circle"] = [y, x, r]
        out.append(d)
    return out
for f in range(2):
    sprite(f"fireball_fall_{f}", 16, 18, transposed(fireball(f)))
for f in range(3):
    r = 3 + 3 * f
    sh = [circ(12, 12, r, FIRE[2] + ("ff" if f < 2 else "90")), circ(12, 12, r * 0.6, FIRE[1]), circ(12, 12, r * 0.25, FIRE[0])]
    for k in range(6):
        a = k * math.pi / 3 + f * 0.3
        sh.append(circ(12 + (r + 2) * math.cos(a), 12 + (r + 2) * math.sin(a), 1.2 + 0.3 * f, FIRE[2]))
    sprite(f"fireball_splash_{f}", 24, 24, sh, outline=None)
    sprite(f"explosion_{f}", 24, 24, [circ(12, 12, r + 1, "#fff4d0" if f == 0 else "#8d8a8a80"), circ(12, 12, r * 0.8, FIRE[1]),
                                      circ(12, 12, r * 0.45, FIRE[0])] +
           [circ(12 + (r + 3) * math.cos(k * 1.1), 12 + (r + 3) * math.sin(k * 1.1), 1.5, "#6d6a6a") for k in range(6)], outline=None)
def rock(cx, cy, r, base, hi, lo, seed):
    pts = []
    for i in range(9):
        a = 2 * math.pi * i / 9
        rr = r * (0.82 + 0.18 * math.sin(seed * 3.1 + i * 2.3))
        pts.append((round(cx + rr * math.cos(a), 2), round(cy + rr * math.sin(a), 2)))
    return [poly(pts, base), ell(cx - r * 0.3, cy - r * 0.35, r * 0.45, r * 0.3, hi), ell(cx + r * 0.3, cy + r * 0.4, r * 0.4, r * 0.25, lo),
            noise(int(cx - r), int(cy - r), int(2 * r), int(2 * r), lo, 0.06, seed)]
sprite("stone", 16, 16, rock(8, 8, 7, "#8c7a66", "#ad9a84", "#6b5b4a", 3))
sprite("boulder", 24, 24, rock(12, 12, 11, "#8c7a66", "#ad9a84", "#6b5b4a", 5))
sprite("meteor", 28, 28, [poly([(27, 0), (14, 8), (20, 14)], FIRE[2] + "b0"), poly([(27, 3), (16, 11), (22, 16)], FIRE[1] + "a0")] +
       rock(11, 17, 9, "#5b4440", "#7d5c52", "#3d2b28", 8) + [line(6, 15, 10, 20, 1, FIRE[2]), line(12, 13, 15, 19, 1, FIRE[2])])
sprite("firestone", 16, 16, rock(8, 8, 7, "#5b4440", "#7d5c52", "#3d2b28", 4) + [line(4, 7, 8, 10, 1, FIRE[2]), line(9, 4, 11, 9, 1, FIRE[1])])
# A stone column of the fire world's backdrop, with glowing cracks.
sprite("column_fire", 16, 48, [rect(3, 4, 10, 40, "#4a3434"), rect(4, 4, 3, 40, "#5e4444"), rect(1, 0, 14, 5, "#3a2828"),
                               rect(1, 43, 14, 5, "#3a2828"), line(9, 10, 11, 18, 1, "#ff7a1a"), line(11, 18, 8, 27, 1, "#ff7a1a"),
                               line(6, 32, 9, 39, 1, "#c2451c")])
sprite("pillar", 16, 48, [rect(2, 0, 12, 48, FIRE[3]), rect(4, 0, 8, 48, FIRE[2]), rect(6, 0, 4, 48, FIRE[1]),
                          noise(2, 0, 12, 48, FIRE[0], 0.08, 11)], outline="#5a1410")

# ---------------------------------------------------------------- pickups and props
GOLD, GOLD_HI, GOLD_LO = "#f5c542", "#fff0a0", "#c98b1e"
for f, wfrac in enumerate([1.0, 0.75, 0.35, 0.1, 0.35, 0.75]):
    rx = max(0.9, 5.5 * wfrac)
    sh = [ell(6, 6, rx, 5.5, GOLD_LO), ell(6, 6, max(0.5, rx - 1.2), 4.3, GOLD)]
    if wfrac > 0.5: sh += [rect(5, 3, 2, 6, GOLD_LO) if wfrac == 1 else rect(5.5, 3, 1, 6, GOLD_LO), rect(6 - rx + 1.5, 3, 1, 2, GOLD_HI)]
    if wfrac < 0.2: sh = [rect(5.5, 0.5, 1.2, 11, GOLD_LO)]
    sprite(f"coin_{f}", 12, 12, sh, outline="#6a4410")
S["coin"] = dict(S["coin_0"])
sprite("key", 18, 10, [ring(4.5, 5, 3.5, 1.8, GOLD), line(8, 5, 17, 5, 2, GOLD), rect(13, 6, 2, 3, GOLD), rect(16, 6, 1.5, 3, GOLD),
                       line(8, 4.2, 16, 4.2, 0.6, GOLD_HI)], outline="#6a4410")
def portal(c1, c2, c3, f):
    sh = [ell(16, 24, 14, 22, c1), ell(16, 24, 11, 18.5, c2)]
    for k in range(5):
        a = f * 0.6 + k * 1.25
        sh.append(line(16 + 4 * math.cos(a), 24 + 7 * math.sin(a), 16 + 9 * math.cos(a + 0.9), 24 + 16 * math.sin(a + 0.9), 1.5, c3))
    sh.append(ell(16, 24, 4.5, 8, "#ffffffc0"))
    return sh
for f in range(4):
    sprite(f"portal_{f}", 32, 48, portal("#3a2a7a", "#6a48d8", "#b9a4ff", f), outline="#140c30")
    sprite(f"portal_fire_{f}", 32, 48, portal("#7a2410", "#e05a1a", "#ffd060", f), outline="#300a04")
S["portal"] = dict(S["portal_0"]); S["portal_fire"] = dict(S["portal_fire_0"])
def prison(bar, frame_c):
    sh = [rect(1, 2, 30, 4, frame_c), rect(1, 27, 30, 4, frame_c)]
    for x in range(4, 30, 6): sh.append(rect(x, 5, 2.5, 23, bar))
    sh += [rect(12, 14, 8, 7, "#3b2a20"), rect(15, 16, 2, 3, "#f5c542")]
    return sh
sprite("prison", 32, 32, prison("#6d7480", "#5a3a22"))
S["cage"] = dict(S["prison"])
sprite("chest_closed", 24, 20, [rect(1, 7, 22, 12, "#8a5a32"), rect(1, 2, 22, 7, "#a0683a"), rect(1, 7, 22, 2, "#5a3a22"),
                                rect(3, 2, 2, 17, "#d8a040"), rect(19, 2, 2, 17, "#d8a040"), rect(10, 7, 4, 5, "#f5c542")])
sprite("chest_open", 24, 20, [rect(1, 9, 22, 10, "#8a5a32"), poly([(1, 9), (3, 0), (21, 0), (23, 9)], "#5a3a22"), ell(12, 9, 9, 3, GOLD),
                              circ(8, 8, 2, GOLD_HI), circ(15, 7, 2, GOLD), rect(3, 9, 2, 10, "#d8a040"), rect(19, 9, 2, 10, "#d8a040")])
sprite("warning", 32, 28, [poly([(16, 1), (31, 27), (1, 27)], "#f2c14e"), poly([(16, 5), (27.5, 25), (4.5, 25)], "#ffdb6e"),
                           rect(14.5, 10, 3, 9, INK), rect(14.5, 21, 3, 3, INK)])
sprite("heart", 12, 11, [circ(3.5, 3.5, 3.2, "#e0453a"), circ(8.5, 3.5, 3.2, "#e0453a"), poly([(0.5, 4.5), (6, 10.5), (11.5, 4.5)], "#e0453a"),
                         rect(2, 2, 2, 2, "#ff9a8a")])
def light_rays():
    """Eight beams turning about the centre, brighter near it: each beam is three wedges of
    falling length laid over each other, with a bright core line."""
    sh = []
    for k in range(8):
        a = k * math.pi / 4
        for reach, spread, alpha in ((48, 0.16, "30"), (34, 0.11, "38"), (20, 0.07, "48")):
            sh.append(poly([(48, 48), (round(48 + reach * math.cos(a - spread), 2), round(48 + reach * math.sin(a - spread), 2)),
                            (round(48 + reach * math.cos(a + spread), 2), round(48 + reach * math.sin(a + spread), 2))], "#fff8e0" + alpha))
        sh.append(line(48, 48, round(48 + 40 * math.cos(a), 2), round(48 + 40 * math.sin(a), 2), 1, "#ffffff50"))
    return sh + [circ(48, 48, 5, "#ffffff60")]
sprite("light_rays", 96, 96, light_rays(), outline=None)
sprite("shadow", 16, 6, [ell(8, 3, 7.5, 2.5, "#00000050")], outline=None)
sprite("white", 4, 4, [rect(0, 0, 4, 4, "#ffffff")], outline=None)

# ---------------------------------------------------------------- bosses
def golem(f, hurt=False):
    body, hi, lo = ("#8c7a66", "#ad9a84", "#5e4f40")
    arm_y = [0, -6][f] if f < 2 else 4
    sh = [ell(24, 28, 15, 14, body), noise(10, 15, 28, 26, lo, 0.05, 21), ell(19, 22, 6, 4, hi),
          circ(24, 11, 8, body), rect(18, 9, 12, 3, "#2a2020"), rect(20, 9.5, 3, 2, "#ffb030"), rect(26, 9.5, 3, 2, "#ffb030"),
          line(10, 24, 5, 36 + arm_y, 7, body), line(38, 24, 44, 34 + arm_y, 7, body), circ(5, 37 + arm_y, 5, lo), circ(44, 35 + arm_y, 5, lo),
          rect(13, 40, 8, 7, lo), rect(27, 40, 8, 7, lo), line(20, 26, 26, 32, 1, lo), line(26, 32, 24, 37, 1, lo)]
    if f == 1: sh.append(rock(44, 26, 5, "#8c7a66", "#ad9a84", "#6b5b4a", 3)[0])
    return sh
for f in range(2):
    sprite(f"boss_stone_idle_{f}", 48, 48, golem(0) if f == 0 else [dict(s) for s in golem(0)], y_offset=f)
    sprite(f"boss_stone_attack_{f}", 48, 48, golem(f))
sprite("boss_stone_dead", 48, 48, [rock(14, 40, 8, "#8c7a66", "#ad9a84", "#5e4f40", 2)[0], rock(30, 41, 9, "#8c7a66", "#ad9a84", "#5e4f40", 6)[0],
                                   rock(22, 34, 7, "#8c7a66", "#ad9a84", "#5e4f40", 9)[0], rect(18, 32, 3, 2, "#ffb030")])
def wizard(f):
    robe, robe_hi = "#4a2a7a", "#6a40a8"
    staff_top = (36, 6 - 2 * f) if f < 2 else (40, 2)
    sh = [poly([(24, 12), (10, 46), (38, 46)], robe), poly([(24, 14), (20, 46), (28, 46)], robe_hi),
          circ(24, 14, 6, "#f1c27d"), poly([(17, 13), (24, 15), (31, 13), (24, 34)], "#e8e8f0"),
          poly([(15, 11), (24, 0), (33, 11)], robe), rect(14, 10, 20, 3, robe_hi), rect(21, 13, 2, 2, INK), rect(26, 13, 2, 2, INK),
          line(36, 44, *staff_top, 2, "#6a4420"), line(30, 24, 36, 26, 4, robe)]
    glow = ["#ff7a1a", "#ffc43d", "#ff3a1a"][f]
    sh += [circ(*staff_top, 3.5, glow), circ(*staff_top, 1.6, "#fff1a8")]
    return sh
for f in range(2):
    sprite(f"boss_wizard_idle_{f}", 48, 48, wizard(0), y_offset=f)
    sprite(f"boss_wizard_attack_{f}", 48, 48, wizard(1 + f))
sprite("boss_wizard_dead", 48, 48, [poly([(6, 46), (14, 36), (34, 38), (42, 46)], "#4a2a7a"), poly([(30, 38), (40, 30), (44, 40)], "#4a2a7a"),
                                    line(8, 44, 36, 30, 2, "#6a4420"), circ(37, 29, 2.5, "#5d4d4d")])

# ---------------------------------------------------------------- backdrops and ground (repeat horizontally)
def ridge(w, base, amp, periods, phases, color, h):
    pts = [(0, h)]
    for x in range(0, w + 1):
        y = base
        for a, p, ph in zip(amp, periods, phases):
            y += a * math.sin(2 * math.pi * p * x / w + ph)
        pts.append((x, round(y, 2)))
    pts.append((w, h))
    return poly(pts, color)
W, H = 128, 72
sprite("bg_earth", W, H, [grad(0, 0, W, H, "#7ec8e8", "#dff3f0"), circ(96, 14, 7, "#fff7d6"), circ(96, 14, 5, "#fffbe8"),
                          ell(20, 12, 10, 3, "#ffffffc0"), ell(28, 10, 7, 3, "#ffffffc0"), ell(70, 20, 9, 2.5, "#ffffffa0"),
                          ridge(W, 40, [6, 3], [2, 5], [0.3, 1.1], "#9cb8c8", H),
                          ridge(W, 48, [4, 2.5], [3, 7], [1.7, 0.2], "#6fa06a", H),
                          ridge(W, 58, [3, 1.5], [4, 9], [0.9, 2.5], "#4e8a4c", H),
                          noise(0, 56, W, 16, "#3f7440", 0.05, 3)], outline=None, wrap=True)
sprite("bg_fire", W, H, [grad(0, 0, W, H, "#2a0e18", "#c2451c"), circ(30, 16, 6, "#ffb050a0"),
                         ridge(W, 38, [8, 3], [2, 6], [0.7, 2.0], "#4a1a1c", H),
                         poly([(60, 40), (74, 14), (80, 14), (94, 40)], "#3a1214"), poly([(74, 14), (77, 6), (80, 14)], "#ff7a1a"),
                         ridge(W, 52, [4, 2], [3, 8], [2.2, 0.4], "#2e0e12", H),
                         ridge(W, 64, [2, 1], [5, 11], [1.3, 0.2], "#1c080c", H),
                         noise(0, 0, W, 50, "#ffc43d", 0.012, 5), noise(0, 50, W, 22, "#ff7a1a", 0.02, 9)], outline=None, wrap=True)
sprite("bg_menu", W, H, [grad(0, 0, W, H, "#24304f", "#5a3a5a"), circ(100, 18, 9, "#f7e6b0"), circ(104, 15, 8, "#2f3251"),
                         noise(0, 0, W, 40, "#ffffff", 0.015, 2), ridge(W, 50, [6, 2], [2, 5], [0.5, 1.4], "#1a2238", H),
                         ridge(W, 62, [3, 1], [3, 9], [1.0, 0.3], "#121828", H)], outline=None, wrap=True)
sprite("ground_earth", 16, 16, [rect(0, 0, 16, 16, "#8a5a32"), noise(0, 4, 16, 12, "#6e4526", 0.15, 4), noise(0, 6, 16, 10, "#a87446", 0.06, 8),
                                rect(0, 0, 16, 4, "#5ca84a"), rect(0, 0, 16, 1.5, "#86d06a"), rect(2, 4, 2, 1, "#5ca84a"), rect(9, 4, 3, 1.5, "#5ca84a"),
                                ell(11, 11, 2, 1.4, "#9c9a90"), ell(4, 13, 1.5, 1, "#9c9a90")], outline=None, wrap=True)
sprite("ground_fire", 16, 16, [rect(0, 0, 16, 16, "#3a2624"), noise(0, 3, 16, 13, "#2a1a1a", 0.2, 6), rect(0, 0, 16, 3, "#5b3a34"),
                               rect(0, 0, 16, 1, "#7d5048"), line(2, 7, 6, 9, 1, "#ff7a1a"), line(6, 9, 7, 13, 1, "#ff7a1a"),
                               line(11, 5, 14, 8, 1, "#ffc43d"), circ(12, 12, 1, "#ff7a1a")], outline=None, wrap=True)
# Under the ground's top: what a tall screen shows below the floor.
sprite("ground_earth_deep", 16, 16, [rect(0, 0, 16, 16, "#6e4526"), noise(0, 0, 16, 16, "#5a371e", 0.18, 14), noise(0, 0, 16, 16, "#8a5a32", 0.08, 18),
                                     ell(5, 6, 1.8, 1.2, "#8c8a80"), ell(12, 12, 1.4, 1, "#8c8a80")], outline=None, wrap=True)
sprite("ground_fire_deep", 16, 16, [rect(0, 0, 16, 16, "#2a1a1a"), noise(0, 0, 16, 16, "#1c1010", 0.2, 16), line(3, 2, 5, 6, 1, "#c2451c"),
                                    line(10, 9, 13, 12, 1, "#c2451c"), circ(7, 12, 0.8, "#ff7a1a")], outline=None, wrap=True)
sprite("platform_earth", 32, 8, [rect(0, 0, 32, 8, "#8a5a32"), rect(0, 0, 32, 3, "#5ca84a"), rect(0, 0, 32, 1, "#86d06a"), noise(0, 3, 32, 5, "#6e4526", 0.2, 2)], wrap=True)
sprite("platform_fire", 32, 8, [rect(0, 0, 32, 8, "#3a2624"), rect(0, 0, 32, 2, "#7d5048"), line(4, 4, 9, 6, 1, "#ff7a1a"), line(20, 3, 26, 5, 1, "#ff7a1a")], wrap=True)
sprite("lava", 16, 8, [rect(0, 0, 16, 8, "#d8321e"), rect(0, 0, 16, 2, "#ff7a1a"), ell(4, 4, 2, 1, "#ffc43d"), ell(12, 5, 2.5, 1, "#ffc43d")], outline=None, wrap=True)
sprite("bush", 16, 10, [ell(8, 6, 7.5, 4, "#3f7a3c"), ell(5, 5, 3, 2.5, "#4e8a4c"), ell(11, 5, 3, 2.5, "#5c9c54")])
sprite("cloud", 32, 12, [ell(10, 7, 8, 4.5, "#ffffffe0"), ell(20, 6, 9, 5.5, "#ffffffe0"), ell(26, 8, 5, 3.5, "#ffffffe0")], outline=None)

# ---------------------------------------------------------------- stars
def star5(cx, cy, ro, ri, c):
    pts = [(round(cx + (ro if i % 2 == 0 else ri) * math.cos(-math.pi / 2 + math.pi * i / 5), 2),
            round(cy + (ro if i % 2 == 0 else ri) * math.sin(-math.pi / 2 + math.pi * i / 5), 2)) for i in range(10)]
    return poly(pts, c)
sprite("star_on", 16, 16, [star5(8, 8.5, 7.5, 3.2, "#f5c542"), star5(8, 8.5, 4.5, 2, "#ffe27a"), rect(6, 5, 2, 2, "#fff6c0")], outline="#6a4410")
# A star not earned yet on a level's tile: a star pressed into the orange tile.
sprite("star_slot", 16, 16, [star5(8, 8.5, 7.5, 3.2, "#a8501a"), star5(8, 8.5, 4.5, 2, "#c4641f")], outline="#6a3010")
sprite("star_off", 16, 16, [star5(8, 8.5, 7.5, 3.2, "#4a4a5c"), star5(8, 8.5, 4.5, 2, "#5a5a70")], outline="#1b1622")
# A beaten boss's crown (the boss stages keep no stars): three points with jewels on a band.
sprite("crown", 16, 12, [poly([(1, 3), (4.5, 7), (8, 1), (11.5, 7), (15, 3), (14, 10), (2, 10)], "#f5c542"),
                         rect(2, 8.5, 12, 2.5, "#c98b1e"), rect(3, 5, 1.5, 2, "#fff6c0"),
                         circ(8, 9.6, 1, "#d8413a"), circ(4.5, 9.6, 0.8, "#3a8ad8"), circ(11.5, 9.6, 0.8, "#3a8ad8")],
       outline="#6a4410")

# ---------------------------------------------------------------- panels, buttons, bars (nine-slice: borders stay crisp)
sprite("panel", 24, 24, [rect(0, 0, 24, 24, "#c98b1e"), rect(1, 1, 22, 22, "#3a3152"), rect(2, 2, 20, 20, "#4a3f68"),
                         rect(2, 2, 20, 2, "#5a4f7c")], outline=INK, slice=5)
# Behind the HUD's counters: dark enough under white text on the brightest sky (7:1 over white).
sprite("hud_plate", 12, 12, [rect(1, 0, 10, 12, "#1b1622c8"), rect(0, 1, 12, 10, "#1b1622c8"), rect(1, 1, 10, 1, "#3a3152c8")], outline=None, slice=3)
sprite("panel_dark", 24, 24, [rect(0, 0, 24, 24, "#1b1622d0"), rect(1, 1, 22, 22, "#2a2440d0")], outline=None, slice=4)
sprite("panel_wood", 24, 24, [rect(0, 0, 24, 24, "#5a3a22"), rect(2, 2, 20, 20, "#a0683a"), rect(2, 8, 20, 1, "#8a5a32"),
                              rect(2, 15, 20, 1, "#8a5a32"), rect(2, 2, 20, 1, "#c08850")], outline=INK, slice=5)
def button(top, mid, low):
    return [rect(0, 0, 24, 16, low), rect(0, 0, 24, 13, mid), rect(1, 1, 22, 3, top)]
sprite("button", 24, 16, button("#ffc870", "#f08a2a", "#a8501a"), outline=INK, slice=5)
sprite("button_green", 24, 16, button("#a8f070", "#4cb848", "#2a7a2a"), outline=INK, slice=5)
sprite("button_blue", 24, 16, button("#90d0ff", "#3a8ad8", "#1f4f8a"), outline=INK, slice=5)
sprite("button_grey", 24, 16, button("#c0c0cc", "#80808e", "#50505c"), outline=INK, slice=5)
sprite("button_round", 20, 20, [circ(10, 10.8, 9.4, "#a8501a"), circ(10, 9.6, 9.2, "#f08a2a"), ell(10, 5, 6, 2.5, "#ffc870")], outline=INK)
sprite("button_touch", 20, 20, [circ(10, 10, 9.5, "#ffffff50"), ring(10, 10, 9.5, 1.2, "#ffffffa0")], outline=None)
sprite("level_button", 20, 20, [rect(0, 2, 20, 18, "#a8501a"), rect(0, 0, 20, 17, "#f08a2a"), rect(1, 1, 18, 3, "#ffc870")], outline=INK, slice=5)
# A locked level's button: the level button in grey (the lock icon is drawn over it).
sprite("level_locked", 20, 20, [rect(0, 2, 20, 18, "#50505c"), rect(0, 0, 20, 17, "#80808e"), rect(1, 1, 18, 3, "#c0c0cc")], outline=INK, slice=5)
sprite("bar_bg", 32, 8, [rect(0, 0, 32, 8, "#1b1622"), rect(1, 1, 30, 6, "#3a3152")], outline=None, slice=2)
sprite("bar_fill", 32, 8, [rect(0, 0, 32, 8, "#4cb848"), rect(0, 0, 32, 2, "#a8f070"), rect(0, 6, 32, 2, "#2a7a2a")], outline=None, slice=2)
sprite("bar_fill_red", 32, 8, [rect(0, 0, 32, 8, "#d8413a"), rect(0, 0, 32, 2, "#ff8a7a"), rect(0, 6, 32, 2, "#8a1f1a")], outline=None, slice=2)
sprite("bar_fill_gold", 32, 8, [rect(0, 0, 32, 8, "#f5c542"), rect(0, 0, 32, 2, "#fff0a0"), rect(0, 6, 32, 2, "#c98b1e")], outline=None, slice=2)
sprite("slider_track", 32, 6, [rect(0, 0, 32, 6, "#1b1622"), rect(1, 1, 30, 4, "#2a2440")], outline=None, slice=2)
sprite("slider_fill", 32, 6, [rect(0, 0, 32, 6, "#f08a2a"), rect(0, 0, 32, 2, "#ffc870")], outline=None, slice=2)
sprite("slider_knob", 12, 12, [circ(6, 6, 5.5, "#f5f0e0"), circ(6, 6.6, 3.5, "#d8d0c0")], outline=INK)
sprite("distance_marker", 10, 10, [circ(5, 5, 4.5, "#2b3350"), rect(2, 3, 6, 2, "#d8413a")], outline=INK)
sprite("world_earth", 48, 32, [grad(0, 0, 48, 32, "#7ec8e8", "#dff3f0"), ridge(48, 18, [3], [2], [0.3], "#6fa06a", 32),
                               ridge(48, 24, [2], [3], [1.3], "#4e8a4c", 32), circ(36, 7, 3, "#fff7d6")], outline=INK)
sprite("world_fire", 48, 32, [grad(0, 0, 48, 32, "#2a0e18", "#c2451c"), poly([(14, 26), (24, 8), (34, 26)], "#3a1214"),
                              poly([(22, 8), (24, 4), (26, 8)], "#ff7a1a"), ridge(48, 26, [2], [3], [1.3], "#1c080c", 32)], outline=INK)
# The game's emblem, an ember flame over a stone: the splash screen's logo, drawn from the same
# shapes as the home-screen icons and the browser page's title art (tools/make_web_icon.py), so
# that the page and the game open on one picture.
def emblem(size=48, span=1.2):
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import make_web_icon as icon

    def px(x, y):  # the icon's -1..1 square (y down) to this canvas
        return (round((x / span + 0.5) * size, 2), round((y / span + 0.5) * size, 2))

    def hexc(c):
        return "#%02x%02x%02x" % c

    def flame(dy, scale, colour):
        # The teardrop of icon.inside_flame(x, y + dy, scale): its outline, sampled.
        cx, cy, r = 0.0, 0.12 * scale - dy, 0.34 * scale
        top = cy - 0.62 * scale
        right = [(cx + r * math.sin(t * math.pi / 2) ** 1.4, top + t * (cy - top))
                 for t in (i / 12 for i in range(13))]
        low = [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in (math.pi * i / 12 for i in range(1, 12))]
        left = [(2 * cx - x, y) for x, y in reversed(right)]
        return poly([px(x, y) for x, y in right + low + left], colour)

    slab = [(-0.52, 0.30), (0.52, 0.30), (0.52, 0.46), (0.37, 0.56), (-0.37, 0.56), (-0.52, 0.46)]
    x0, y0 = px(-0.46, 0.30)
    x1, y1 = px(0.46, 0.48)
    return [flame(0.02, 1.0, hexc(icon.FLAME_OUT)), flame(-0.08, 0.55, hexc(icon.FLAME_IN)),
            poly([px(x, y) for x, y in slab], hexc(icon.STONE_EDGE)),
            rect(x0, y0, round(x1 - x0, 2), round(y1 - y0, 2), hexc(icon.STONE))]
sprite("logo_ember", 48, 48, emblem())
sprite("logo_shuriken", 32, 32, star_blade(16, 16, 15, 5, 4, "#c9d3dc", "#d8413a", 2.2, rot=0.3))

# ---------------------------------------------------------------- icons (white-ish on buttons, 16x16)
IC, ICS = "#fff8e8", "#1b1622"
def icon(name, shapes): sprite("icon_" + name, 16, 16, shapes, outline=ICS)
icon("pause", [rect(4, 3, 3, 10, IC), rect(9, 3, 3, 10, IC)])
icon("play", [poly([(5, 2.5), (13, 8), (5, 13.5)], IC)])
icon("retry", [ring(8, 8.5, 5, 2, IC), rect(8, 2, 5, 4, "#00000000"), poly([(7, 0.5), (12, 3.5), (7, 6.5)], IC)])
icon("next", [poly([(2, 3), (8, 8), (2, 13)], IC), poly([(8, 3), (14, 8), (8, 13)], IC)])
icon("home", [poly([(8, 1.5), (15, 8), (1, 8)], IC), rect(3, 7.5, 10, 7, IC), rect(7, 10, 2.5, 4.5, "#f08a2a")])
icon("left", [poly([(2, 8), (9, 2), (9, 6), (14, 6), (14, 10), (9, 10), (9, 14)], IC)])
icon("right", [poly([(14, 8), (7, 2), (7, 6), (2, 6), (2, 10), (7, 10), (7, 14)], IC)])
icon("up", [poly([(8, 2), (14, 9), (10, 9), (10, 14), (6, 14), (6, 9), (2, 9)], IC)])
icon("jump", [poly([(8, 1), (14, 7), (10, 7), (10, 11), (6, 11), (6, 7), (2, 7)], IC), rect(3, 13, 10, 2, IC)])
icon("fire", star_blade(8, 8, 7, 2.4, 4, IC, "#c9d3dc", 1.0, rot=0.4))
icon("back", [poly([(1.5, 8), (7, 2.5), (7, 6), (14, 6), (14, 10), (7, 10), (7, 13.5)], IC)])
icon("close", [line(3, 3, 13, 13, 2.6, IC), line(13, 3, 3, 13, 2.6, IC)])
icon("shop", [rect(3, 6, 10, 8, IC), ring(8, 6, 3, 1.3, IC), rect(3, 6, 10, 1, "#f08a2a")])
icon("settings", [ring(8, 8, 4, 2.5, IC)] + [line(8 + 4 * math.cos(a), 8 + 4 * math.sin(a), 8 + 6.5 * math.cos(a), 8 + 6.5 * math.sin(a), 2.4, IC)
                                             for a in [k * math.pi / 4 for k in range(8)]])
icon("music", [rect(5, 3, 1.5, 9, IC), rect(11, 2, 1.5, 9, IC), poly([(5, 3), (12.5, 1), (12.5, 3.5), (5, 5.5)], IC), ell(4, 12, 2.4, 1.8, IC), ell(10, 11, 2.4, 1.8, IC)])
# A speaker and two sound waves: the waves first, their left halves cut away, the speaker over them.
icon("sound", [ring(5.5, 8, 4.6, 1.1, IC), ring(5.5, 8, 7.6, 1.1, IC), rect(0, 0, 9, 16, "#00000000"),
               rect(0.5, 5.5, 2.5, 5, IC), poly([(2.5, 5.5), (7, 2), (7, 14), (2.5, 10.5)], IC)])
icon("lock", [rect(3, 7, 10, 8, IC), ring(8, 6.5, 3.2, 1.4, IC), rect(7, 9.5, 2, 3, "#80808e")])
icon("coin", [circ(8, 8, 6.5, GOLD_LO), circ(8, 8, 5.2, GOLD), rect(7, 5, 2, 6, GOLD_LO), rect(5.5, 4.5, 1.5, 2, GOLD_HI)])
icon("heart", [circ(5, 6, 3.4, "#e0453a"), circ(11, 6, 3.4, "#e0453a"), poly([(1.7, 7), (8, 14), (14.3, 7)], "#e0453a"), rect(3.5, 4, 2, 2, "#ff9a8a")])
icon("video", [rect(1.5, 4, 9, 8, IC), poly([(10, 8), (14.5, 4.5), (14.5, 11.5)], IC), poly([(4.5, 6), (8, 8), (4.5, 10)], "#d8413a")])
icon("chest", [rect(2, 7, 12, 7, "#a0683a"), rect(2, 3, 12, 4, "#c08850"), rect(7, 6, 2, 3, GOLD)])
icon("star", [star5(8, 8.5, 7.5, 3.2, "#f5c542")])
icon("exit", [rect(2, 2, 7, 12, IC), rect(4, 4, 3, 8, "#3a3152"), poly([(8, 5), (14, 8), (8, 11)], IC)])
icon("kunai", [poly([(1, 8), (6, 6), (10, 8), (6, 10)], IC), rect(10, 7, 3, 2, "#8a5a32"), ring(14, 8, 1.4, 0.8, IC)])
icon("shuriken", star_blade(8, 8, 7, 2.4, 4, IC, "#c9d3dc", 1.0))
icon("fuma", star_blade(8, 8, 7.5, 3, 4, IC, "#d8413a", 1.4, rot=0.78))
icon("katana", [line(2, 14, 11, 5, 1.8, IC), line(11, 5, 14, 2, 1.4, IC), line(3, 11, 5, 13, 1.5, GOLD)])
icon("check", [line(2.5, 8.5, 6.5, 12.5, 2.6, "#7ee06a"), line(6.5, 12.5, 13.5, 3.5, 2.6, "#7ee06a")])
# The "turn your phone" screen: an upright phone, the arrow of a quarter turn, the phone lying down.
sprite("icon_rotate", 24, 24, [ring(9, 15, 10, 1.6, GOLD), rect(0, 0, 10, 24, "#00000000"), rect(10, 12, 14, 12, "#00000000"),
                               poly([(16.5, 11), (21.5, 11), (19, 14.5)], GOLD),
                               rect(10, 16, 13, 7, "#8a8498"), rect(11.5, 17, 10, 5, "#3a3152"),
                               rect(1, 1, 8, 15, IC), rect(2, 3, 6, 10, "#3a3152"), rect(4, 14, 2, 1, "#3a3152")], outline=ICS)

# ---------------------------------------------------------------- level looks
# The art of tools/level_looks.py: the skies drawn from its rows, the far ranges, middle
# grounds, landmarks, props and weather of each third of a world. The land is drawn in its own
# colours at full daylight; a level's row tints it with the light of its hour.
import random
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import level_looks as looks  # noqa: E402


def wave_ridge(w, h, base, amps, periods, phases, color, step=2, jag=0.0, seed=0):
    """A filled ridge across a w x h canvas that repeats seamlessly: sines of whole periods,
    plus an optional jagged edge (in pixels)."""
    rng = random.Random(seed)
    pts = [(0, h)]
    for x in range(0, w + 1, step):
        y = base + sum(a * math.sin(2 * math.pi * p * x / w + ph) for a, p, ph in zip(amps, periods, phases))
        if jag and 0 < x < w:
            y += rng.uniform(-jag, jag)
        pts.append((x, round(y, 2)))
    pts.append((w, h))
    return poly(pts, color)


def ridge_top(w, base, amps, periods, phases, x):
    return base + sum(a * math.sin(2 * math.pi * p * x / w + ph) for a, p, ph in zip(amps, periods, phases))


def look_skies():
    """One sky a level: its hour's three colours, top to horizon, in bands."""
    for world, rows in looks.LOOKS.items():
        for lk in rows:
            top, mid, low = looks.HOURS[lk["hour"]]["sky"]
            sprite(looks.sky_sprite(world, lk["n"]), 2, 40, [grad(0, 0, 2, 20, top, mid), grad(0, 20, 2, 20, mid, low)],
                   outline=None)
    W2 = 320
    rng = random.Random(7)
    stars = []
    for _ in range(90):
        x, y = rng.randrange(W2), rng.randrange(70)
        stars.append(rect(x, y, 1, 1, "#ffffff" if rng.random() < 0.7 else "#c8d8ff"))
    for _ in range(10):
        x, y = rng.randrange(2, W2 - 2), rng.randrange(2, 68)
        stars += [rect(x - 1, y, 3, 1, "#ffffffc0"), rect(x, y - 1, 1, 3, "#ffffffc0")]
    sprite("stars", W2, 72, stars, outline=None, wrap=True, overlay=True)
    sprite("sky_sun", 24, 24, [circ(12, 12, 11.5, "#ffffff30"), circ(12, 12, 9.5, "#ffffff50"), circ(12, 12, 7, "#ffffff")], outline=None)
    sprite("sky_moon", 16, 16, [circ(8, 8, 7.5, "#ffffff30"), circ(8, 8, 6, "#ffffff"), circ(11, 6, 5.2, "#00000000")], outline=None)
    sprite("sky_moon_full", 16, 16, [circ(8, 8, 7.5, "#ffffff30"), circ(8, 8, 6, "#ffffff"), circ(6, 6, 1.3, "#e4e0d8"),
                                     circ(10, 9, 1.6, "#e4e0d8"), circ(7, 11, 0.9, "#e4e0d8")], outline=None)
    sprite("sky_blood_moon", 16, 16, [circ(8, 8, 7.5, "#ffffff30"), circ(8, 8, 6, "#ffffff"), circ(6, 6, 1.4, "#d8c8c8"),
                                      circ(10, 9.5, 1.8, "#d8c8c8")], outline=None)
    sprite("sky_eclipse", 24, 24, [circ(12, 12, 11.5, "#ffffff40"), ring(12, 12, 8, 2.2, "#ffffff"), circ(12, 12, 7, "#1a0a10")], outline=None)
    sprite("haze_band", 2, 32, [grad(0, 0, 2, 12, "#ffffff00", "#ffffffff"), grad(0, 12, 2, 20, "#ffffffff", "#ffffff60")], outline=None)
    sprite("cloud_long", 48, 12, [ell(24, 8, 22, 3.5, "#ffffffd8"), ell(16, 6, 9, 3.5, "#ffffffe0"), ell(32, 5.5, 10, 4, "#ffffffe0")], outline=None)
    sprite("cloud_puff", 32, 16, [ell(16, 11, 14, 4.5, "#ffffffe0"), circ(11, 8, 5.5, "#ffffffe0"), circ(19, 6.5, 6, "#ffffffe8"),
                                  circ(25, 9, 4, "#ffffffe0")], outline=None)


def look_far_ranges():
    W, H = 256, 64
    # Earth: rolling hills with hedges and tree clumps; wooded ridges; snow peaks.
    sh = [wave_ridge(W, H, 24, [5, 3], [2, 5], [0.4, 1.2], "#a9c3d2"),
          wave_ridge(W, H, 36, [4, 2.5], [3, 7], [1.7, 0.3], "#8db79a")]
    for k in range(14):
        x = 8 + k * 18.3
        y = ridge_top(W, 36, [4, 2.5], [3, 7], [1.7, 0.3], x)
        sh += [circ(x, y, 2.6, "#74a383"), circ(x + 3, y + 0.5, 2.0, "#74a383")]
    sh += [wave_ridge(W, H, 48, [3, 1.5], [4, 9], [0.9, 2.5], "#79aa78"), noise(0, 44, W, 20, "#6a9a6a", 0.05, 3)]
    sprite("far_hills", W, H, sh, outline=None, wrap=True)
    sh = [wave_ridge(W, H, 16, [8, 4], [2, 5], [2.1, 0.6], "#8ea4be", jag=1.0, seed=2)]
    for k in range(64):
        x = k * 4
        y = ridge_top(W, 30, [6, 3], [3, 7], [0.4, 1.9], x)
        sh.append(poly([(x - 3, y + 4), (x, y - 4 - (k * 7) % 3), (x + 3, y + 4)], "#557a78"))
    sh += [wave_ridge(W, H, 30, [6, 3], [3, 7], [0.4, 1.9], "#557a78"),
           wave_ridge(W, H, 46, [3, 2], [4, 9], [1.5, 2.9], "#4a6e64")]
    sprite("far_ridges", W, H, sh, outline=None, wrap=True)
    sh = []
    peaks = [(20, 6), (62, 12), (100, 3), (150, 9), (196, 4), (236, 11)]
    for px, py in peaks:
        for dx in (-W, 0, W):
            x = px + dx
            sh.append(poly([(x - 34, 52), (x - 6, py + 8), (x, py), (x + 7, py + 6), (x + 36, 52)], "#8a94aa"))
            sh.append(poly([(x - 8, py + 9), (x, py), (x + 8, py + 7), (x + 4, py + 12), (x, py + 9), (x - 4, py + 13)], "#f2f4f8"))
            sh.append(poly([(x, py), (x + 7, py + 6), (x + 36, 52), (x + 12, 52)], "#747e96"))
    sh += [wave_ridge(W, H, 44, [4, 2], [3, 8], [0.6, 1.8], "#646e84", jag=1.2, seed=5)]
    sprite("far_peaks", W, H, sh, outline=None, wrap=True)
    # Fire: volcano cones with glowing craters; obsidian spires; the caldera's wall.
    sh = [wave_ridge(W, H, 34, [4, 2], [2, 6], [0.7, 2.0], "#4a2a2c")]
    for cx, top, half in [(40, 8, 30), (128, 14, 26), (210, 4, 34)]:
        for dx in (-W, 0, W):
            x = cx + dx
            sh += [poly([(x - half, 52), (x - 5, top), (x + 5, top), (x + half, 52)], "#3a2024"),
                   poly([(x + 5, top), (x + half, 52), (x + half * 0.4, 52)], "#2c181c"),
                   rect(x - 4, top, 8, 1.5, "#ff8a2a"), line(x - 1, top + 1, x - 4, top + 10, 1, "#d8501c"),
                   line(x + 2, top + 1, x + 5, top + 14, 1, "#c2451c")]
    sh += [wave_ridge(W, H, 48, [3, 1.5], [3, 8], [2.2, 0.4], "#2e181a"), noise(0, 46, W, 18, "#ff7a1a", 0.01, 9)]
    sprite("far_volcanoes", W, H, sh, outline=None, wrap=True)
    sh = [wave_ridge(W, H, 40, [3, 2], [2, 5], [0.2, 1.4], "#2e2238")]
    rng = random.Random(11)
    for k in range(16):
        x = 8 + k * 16 + rng.uniform(-4, 4)
        top = rng.uniform(4, 26)
        wd = rng.uniform(3, 6)
        for dx in (-W, 0, W):
            sh += [poly([(x + dx - wd, 50), (x + dx - 1, top), (x + dx + 1, top), (x + dx + wd, 50)], "#241a30"),
                   line(x + dx, top + 2, x + dx + wd * 0.5, 48, 1, "#6a4a90")]
    sh += [wave_ridge(W, H, 50, [2, 1], [4, 9], [1.0, 0.3], "#1c1424")]
    sprite("far_spires", W, H, sh, outline=None, wrap=True)
    sh = [wave_ridge(W, H, 14, [5, 3], [2, 5], [0.9, 2.2], "#4a1a14", jag=1.5, seed=3),
          wave_ridge(W, H, 30, [4, 2], [3, 7], [0.2, 1.1], "#3a120e", jag=1.0, seed=4)]
    rng = random.Random(13)
    for k in range(12):
        x = rng.uniform(0, W)
        y = ridge_top(W, 30, [4, 2], [3, 7], [0.2, 1.1], x) + 3
        sh += [line(x, y, x + rng.uniform(-4, 4), y + 10, 1, "#ff7a1a"), line(x, y + 10, x + rng.uniform(-3, 3), y + 18, 1, "#d8501c")]
    sh += [rect(0, 52, W, 12, "#2a0c0a"), rect(0, 52, W, 2, "#ff8a2a"), noise(0, 54, W, 10, "#ff5a1a", 0.03, 17)]
    sprite("far_caldera", W, H, sh, outline=None, wrap=True)


def look_middle_grounds():
    W, H = 256, 40
    # Earth: fields and hedgerows; a dense wood; rocky slopes with pines.
    sh = [wave_ridge(W, H, 14, [3, 1.5], [2, 5], [0.9, 0.2], "#8cc070")]
    for k in range(6):
        y = 16 + k * 4
        sh.append(wave_ridge(W, H, y, [2, 1], [2, 5], [0.9 + k * 0.1, 0.2], ["#7ab862", "#96c878"][k % 2]))
    for k in range(10):
        x = 10 + k * 25
        y = ridge_top(W, 14, [3, 1.5], [2, 5], [0.9, 0.2], x)
        sh += [ell(x, y, 5, 2.5, "#4f8a48"), ell(x + 4, y - 1, 3, 2, "#5e9c54")]
    sh += [noise(0, 18, W, 22, "#6aa858", 0.06, 31)]
    sprite("mid_fields", W, H, sh, outline=None, wrap=True)
    sh = [wave_ridge(W, H, 16, [3, 2], [2, 5], [0.3, 1.7], "#2f5a3e")]
    rng = random.Random(21)
    for k in range(44):
        x = k * 5.82 + rng.uniform(-1, 1)
        y = ridge_top(W, 16, [3, 2], [2, 5], [0.3, 1.7], x)
        t = rng.uniform(7, 12)
        for dx in ((-W, 0) if x > W - 8 else (0, W) if x < 8 else (0,)):
            sh += [poly([(x + dx - 4, y + 3), (x + dx, y - t), (x + dx + 4, y + 3)], "#244a34"),
                   line(x + dx, y - t + 2, x + dx + 2, y + 1, 1, "#3a6a48")]
    sh += [rect(0, 20, W, 20, "#23422f"), noise(0, 20, W, 20, "#2f5a3e", 0.08, 23)]
    sprite("mid_forest", W, H, sh, outline=None, wrap=True)
    sh = [wave_ridge(W, H, 12, [4, 2], [2, 6], [1.2, 0.4], "#8a8078", jag=1.5, seed=8),
          wave_ridge(W, H, 22, [3, 1.5], [3, 7], [0.4, 2.0], "#716860", jag=1.0, seed=9)]
    rng = random.Random(25)
    for k in range(14):
        x = rng.uniform(4, W - 4)
        y = ridge_top(W, 22, [3, 1.5], [3, 7], [0.4, 2.0], x)
        sh += [ell(x, y + 3, rng.uniform(3, 6), rng.uniform(2, 3), "#9a9088"), ell(x - 1, y + 2, 2, 1, "#b0a89e")]
    for k in range(9):
        x = 14 + k * 27
        y = ridge_top(W, 12, [4, 2], [2, 6], [1.2, 0.4], x)
        sh += [poly([(x - 4, y + 2), (x, y - 10), (x + 4, y + 2)], "#3a5a48"), poly([(x - 2, y - 5), (x, y - 10), (x + 2, y - 5)], "#e8eef4")]
    sh += [noise(0, 20, W, 20, "#5e5650", 0.08, 27)]
    sprite("mid_rocks", W, H, sh, outline=None, wrap=True)
    # Fire: ash dunes with embers; obsidian shards; a crust with lava rivers.
    sh = [wave_ridge(W, H, 14, [3, 2], [2, 5], [0.5, 2.2], "#4a3634"),
          wave_ridge(W, H, 24, [2, 1], [3, 8], [1.5, 0.6], "#3a2a2a"), noise(0, 10, W, 30, "#ff8a2a", 0.015, 33),
          noise(0, 10, W, 30, "#5a4644", 0.08, 35)]
    sprite("mid_ash", W, H, sh, outline=None, wrap=True)
    sh = [wave_ridge(W, H, 22, [2, 1], [2, 5], [0.8, 0.1], "#1e1626")]
    rng = random.Random(41)
    for k in range(22):
        x = k * 11.6 + rng.uniform(-2, 2)
        top = rng.uniform(2, 16)
        wd = rng.uniform(3, 6)
        lean = rng.uniform(-3, 3)
        for dx in ((-W, 0) if x > W - 8 else (0, W) if x < 8 else (0,)):
            sh += [poly([(x + dx - wd, 30), (x + dx + lean, top), (x + dx + wd, 30)], "#2a1e36"),
                   line(x + dx + lean, top + 1, x + dx + wd * 0.6, 29, 1, "#7a58a8")]
    sh += [rect(0, 28, W, 12, "#18121e"), noise(0, 28, W, 12, "#3a2a50", 0.06, 43)]
    sprite("mid_obsidian", W, H, sh, outline=None, wrap=True)
    sh = [wave_ridge(W, H, 12, [3, 2], [2, 6], [1.9, 0.7], "#3a1410", jag=1.2, seed=12),
          wave_ridge(W, H, 26, [2, 1], [3, 7], [0.6, 1.6], "#2a0e0a")]
    pts_top = [(x, round(ridge_top(W, 31, [1.5, 1], [3, 7], [0.4, 1.2], x), 2)) for x in range(0, W + 1, 2)]
    pts_low = [(x, round(ridge_top(W, 33.5, [1.5, 1], [3, 7], [0.4, 1.2], x), 2)) for x in range(W, -1, -2)]
    sh += [poly(pts_top + pts_low, "#ff8a20"), noise(0, 28, W, 8, "#ffd060", 0.08, 45), noise(0, 14, W, 14, "#ff5a1a", 0.02, 47)]
    sprite("mid_magma", W, H, sh, outline=None, wrap=True)


def look_landmarks():
    """Distant buildings and wonders, one a level; drawn small (about 11 pixels a unit). The
    earth world's: a village, gates, towers, a castle, falls, a bridge, temples, the fortress."""
    roof, wood, plaster, stone = "#4a3a4a", "#7a4a32", "#e8e0cc", "#8a8478"
    sh = []
    for i, x in enumerate([4, 18, 32, 44]):
        w = 10 if i % 2 == 0 else 8
        sh += [rect(x, 12, w, 8, plaster), rect(x + w // 2 - 1, 15, 2, 5, wood), rect(x + 1, 13, 2, 2, "#6a5030"),
               poly([(x - 2, 12.5), (x + w / 2, 6 + i % 2), (x + w + 2, 12.5)], "#9a8050")]
    sh += [rect(0, 20, 56, 2, "#6a8a50"), rect(25, 2, 1, 4, "#b0b0b0")]
    sprite("lm_village", 56, 22, sh, outline="#3a3038")
    sprite("lm_torii", 28, 26, [rect(5, 6, 3, 20, "#d03a28"), rect(20, 6, 3, 20, "#d03a28"), rect(1, 3, 26, 3, "#d03a28"),
                                rect(0, 2, 28, 2, "#2a2020"), rect(3, 9, 22, 2, "#d03a28"), rect(12, 6, 4, 3, "#d03a28")], outline="#3a1a18")
    sh = []
    for k in range(5):
        y = 6 + k * 8
        w = 8 + k * 1.6
        sh += [rect(11 - w / 2 + 1, y + 2, w - 2, 6, "#8a4a30"), poly([(11 - w / 2 - 3, y + 2.5), (11, y - 1), (11 + w / 2 + 3, y + 2.5)], roof),
               rect(9, y + 4, 4, 2, "#f0c070")]
    sh += [rect(10.5, 0, 1, 6, "#c0a040"), rect(4, 44, 14, 2, stone)]
    sprite("lm_pagoda", 22, 46, sh, outline="#2a2028")
    sprite("lm_watchtower", 18, 40, [line(4, 40, 7, 10, 1.5, wood), line(14, 40, 11, 10, 1.5, wood), line(5, 30, 13, 22, 1, wood),
                                     line(13, 30, 5, 22, 1, wood), rect(3, 6, 12, 6, "#8a5a38"), poly([(1, 7), (9, 1), (17, 7)], roof),
                                     rect(6, 8, 6, 2, "#f0c070")], outline="#2a2028")
    sh = [poly([(2, 42), (8, 26), (40, 26), (46, 42)], stone), noise(2, 26, 44, 16, "#6a6458", 0.15, 5),
          rect(10, 18, 28, 8, plaster), poly([(6, 19), (24, 12), (42, 19)], "#3a4a5a"), rect(14, 10, 20, 6, plaster),
          poly([(11, 11), (24, 4), (37, 11)], "#3a4a5a"), rect(18, 5, 12, 4, plaster), poly([(16, 5.5), (24, 0), (32, 5.5)], "#3a4a5a"),
          rect(14, 21, 3, 2, "#2a3038"), rect(22, 21, 3, 2, "#2a3038"), rect(30, 21, 3, 2, "#2a3038"), rect(21, 12, 2, 2, "#2a3038"),
          rect(25, 12, 2, 2, "#2a3038"), rect(20, 0, 1, 2, "#e0b040"), rect(27, 0, 1, 2, "#e0b040")]
    sprite("lm_castle", 48, 42, sh, outline="#2a2830")
    sh = [poly([(0, 48), (0, 6), (10, 0), (16, 4), (16, 48)], "#6a7078"), poly([(24, 48), (24, 4), (30, 0), (40, 6), (40, 48)], "#6a7078"),
          rect(16, 3, 8, 45, "#a8d8f0"), line(18, 4, 18, 46, 1, "#ffffff"), line(21, 6, 21, 47, 1, "#e8f8ff"),
          ell(20, 46, 9, 3, "#ffffff"), noise(0, 0, 40, 48, "#585e66", 0.08, 7), poly([(0, 8), (4, 2), (10, 0), (8, 6)], "#5a8a60"),
          poly([(30, 0), (40, 6), (36, 8)], "#5a8a60")]
    sprite("lm_waterfall", 40, 48, sh, outline=None)
    sh = [poly([(0, 22), (0, 10), (8, 12), (8, 22)], "#6a6058"), poly([(68, 22), (68, 12), (76, 10), (76, 22)], "#6a6058")]
    for x in range(8, 68, 6):
        sh.append(line(x, 12 + 3 * math.sin((x - 8) / 60 * math.pi), x + 6, 12 + 3 * math.sin((x - 2) / 60 * math.pi), 1.5, "#8a5a38"))
    sh += [line(8, 8, 38, 12, 0.8, "#5a3a28"), line(38, 12, 68, 8, 0.8, "#5a3a28")]
    for x in range(12, 68, 8):
        sh.append(line(x, 9 + 2.5 * math.sin((x - 8) / 60 * math.pi), x, 12.5 + 3 * math.sin((x - 8) / 60 * math.pi), 0.8, "#5a3a28"))
    sh += [rect(8, 20, 60, 2, "#88b8d8")]
    sprite("lm_bridge", 76, 22, sh, outline=None)
    sh = [rect(19, 26, 6, 24, "#6a4a30"), line(22, 48, 14, 52, 3, "#6a4a30"), line(22, 48, 31, 52, 3, "#6a4a30"),
          circ(22, 18, 14, "#3f7a48"), circ(11, 24, 9, "#4a8a50"), circ(33, 23, 10, "#4a8a50"), circ(18, 10, 8, "#5a9a58"),
          circ(28, 12, 7, "#5a9a58"), rect(21, 34, 2, 3, "#e0d8c0"), line(19, 33, 25, 33, 1, "#d83a28")]
    sprite("lm_great_tree", 44, 52, sh, outline="#1e3020")
    sh = [rect(2, 24, 42, 4, stone), rect(6, 14, 34, 10, "#9a4030"), rect(10, 16, 4, 8, "#f0c070"), rect(21, 16, 4, 8, "#2a2020"),
          rect(32, 16, 4, 8, "#f0c070"), poly([(0, 15), (8, 8), (38, 8), (46, 15)], "#3a3a48"), poly([(10, 8.5), (23, 2), (36, 8.5)], "#3a3a48"),
          rect(22, 0, 2, 3, "#e0b040")]
    sprite("lm_temple", 46, 28, sh, outline="#2a2028")
    sh = [poly([(0, 46), (14, 14), (20, 8), (26, 12), (40, 46)], "#7a8294"), poly([(14, 14), (20, 8), (26, 12), (23, 16), (20, 13), (16, 17)], "#f2f4f8"),
          poly([(20, 8), (26, 12), (40, 46), (28, 46)], "#646c80"), rect(17, 3, 6, 5, "#9a4030"), poly([(15, 4), (20, 0), (25, 4)], "#3a3a48"),
          rect(11, 20, 2, 4, "#d03a28"), line(19, 8, 12, 40, 0.8, "#a8a090")]
    sprite("lm_shrine_peak", 40, 46, sh, outline=None)
    sh = [poly([(0, 44), (4, 30), (52, 30), (56, 44)], "#5a5450"), noise(0, 30, 56, 14, "#48423e", 0.2, 9),
          rect(6, 14, 8, 16, "#6a625c"), rect(42, 14, 8, 16, "#6a625c"), rect(14, 20, 28, 10, "#5e5650"),
          rect(4, 11, 12, 3, "#6a625c"), rect(40, 11, 12, 3, "#6a625c"), rect(18, 8, 20, 12, "#6a625c"),
          poly([(22, 8), (28, 0), (34, 8)], "#6a625c"), rect(24, 23, 8, 7, "#1a1414"), circ(28, 23, 4, "#1a1414"),
          rect(9, 18, 2, 3, "#ffb040"), rect(45, 18, 2, 3, "#ffb040"), rect(26, 11, 4, 3, "#ffb040"),
          rect(7, 6, 1, 5, "#3a3030"), rect(8, 6, 4, 3, "#b83a28"), rect(48, 6, 1, 5, "#3a3030"), rect(49, 6, 4, 3, "#b83a28")]
    sprite("lm_fortress", 56, 44, sh, outline="#1a1618")


def look_fire_landmarks():
    """The fire world's: the volcano, ruins, spires, lava falls, the forge and the wizard's tower."""
    sh = [poly([(0, 50), (24, 12), (42, 12), (66, 50)], "#3a2226"), poly([(33, 12), (42, 12), (66, 50), (46, 50)], "#2a181c"),
          rect(24, 10, 18, 3, "#ff8a2a"), line(28, 13, 24, 30, 1.5, "#ff7a1a"), line(36, 13, 40, 34, 1.5, "#ff5a1a"),
          line(31, 13, 31, 22, 1, "#ffc040"), ell(33, 6, 10, 4, "#6a5a5ac0"), ell(28, 2, 8, 3, "#5a4a4aa0"),
          ell(40, 1, 7, 2.5, "#5a4a4a80"), circ(30, 4, 1.2, "#ff8a2a"), circ(38, 7, 1, "#ffc040")]
    sprite("lm_volcano", 66, 50, sh, outline=None)
    sh = [rect(2, 8, 7, 24, "#5a4a48"), rect(27, 14, 7, 18, "#5a4a48"), rect(0, 4, 14, 5, "#6a5856"), rect(0, 30, 38, 2, "#3a2e2e"),
          poly([(14, 4), (22, 8), (20, 10), (14, 8)], "#6a5856"), noise(0, 4, 38, 28, "#3e3232", 0.15, 3),
          rect(4, 14, 2, 3, "#ff7a1a"), poly([(25, 14), (31, 11), (36, 14)], "#6a5856")]
    sprite("lm_ruined_gate", 38, 32, sh, outline=None)
    sh = [poly([(6, 56), (8, 10), (10, 0), (12, 10), (14, 56)], "#2a1e36"), poly([(0, 56), (3, 30), (5, 56)], "#241a30"),
          poly([(14, 56), (17, 24), (20, 56)], "#241a30"), line(10, 4, 12, 54, 1, "#8a6ab8"), line(3, 34, 4, 54, 1, "#6a4a90"),
          rect(9, 20, 2, 2, "#c080ff")]
    sprite("lm_spire", 20, 56, sh, outline=None)
    sh = [poly([(0, 50), (3, 16), (8, 6), (14, 2), (20, 5), (27, 3), (33, 10), (36, 24), (36, 50)], "#3a2220"),
          noise(0, 2, 36, 48, "#2a1816", 0.15, 11), line(6, 16, 9, 44, 1, "#4a2e2a"), line(30, 14, 32, 46, 1, "#4a2e2a"),
          rect(14, 5, 5, 43, "#ff7a1a"), line(15, 5, 15, 48, 1, "#ffc040"), line(17, 9, 17, 48, 1, "#ffd860"),
          rect(25, 6, 3, 42, "#e05a1a"), line(26, 6, 26, 48, 1, "#ff9a30"), ell(19, 48, 14, 3, "#ffa030"), ell(19, 48, 8, 1.5, "#ffe080")]
    sprite("lm_lava_fall", 36, 50, sh, outline=None)
    sh = [ell(20, 20, 19, 14, "#5a4a48"), rect(8, 24, 24, 10, "#5a4a48"), ell(13, 18, 5, 5, "#1a1010"), ell(27, 18, 5, 5, "#1a1010"),
          circ(13, 18, 1.5, "#ff7a1a"), circ(27, 18, 1.5, "#ff7a1a"), poly([(18, 24), (20, 28), (22, 24)], "#1a1010"),
          rect(12, 30, 2, 4, "#1a1010"), rect(17, 30, 2, 4, "#1a1010"), rect(22, 30, 2, 4, "#1a1010"), rect(27, 30, 2, 4, "#1a1010"),
          noise(2, 6, 36, 28, "#48383a", 0.12, 13)]
    sprite("lm_skull_rock", 40, 34, sh, outline=None)
    sh = [rect(4, 16, 40, 18, "#4a3a38"), poly([(0, 17), (24, 6), (48, 17)], "#2e2224"), rect(8, 2, 5, 12, "#3a2e2e"),
          rect(34, 0, 5, 14, "#3a2e2e"), rect(10, 22, 6, 12, "#ff8a2a"), rect(32, 22, 6, 12, "#ff8a2a"), rect(21, 20, 6, 14, "#1a1010"),
          ell(10, 0, 4, 2, "#5a4a4aa0"), ell(36, -1, 4, 2, "#5a4a4aa0"), noise(4, 16, 40, 18, "#3a2c2a", 0.12, 15)]
    sprite("lm_forge", 48, 35, sh, outline=None)
    sh = [poly([(0, 24), (0, 8), (10, 10), (10, 24)], "#3a2a28"), poly([(66, 24), (66, 10), (76, 8), (76, 24)], "#3a2a28"),
          rect(0, 20, 76, 4, "#ff7a1a"), noise(0, 20, 76, 4, "#ffc040", 0.2, 21)]
    for x in range(10, 66, 5):
        y = 10 + 4 * math.sin((x - 10) / 56 * math.pi)
        sh += [rect(x, y, 4, 1.5, "#5a4a48")]
    sh += [line(10, 6, 38, 12, 0.8, "#8a8080"), line(38, 12, 66, 6, 0.8, "#8a8080")]
    sprite("lm_chain_bridge", 76, 24, sh, outline=None)
    sh = [poly([(6, 62), (8, 18), (18, 18), (20, 62)], "#2e2040"), poly([(13, 18), (18, 18), (20, 62), (15, 62)], "#241830"),
          poly([(4, 20), (13, 2), (22, 20)], "#3a2850"), rect(11, 26, 4, 5, "#ff9a40"), rect(11, 40, 4, 4, "#c080ff"),
          rect(2, 58, 22, 4, "#1e1628"), circ(13, 6, 2, "#ffb040"), ring(13, 6, 4, 0.8, "#ff7a1a"),
          rect(8, 50, 2, 3, "#ff9a40"), rect(16, 48, 2, 3, "#ff9a40")]
    sprite("lm_tower", 26, 62, sh, outline=None)


def look_props():
    """What stands on the ground behind the ninja, about 16 pixels a unit."""
    bark, leaf, leaf_hi, leaf_lo = "#6e4526", "#3f7a3c", "#6fb060", "#2f5e30"
    sprite("prop_tree", 32, 43, [rect(14, 26, 4, 17, bark), rect(12, 40, 8, 3, bark), circ(16, 16, 12, leaf), circ(9, 21, 7, "#4e8a4c"),
                                 circ(23, 19, 8, "#4e8a4c"), circ(13, 10, 6, leaf_hi), circ(21, 12, 3, leaf_hi)])
    sh = [rect(13, 38, 3, 10, bark)]
    for k, (y, w) in enumerate([(36, 13), (28, 11), (20, 9), (12, 6)]):
        sh += [poly([(14.5 - w, y + 2), (14.5, y - 10), (14.5 + w, y + 2)], leaf_lo if k % 2 else leaf),
               poly([(14.5, y - 10), (14.5 + w, y + 2), (14.5 + w * 0.4, y + 2)], "#2a4e2c")]
    sprite("prop_pine", 29, 48, sh)
    sh = list(sh)
    for y, w in [(36, 13), (28, 11), (20, 9), (12, 6)]:
        sh += [poly([(14.5 - w * 0.7, y - 1), (14.5, y - 10), (14.5 + w * 0.6, y - 2)], "#f2f6fa")]
    sprite("prop_snow_pine", 29, 48, sh)
    blossom, blossom_hi = "#f2a0c0", "#ffd0e0"
    sprite("prop_cherry", 35, 42, [line(17, 42, 17, 26, 3, "#5a3a30"), line(17, 30, 9, 20, 2, "#5a3a30"), line(17, 28, 26, 19, 2, "#5a3a30"),
                                   circ(17, 15, 11, blossom), circ(8, 19, 7, blossom), circ(27, 18, 7, blossom), circ(13, 10, 5, blossom_hi),
                                   circ(23, 11, 4, blossom_hi), circ(6, 34, 1, blossom), circ(28, 37, 1, blossom), circ(24, 40, 1, blossom_hi)])
    sprite("prop_maple", 32, 42, [line(16, 42, 16, 24, 3, "#5a3a30"), line(16, 28, 9, 21, 2, "#5a3a30"), circ(16, 15, 11, "#d8502a"),
                                  circ(8, 19, 7, "#c83a22"), circ(25, 18, 7, "#e87a30"), circ(13, 9, 5, "#f0a040"), circ(22, 10, 3, "#f0a040")])
    sh = []
    for k, x in enumerate([4, 9, 14]):
        top = [6, 0, 10][k]
        sh += [rect(x, top, 3, 54 - top, ["#6a9a3a", "#7aaa40", "#5a8a34"][k])]
        for y in range(top + 8, 54, 9):
            sh.append(rect(x - 0.5, y, 4, 1, "#4a7028"))
        sh += [poly([(x + 1.5, top + 6), (x + 8, top + 3), (x + 3, top + 9)], "#5a9a3a"), poly([(x + 1.5, top + 14), (x - 5, top + 11), (x, top + 17)], "#5a9a3a")]
    sprite("prop_bamboo", 20, 54, sh)
    sprite("prop_dead_tree", 29, 42, [line(14, 42, 14, 18, 3.5, "#5a4a40"), line(14, 26, 6, 14, 2, "#5a4a40"), line(6, 14, 3, 8, 1.5, "#5a4a40"),
                                      line(14, 22, 23, 12, 2, "#5a4a40"), line(23, 12, 26, 5, 1.2, "#5a4a40"), line(14, 18, 15, 4, 2, "#5a4a40"),
                                      line(19, 16, 21, 8, 1, "#5a4a40"), rect(8, 13, 4, 1, "#eef2f6"), rect(20, 11, 4, 1, "#eef2f6")])
    sprite("prop_rock", 19, 13, rock(9.5, 7.5, 7.5, "#8a8478", "#aaa498", "#6a6458", 4) + [rect(3, 11, 13, 2, "#6a6458")])
    sprite("prop_lantern", 11, 22, [rect(3, 18, 5, 4, "#8a8478"), rect(4.5, 12, 2, 6, "#8a8478"), rect(1, 10, 9, 2, "#8a8478"),
                                    rect(2, 5, 7, 5, "#7a7468"), rect(3.5, 6, 4, 3, "#ffd060"), poly([(0, 5.5), (5.5, 1), (11, 5.5)], "#6a6458"),
                                    rect(5, 0, 1, 2, "#6a6458")])
    sprite("prop_shrine", 22, 24, [rect(4, 20, 14, 4, "#8a8478"), rect(6, 10, 10, 10, "#9a6038"), rect(9, 13, 4, 7, "#3a2418"),
                                   poly([(2, 11), (11, 4), (20, 11)], "#b83a28"), rect(10, 14, 2, 2, "#f0c040"), rect(5, 9, 12, 2, "#6a2a20")])
    sprite("prop_banner", 13, 42, [rect(2, 0, 1.5, 42, "#5a4030"), rect(3.5, 3, 8, 26, "#f4ece0"), rect(3.5, 3, 8, 3, "#c8302a"),
                                   circ(7.5, 15, 2.5, "#c8302a"), rect(3.5, 26, 8, 3, "#c8302a"), rect(2, 2, 10, 1, "#5a4030")])
    sprite("prop_signpost", 15, 19, [rect(6.5, 5, 2, 14, "#6e4526"), poly([(1, 3), (12, 3), (14, 5.5), (12, 8), (1, 8)], "#a0683a"),
                                     rect(3, 5, 6, 1, "#5a3a22")])
    sprite("prop_grass", 16, 8, [line(2, 8, 1, 3, 1, "#4e8a3c"), line(4, 8, 5, 1, 1, "#5c9c48"), line(7, 8, 7, 2, 1, "#4e8a3c"),
                                 line(10, 8, 12, 3, 1, "#5c9c48"), line(13, 8, 14, 4, 1, "#4e8a3c"), circ(6, 3, 1, "#f0e070")])
    sprite("prop_torii", 35, 32, [rect(6, 7, 3.5, 25, "#d03a28"), rect(25.5, 7, 3.5, 25, "#d03a28"), rect(1, 4, 33, 3, "#d03a28"),
                                  rect(0, 2.5, 35, 2, "#2a2020"), rect(3, 11, 29, 2.5, "#d03a28"), rect(15.5, 7, 4, 4, "#d03a28")], outline="#3a1a18")
    # Fire.
    sprite("prop_charred", 29, 43, [line(14, 43, 14, 18, 4, "#2e2224"), line(14, 27, 5, 15, 2.2, "#2e2224"), line(5, 15, 2, 8, 1.5, "#2e2224"),
                                    line(14, 23, 24, 12, 2.2, "#2e2224"), line(24, 12, 27, 4, 1.2, "#2e2224"), line(14, 19, 15, 3, 2, "#2e2224"),
                                    line(13, 40, 14, 30, 1, "#ff7a1a"), line(15, 28, 14, 22, 1, "#ffb040"), rect(11, 41, 7, 2, "#3a2a2a")],
           outline="#120a0c")
    sprite("prop_basalt", 22, 29, [rect(1, 10, 6, 19, "#4a4048"), rect(7, 4, 7, 25, "#5a5058"), rect(14, 14, 6, 15, "#4a4048"),
                                   rect(7, 4, 7, 2, "#7a7078"), rect(1, 10, 6, 2, "#6a6068"), rect(14, 14, 6, 2, "#6a6068"),
                                   line(10, 8, 10, 28, 1, "#3a3038"), rect(4, 20, 1, 4, "#ff7a1a")], outline="#120a0c")
    sprite("prop_obsidian", 19, 21, [poly([(2, 21), (4, 8), (7, 21)], "#2a1e38"), poly([(6, 21), (9, 0), (13, 21)], "#3a2850"),
                                     poly([(12, 21), (15, 9), (18, 21)], "#2a1e38"), line(9, 2, 11, 20, 1, "#a080e0"), line(4, 10, 5, 20, 1, "#7a5aa8"),
                                     line(15, 11, 16, 20, 1, "#7a5aa8"), rect(8, 6, 1, 2, "#e0d0ff")], outline="#0a0610")
    sprite("prop_brazier", 13, 21, [rect(5.5, 11, 2, 8, "#3a3034"), rect(2, 19, 9, 2, "#3a3034"), poly([(0, 8), (13, 8), (10, 12), (3, 12)], "#4a4044"),
                                    ell(6.5, 6, 5, 3, "#ff7a1a"), poly([(2, 7), (6.5, -1), (11, 7)], "#ff9a2a"), poly([(4, 7), (6.5, 1.5), (9, 7)], "#ffd860"),
                                    rect(2, 8, 9, 1, "#6a5a5e")], outline="#120a0c")
    sprite("prop_bones", 16, 8, [circ(4, 4, 3, "#e8e0d0"), rect(2.5, 3, 1.5, 1.5, "#2a2020"), rect(5, 3, 1.5, 1.5, "#2a2020"),
                                 line(8, 6, 15, 5, 1.4, "#d8d0c0"), circ(8, 6, 1, "#e8e0d0"), circ(15, 5, 1, "#e8e0d0"), line(9, 7.5, 14, 7.5, 1, "#c8c0b0")],
           outline="#2a1a18")
    sprite("prop_war_banner", 13, 42, [line(2.5, 42, 2.5, 0, 1.5, "#3a3034"), poly([(2, 0), (2.5, -1), (3.5, 0)], "#c0c0c8"),
                                       poly([(3.5, 4), (12, 4), (12, 26), (9, 23), (7, 28), (5, 24), (3.5, 27)], "#8a1a1a"),
                                       rect(3.5, 4, 8.5, 2, "#2a1010"), circ(7.5, 14, 2.5, "#f0a040"), rect(2, 3, 10, 1, "#3a3034")], outline="#120a0c")
    sprite("prop_ash_rock", 21, 14, rock(10.5, 8, 8.5, "#4a3e3e", "#6a5a58", "#2e2424", 6) + [line(6, 9, 10, 11, 1, "#ff7a1a"), rect(3, 12, 15, 2, "#2e2424")],
           outline="#120a0c")
    sprite("prop_chain_post", 8, 22, [rect(2, 2, 4, 20, "#4a4044"), rect(1, 0, 6, 3, "#5a5054"), ring(4, 8, 1.6, 0.8, "#8a8088"),
                                      ring(4, 11, 1.6, 0.8, "#8a8088"), ring(4, 14, 1.6, 0.8, "#8a8088"), rect(1, 20, 6, 2, "#3a3034")], outline="#120a0c")
    # A lava fall: a crag split by a glowing channel, the lava running down it into a pool.
    for f in range(3):
        sh = [poly([(0, 54), (1, 20), (4, 8), (9, 3), (10, 54)], "#3a2a28"), poly([(16, 54), (16, 4), (20, 1), (24, 9), (26, 24), (26, 54)], "#3a2a28"),
              poly([(9, 3), (12, 0), (16, 4), (16, 8), (10, 8)], "#4a3634"), noise(0, 0, 26, 54, "#2a1c1a", 0.18, 3),
              line(3, 14, 5, 40, 1, "#5a4442"), line(21, 10, 23, 44, 1, "#5a4442"),
              rect(10, 7, 6, 44, "#ff7a1a"), ell(13, 51, 12, 3, "#ff8a20"), ell(13, 51, 7, 1.6, "#ffd860")]
        for k in range(7):
            y = 8 + ((k * 7 + f * 2.4) % 42)
            sh += [rect(11 + (k % 2) * 2, y, 1.5, 4, "#ffd860"), rect(14 - (k % 3) * 0.6, y + 2.5, 1, 3, "#ffc040")]
        sh += [circ(6 + f * 2, 47 - f, 0.8, "#ffc040"), circ(19 - f * 2, 46 + f % 2, 0.8, "#ffc040")]
        sprite("prop_lava_fall_%d" % f, 26, 54, sh, outline="#120a0c")


def particles(name, frames, count, seed, shape, fall, W=256, H=160):
    """An overlay of `count` particles in `frames` frames; each frame moves them `fall` pixels
    down (negative: up), wrapping, so the frames loop. shape(rng) gives one particle's shapes
    at (0, 0) as functions of its position."""
    rng = random.Random(seed)
    parts = [(rng.uniform(0, W), rng.uniform(0, H), shape(rng)) for _ in range(count)]
    for f in range(frames):
        sh = []
        for x, y, draw in parts:
            yy = (y + fall * f) % H
            for dy in (-H, 0, H):
                if -12 < yy + dy < H + 12:
                    sh += draw(x, yy + dy)
        sprite("%s_%d" % (name, f) if frames > 1 else name, W, H, sh, outline=None, wrap=True, overlay=True)


def look_weather():
    def streak(length, col):
        return lambda rng: (lambda x, y: [line(x, y, x - length * 0.35, y + length, 1, col)])
    particles("weather_rain", 3, 110, 1, streak(9, "#c8d8f0a0"), 53)
    particles("weather_storm", 3, 200, 2, streak(13, "#b8c8e0c0"), 53)
    particles("weather_snow", 3, 130, 3, lambda rng: (lambda x, y, r=rng.choice([0.6, 1.0]): [circ(x, y, r, "#ffffffe0")]), 53)
    particles("weather_petals", 3, 70, 4, lambda rng: (lambda x, y, c=rng.choice(["#f8a8c8e0", "#ffd0e0e0"]): [rect(x, y, 2, 1, c)]), 53)
    particles("weather_leaves", 3, 60, 5, lambda rng: (lambda x, y, c=rng.choice(["#e87a30e0", "#d8502ae0", "#f0b040e0"]): [rect(x, y, 2, 1, c), rect(x + 0.5, y + 1, 1, 1, c)]), 53)
    particles("weather_fireflies", 2, 60, 6, lambda rng: (lambda x, y, on=rng.random() < 0.5: [rect(x - 1, y, 3, 1, "#e8ff8050"), rect(x, y - 1, 1, 3, "#e8ff8050"), rect(x, y, 1, 1, "#f4ffb0")]), 0)
    particles("weather_ash", 3, 150, 7, lambda rng: (lambda x, y, c=rng.choice(["#c8c0b8c0", "#8a8280c0", "#e0d8d0a0"]): [rect(x, y, 1, 1, c)]), 53)
    particles("weather_embers", 3, 90, 8, lambda rng: (lambda x, y, c=rng.choice(["#ffb040e0", "#ff7a1ae0", "#ffe080e0"]): [rect(x, y, 1, 1, c)]), -53)
    sh = []
    rng = random.Random(9)
    for _ in range(22):
        x, y = rng.uniform(0, 256), rng.uniform(80, 148)
        for dx in (-256, 0, 256):
            sh.append(ell(x + dx, y, rng.uniform(26, 52), rng.uniform(4, 8), "#ffffff30"))
    sprite("weather_fog", 256, 160, sh, outline=None, wrap=True, overlay=True)
    sh = []
    for _ in range(20):
        x, y = rng.uniform(0, 256), rng.uniform(12, 134)
        for dx in (-256, 0, 256):
            sh.append(ell(x + dx, y, rng.uniform(24, 48), rng.uniform(5, 10), "#1a141440"))
    sprite("weather_smoke", 256, 160, sh, outline=None, wrap=True, overlay=True)
    sh = []
    for _ in range(7):
        x, y = rng.uniform(24, 250), rng.uniform(6, 66)
        sh += [line(x, y, x - 20, y + 10, 1, "#ff9a4060"), line(x - 5, y + 2.5, x - 20, y + 10, 1, "#ffd08080"), rect(x - 1, y - 1, 2, 2, "#ffe0a0")]
    sprite("weather_meteors", 256, 160, sh, outline=None, wrap=True, overlay=True)


def look_grounds():
    sprite("ground_forest", 16, 16, [rect(0, 0, 16, 16, "#5a3a24"), noise(0, 4, 16, 12, "#4a2e1c", 0.15, 24), rect(0, 0, 16, 4, "#2f6a34"),
                                     rect(0, 0, 16, 1.5, "#4a8a44"), rect(3, 4, 3, 1, "#2f6a34"), rect(11, 4, 2, 1.5, "#2f6a34"),
                                     rect(6, 2, 2, 1, "#c8642a"), rect(13, 1, 1, 1, "#e0a040"), line(2, 9, 7, 12, 1, "#7a5236")],
           outline=None, wrap=True)
    sprite("ground_forest_deep", 16, 16, [rect(0, 0, 16, 16, "#4a2e1c"), noise(0, 0, 16, 16, "#3a2414", 0.18, 26), line(3, 3, 8, 6, 1, "#6a4630"),
                                          ell(12, 12, 1.6, 1, "#7a766c")], outline=None, wrap=True)
    sprite("ground_mountain", 16, 16, [rect(0, 0, 16, 16, "#6a645c"), noise(0, 3, 16, 13, "#56504a", 0.18, 28), rect(0, 0, 16, 3, "#8a847a"),
                                       rect(0, 0, 16, 1, "#a8a296"), rect(3, 0, 5, 1.5, "#e0e6ee"), rect(12, 0, 2, 1, "#e0e6ee"),
                                       ell(5, 9, 2, 1.2, "#7a746c"), ell(12, 12, 1.6, 1, "#7a746c")], outline=None, wrap=True)
    sprite("ground_mountain_deep", 16, 16, [rect(0, 0, 16, 16, "#56504a"), noise(0, 0, 16, 16, "#46403a", 0.2, 30), ell(5, 6, 2, 1.2, "#6a645c"),
                                            ell(12, 12, 1.4, 1, "#6a645c")], outline=None, wrap=True)
    sprite("ground_obsidian", 16, 16, [rect(0, 0, 16, 16, "#221a2a"), noise(0, 3, 16, 13, "#18121e", 0.2, 32), rect(0, 0, 16, 3, "#3a2e48"),
                                       rect(0, 0, 16, 1, "#5a4a70"), line(2, 7, 6, 9, 1, "#8a5ac8"), line(10, 5, 13, 9, 1, "#6a4a98"),
                                       rect(12, 12, 1, 1, "#c090ff")], outline=None, wrap=True)
    sprite("ground_obsidian_deep", 16, 16, [rect(0, 0, 16, 16, "#18121e"), noise(0, 0, 16, 16, "#100c14", 0.2, 34), line(3, 3, 6, 7, 1, "#4a3a68")],
           outline=None, wrap=True)
    sprite("ground_magma", 16, 16, [rect(0, 0, 16, 16, "#2a1210"), noise(0, 3, 16, 13, "#1e0c0a", 0.2, 36), rect(0, 0, 16, 3, "#4a2420"),
                                    rect(0, 0, 16, 1, "#6a3830"), line(1, 6, 5, 9, 1.2, "#ff8a20"), line(5, 9, 6, 14, 1.2, "#ff8a20"),
                                    line(10, 4, 14, 8, 1.2, "#ffc040"), circ(12, 12, 1.2, "#ffb030")], outline=None, wrap=True)
    sprite("ground_magma_deep", 16, 16, [rect(0, 0, 16, 16, "#1e0c0a"), noise(0, 0, 16, 16, "#140806", 0.2, 38), line(3, 2, 5, 6, 1, "#d8501c"),
                                         line(10, 9, 13, 12, 1, "#d8501c"), circ(7, 12, 1, "#ff8a20")], outline=None, wrap=True)


def scaled(sh, k, pad):
    """The shape at k times the size, moved by `pad` pixels right and down."""
    d = dict(sh)
    for key in ("rect", "circle", "ellipse", "ring", "gradient", "line", "poly", "noise"):
        if key in d:
            v = list(d[key])
            if key == "poly":
                v = [x * k + pad for x in v]
            elif key == "line":
                v = [x * k + pad for x in v]
            elif key in ("rect", "gradient", "noise"):
                v = [v[0] * k + pad, v[1] * k + pad, v[2] * k, v[3] * k]
            elif key == "circle":
                v = [v[0] * k + pad, v[1] * k + pad, v[2] * k]
            elif key == "ellipse":
                v = [v[0] * k + pad, v[1] * k + pad, v[2] * k, v[3] * k]
            elif key == "ring":
                v = [v[0] * k + pad, v[1] * k + pad, v[2] * k, v[3] * k]
            d[key] = [round(x, 2) for x in v]
    if "width" in d:
        d["width"] = round(d["width"] * k, 2)
    return d


def with_rim(name, rim=RIM):
    """Gives a catalogue sprite the light rim inside its dark outline, on a canvas of twice the
    detail (so the two make a thin line) and two pixels wider each side: the sprite keeps its
    size in the scene, its drawing a little smaller inside it."""
    d = S[name]
    w, h = d["size"]
    d["shapes"] = rimmed([scaled(sh, 2, 2) for sh in d["shapes"]], rim, corners=False)
    d["size"] = [2 * w + 4, 2 * h + 4]
    d.setdefault("outline", INK)
    if "y_offset" in d:
        d["y_offset"] = d["y_offset"] * 2


# What must stand apart from any backdrop: the hazards, the bosses and their throws, and the
# props on the ground.
RIMMED = ("arrow", "block", "block_spin_", "hazard_kunai", "hazard_shuriken", "fire_", "fireball_", "meteor",
          "firestone", "stone", "pillar_", "column_fire", "boss_stone_", "boss_wizard_", "prop_")


# The light rim of what is thrown at the ninja glows red-hot; light enough still (relative
# luminance 0.77) to stand 3:1 off any backdrop the dark outline does not.
THREAT_RIM = "#ffdcd0"
THREAT_RIMMED = ("hazard_kunai", "hazard_shuriken")


def rim_what_must_stand_out():
    for name in list(S):
        if name.startswith(RIMMED) and "splash" not in name:
            with_rim(name, THREAT_RIM if name.startswith(THREAT_RIMMED) else RIM)


def level_look_sprites():
    look_skies()
    look_far_ranges()
    look_middle_grounds()
    look_landmarks()
    look_fire_landmarks()
    look_props()
    look_weather()
    look_grounds()


level_look_sprites()

# ---------------------------------------------------------------- motion frames
# Frames of things a player expects to move: the ninjas falling and flinching, a flying block
# tumbling, rolling and tumbling stones, a meteor's and a pillar's flames.
def turned(pts, cx, cy, a):
    c, s_ = math.cos(a), math.sin(a)
    return [(round(cx + (x - cx) * c - (y - cy) * s_, 2), round(cy + (x - cx) * s_ + (y - cy) * c, 2)) for x, y in pts]

def rolling_rock(cx, cy, r, base, hi, lo, seed, a, cracks=()):
    """rock() turned by `a` radians about its centre: the outline, the light and shade spots and
    any crack lines go round; the grain is drawn afresh for each turn."""
    pts = []
    for i in range(9):
        t = 2 * math.pi * i / 9
        rr = r * (0.82 + 0.18 * math.sin(seed * 3.1 + i * 2.3))
        pts.append((cx + rr * math.cos(t), cy + rr * math.sin(t)))
    (hx, hy), (lx, ly) = turned([(cx - r * 0.3, cy - r * 0.35), (cx + r * 0.3, cy + r * 0.4)], cx, cy, a)
    sh = [poly(turned(pts, cx, cy, a), base), ell(hx, hy, r * 0.4, r * 0.3, hi), ell(lx, ly, r * 0.35, r * 0.25, lo),
          noise(int(cx - r), int(cy - r), int(2 * r), int(2 * r), lo, 0.06, seed + int(a * 10))]
    for (x0, y0, x1, y1, c) in cracks:
        (a0, b0), (a1, b1) = turned([(x0, y0), (x1, y1)], cx, cy, a)
        sh.append(line(a0, b0, a1, b1, 1, c))
    return sh

def motion_frames():
    fall = {
        "fall_0": dict(head=(16, 8), hip=(16, 20), hands=[(10, 9), (22, 9)], legs=[((14, 25), (12, 30)), ((19, 25), (20, 29))], scarf=-3),
        "fall_1": dict(head=(16, 8), hip=(16, 20), hands=[(10, 10), (22, 8)], legs=[((14, 25), (13, 30)), ((19, 25), (19, 30))], scarf=-4),
        "hurt_0": dict(head=(12, 11), hip=(17, 21), hands=[(8, 13), (21, 15)], legs=[((15, 25), (13, 30)), ((20, 25), (23, 30))], scarf=3),
        "hurt_1": dict(head=(13, 10), hip=(17, 21), hands=[(9, 15), (21, 17)], legs=[((15, 25), (13, 30)), ((20, 25), (22, 30))], scarf=2),
    }
    for who, pal in (("ninja", NINJA), ("ninja2", NINJA2)):
        for frame, pose in fall.items():
            sprite(f"{who}_{frame}", 32, 32, ninja(pal, pose))
    # A block tumbling as it flies: a quarter turn in four frames (a square a quarter turned is
    # the same square), on a canvas that holds its diagonal.
    for f in range(4):
        a = -f * math.pi / 8
        sq = turned([(3.3, 3.3), (18.7, 3.3), (18.7, 18.7), (3.3, 18.7)], 11, 11, a)
        top = turned([(3.3, 3.3), (18.7, 3.3), (18.7, 6.5), (3.3, 6.5)], 11, 11, a)
        low = turned([(3.3, 15), (18.7, 15), (18.7, 18.7), (3.3, 18.7)], 11, 11, a)
        cracks = [turned([(7, 7), (10, 12)], 11, 11, a), turned([(10, 12), (9, 15)], 11, 11, a),
                  turned([(14, 8), (16, 11)], 11, 11, a)]
        sprite(f"block_spin_{f}", 22, 22, [poly(sq, "#8b8f9a"), poly(top, "#a9adb8"), poly(low, "#6c707b")] +
               [line(*c[0], *c[1], 0.8, "#4d505a") for c in cracks])
    # Stones: the fire world's rolls along the ground (turning anticlockwise as it goes left),
    # the stone boss's tumbles through the air.
    for f in range(8):
        a = -f * math.pi / 4
        sprite(f"firestone_{f}", 16, 16, rolling_rock(8, 8, 7, "#5b4440", "#7d5c52", "#3d2b28", 4, a,
                                                     [(4, 7, 8, 10, FIRE[2]), (9, 4, 11, 9, FIRE[1])]))
        sprite(f"stone_{f}", 16, 16, rolling_rock(8, 8, 7, "#8c7a66", "#ad9a84", "#6b5b4a", 3, a))
    # A meteor's fiery tail flickers.
    for f in range(3):
        w = [0, 1.5, -1.2][f]
        sprite(f"meteor_{f}", 28, 28, [poly([(27, 0 + w), (14, 8), (20, 14)], FIRE[2] + "b0"),
                                       poly([(27, 3 - w), (16, 11), (22, 16)], FIRE[1] + "a0")] +
               rock(11, 17, 9, "#5b4440", "#7d5c52", "#3d2b28", 8) +
               [line(6, 15, 10, 20, 1, FIRE[2 if f != 1 else 1]), line(12, 13, 15, 19, 1, FIRE[2 if f != 2 else 1])])
    # The wizard's pillar of fire: its flames run up.
    for f in range(3):
        sprite(f"pillar_{f}", 16, 48, [rect(2, 0, 12, 48, FIRE[3]), rect(4 - (f == 1), 0, 8 + 2 * (f == 1), 48, FIRE[2]),
                                       rect(6, 0, 4, 48, FIRE[1]), noise(2, 0, 12, 48, FIRE[0], 0.08, 11 + 5 * f)],
               outline="#5a1410")

    # The ward before a boss while its warning runs: a shimmering wall of light.
    for f in range(2):
        sprite(f"boss_shield_{f}", 16, 48, [ell(8, 24, 7.5, 23.5, "#8fd0ff40"), ell(8, 24, 5, 21, "#b8e4ff50"),
                                            ell(8, 24, 2.5 + f, 19, "#e8f8ffa0")] +
               [line(3 + 2 * k, 6 + 9 * ((k + f) % 4), 5 + 2 * k, 14 + 9 * ((k + f) % 4), 0.8, "#ffffffc0")
                for k in range(5)], outline=None)

motion_frames()
rim_what_must_stand_out()

with open(OUT, "w") as f:
    f.write('{\n  "comment": "Sprites as drawing recipes on a small pixel canvas (y down). Generated by tools/make_sprites.py; shapes: rect [x,y,w,h], circle [x,y,r], ellipse [x,y,rx,ry], line [x0,y0,x1,y1] + width, poly [x,y,...], ring [x,y,r,width], gradient [x,y,w,h] from..to (vertical), noise [x,y,w,h] + density + seed. Colours #rrggbb or #rrggbbaa; alpha 00 cuts a hole. outline: a one-pixel rim in that colour around the opaque pixels. slice: nine-slice border in pixels. wrap: repeats (backdrops, tiles). overlay: repeating art drawn over other art (weather, stars), see-through by design. y_offset: shifts the drawing down (bobbing frames).",\n')
    names = list(S.keys())
    for i, n in enumerate(names):
        f.write(f'  {json.dumps(n)}: {json.dumps(S[n], separators=(",", ":"))}' + (",\n" if i < len(names) - 1 else "\n"))
    f.write("}\n")
print(len(S), "sprites")
