#!/usr/bin/env python3
"""Writes content/art/sprites.json: every sprite of the game as a drawing recipe.

The recipes are small vector shapes drawn without anti-aliasing on a little pixel canvas
(y down, origin top left) and scaled up with nearest-neighbour filtering, so they read as
pixel art. The SDL back end rasterises them at start (src/engine/sdl/SpriteBaker.cpp).
Edit the poses and colours here and rerun:  python3 tools/make_sprites.py
"""
import json, math, os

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
    return shapes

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
sprite("hazard_kunai", 18, 8, kunai("#9b2c2c", "#d8a040"))

def star_blade(cx, cy, r_out, r_in, n, c, c2, hole, rot=0.0):
    pts = []
    for i in range(n * 2):
        a = rot + math.pi * i / n
        r = r_out if i % 2 == 0 else r_in
        pts.append((round(cx + r * math.cos(a), 2), round(cy + r * math.sin(a), 2)))
    return [poly(pts, c), circ(cx, cy, r_in * 0.9, c2), circ(cx, cy, hole, "#00000000")]
sprite("shuriken", 16, 16, star_blade(8, 8, 7.5, 2.6, 4, "#c9d3dc", "#8e99a4", 1.1))
sprite("hazard_shuriken", 16, 16, star_blade(8, 8, 7.5, 2.6, 4, "#7d8790", "#9b2c2c", 1.1, rot=0.4))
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
def fireball(f):
    return [poly([(2, 8 - 4), (12, 8), (2, 8 + 4)], FIRE[3] + "c0"), line(0, 8 + f - 1, 8, 8, 2, FIRE[2] + "a0"),
            circ(11, 8, 5, FIRE[3]), circ(11.5, 8, 3.6, FIRE[2]), circ(12, 7.5, 2.2, FIRE[1]), circ(12.5, 7, 1, FIRE[0])]
for f in range(2):
    sprite(f"fireball_{f}", 18, 16, fireball(f), outline="#5a1410")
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
    sprite(f"fireball_fall_{f}", 16, 18, transposed(fireball(f)), outline="#5a1410")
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
sprite("light_rays", 32, 32, [poly([(16, 16), (16 + 16 * math.cos(a), 16 + 16 * math.sin(a)), (16 + 16 * math.cos(a + 0.25), 16 + 16 * math.sin(a + 0.25))], "#fff6c040")
                              for a in [k * math.pi / 4 for k in range(8)]], outline=None)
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
# Later thirds of each world: the same hills and crags at dusk and at night, in ash and at the core.
sprite("bg_earth_dusk", W, H, [grad(0, 0, W, H, "#f08a5a", "#ffd9a0"), circ(30, 30, 9, "#ffe2a0"), circ(30, 30, 7, "#fff0c8"),
                               ell(84, 14, 12, 3, "#ffc8a0b0"), ell(100, 18, 8, 2.5, "#ffc8a0a0"),
                               ridge(W, 40, [6, 3], [2, 5], [1.3, 0.1], "#b07a80", H),
                               ridge(W, 48, [4, 2.5], [3, 7], [0.7, 1.2], "#6a6a50", H),
                               ridge(W, 58, [3, 1.5], [4, 9], [2.0, 0.5], "#4a5a38", H),
                               noise(0, 56, W, 16, "#3a4a30", 0.05, 13)], outline=None, wrap=True)
sprite("bg_earth_night", W, H, [grad(0, 0, W, H, "#0e1430", "#3a4a78"), circ(92, 16, 7, "#f2efd8"), circ(95, 14, 6, "#1a2242"),
                                noise(0, 0, W, 36, "#ffffff", 0.02, 21),
                                ridge(W, 40, [6, 3], [2, 5], [2.1, 0.6], "#2a3458", H),
                                ridge(W, 48, [4, 2.5], [3, 7], [0.4, 1.9], "#1e3a34", H),
                                ridge(W, 58, [3, 1.5], [4, 9], [1.5, 2.9], "#14281e", H),
                                noise(0, 56, W, 16, "#0e1e16", 0.05, 23)], outline=None, wrap=True)
sprite("bg_fire_ash", W, H, [grad(0, 0, W, H, "#3a3438", "#8a4a2a"), circ(96, 20, 8, "#ff905080"),
                             ridge(W, 36, [7, 3], [2, 6], [1.9, 0.3], "#4a3a3a", H),
                             poly([(20, 44), (32, 18), (38, 18), (50, 44)], "#2e2426"), poly([(32, 18), (35, 10), (38, 18)], "#ff5a1a"),
                             ridge(W, 52, [4, 2], [3, 8], [0.6, 1.8], "#2a2022", H),
                             ridge(W, 64, [2, 1], [5, 11], [2.5, 1.0], "#181214", H),
                             noise(0, 0, W, 50, "#c8c0b8", 0.008, 31), noise(0, 50, W, 22, "#ff7a1a", 0.01, 37)], outline=None, wrap=True)
sprite("bg_fire_core", W, H, [grad(0, 0, W, H, "#5a0808", "#ff8a1a"), circ(64, 70, 30, "#ffc43d60"),
                              ridge(W, 34, [8, 4], [2, 5], [0.2, 1.4], "#6a1010", H),
                              ridge(W, 50, [5, 2], [3, 7], [1.1, 2.6], "#3a0808", H),
                              ridge(W, 62, [3, 1.5], [4, 10], [0.8, 0.2], "#200404", H),
                              noise(0, 0, W, 60, "#ffe07a", 0.006, 41), noise(0, 54, W, 18, "#ffc43d", 0.02, 43)], outline=None, wrap=True)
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
sprite("tree", 24, 32, [rect(10, 18, 4, 14, "#6e4526"), circ(12, 12, 9, "#3f7a3c"), circ(7, 15, 5, "#4e8a4c"), circ(17, 14, 6, "#4e8a4c"), circ(10, 8, 4, "#6fb060")])
sprite("bush", 16, 10, [ell(8, 6, 7.5, 4, "#3f7a3c"), ell(5, 5, 3, 2.5, "#4e8a4c"), ell(11, 5, 3, 2.5, "#5c9c54")])
sprite("cloud", 32, 12, [ell(10, 7, 8, 4.5, "#ffffffe0"), ell(20, 6, 9, 5.5, "#ffffffe0"), ell(26, 8, 5, 3.5, "#ffffffe0")], outline=None)

# ---------------------------------------------------------------- stars
def star5(cx, cy, ro, ri, c):
    pts = [(round(cx + (ro if i % 2 == 0 else ri) * math.cos(-math.pi / 2 + math.pi * i / 5), 2),
            round(cy + (ro if i % 2 == 0 else ri) * math.sin(-math.pi / 2 + math.pi * i / 5), 2)) for i in range(10)]
    return poly(pts, c)
sprite("star_on", 16, 16, [star5(8, 8.5, 7.5, 3.2, "#f5c542"), star5(8, 8.5, 4.5, 2, "#ffe27a"), rect(6, 5, 2, 2, "#fff6c0")], outline="#6a4410")
sprite("star_off", 16, 16, [star5(8, 8.5, 7.5, 3.2, "#4a4a5c"), star5(8, 8.5, 4.5, 2, "#5a5a70")], outline="#1b1622")

# ---------------------------------------------------------------- panels, buttons, bars (nine-slice: borders stay crisp)
sprite("panel", 24, 24, [rect(0, 0, 24, 24, "#c98b1e"), rect(1, 1, 22, 22, "#3a3152"), rect(2, 2, 20, 20, "#4a3f68"),
                         rect(2, 2, 20, 2, "#5a4f7c")], outline=INK, slice=5)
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

with open(OUT, "w") as f:
    f.write('{\n  "comment": "Sprites as drawing recipes on a small pixel canvas (y down). Generated by tools/make_sprites.py; shapes: rect [x,y,w,h], circle [x,y,r], ellipse [x,y,rx,ry], line [x0,y0,x1,y1] + width, poly [x,y,...], ring [x,y,r,width], gradient [x,y,w,h] from..to (vertical), noise [x,y,w,h] + density + seed. Colours #rrggbb or #rrggbbaa; alpha 00 cuts a hole. outline: a one-pixel rim in that colour around the opaque pixels. slice: nine-slice border in pixels. wrap: repeats (backdrops, tiles). y_offset: shifts the drawing down (bobbing frames).",\n')
    names = list(S.keys())
    for i, n in enumerate(names):
        f.write(f'  {json.dumps(n)}: {json.dumps(S[n], separators=(",", ":"))}' + (",\n" if i < len(names) - 1 else "\n"))
    f.write("}\n")
print(len(S), "sprites")
