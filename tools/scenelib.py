"""Shared pieces of the content generators: paths and the one way to write a generated file, the
scene order, and the builders every screen repeats (labels, buttons, cues, music, canvases,
backdrop and ground, the ninja, the HUD, the on-screen controls, the pause board, the result and
game-over screens).

Screen space: the 1280x720 reference picture, (0, 0) at its centre, y up. World space: the
camera looks at (0, 0) at 72 px a unit, so at 16:9 the world view is 17.78 x 10 units. Other
screens see more of it (up to 21:9 wide, 4:3 tall); what belongs at a screen edge carries an
anchor ("rect": {"anchor": "top-left"}, see `anchored`), which keeps its distance from that
corner of the screen's safe area; "fill" covers the whole screen (backdrops, shades).

Every generated file is written through `write_json` or `output`, which note the file in the
list named by $EMBER_GEN_LOG (when set) so tools/regen.sh can tell that each file has exactly one
generator.
"""
import contextlib
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")
SCENES = os.path.join(CONTENT, "scenes")
ANIM = os.path.join(CONTENT, "anim")
TEMPLATES = os.path.join(CONTENT, "templates")


# --- writing ---------------------------------------------------------------------------------

def _note(path):
    log = os.environ.get("EMBER_GEN_LOG")
    if log:
        with open(log, "a") as f:
            f.write("%s\t%s\n" % (os.path.basename(sys.argv[0]),
                                  os.path.relpath(os.path.abspath(path), ROOT)))


@contextlib.contextmanager
def output(path):
    """Opens a generated file for writing (text, UTF-8)."""
    _note(path)
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "w") as f:
        yield f


def write_json(path, data, indent=1):
    with output(path) as f:
        json.dump(data, f, indent=indent)
        f.write("\n")


# --- the scenes ------------------------------------------------------------------------------

MENUS = ["Splash", "Main", "SelectWorld", "Shop", "SelectLevelEarth", "SelectLevelFire"]
# A world's ordinary levels, 1..LEVEL_COUNT; its boss stage comes after them. The game holds the
# same count (src/core/LevelCount.h). A level is added by adding its row in tools/make_levels.py
# and raising this count, here and there.
LEVEL_COUNT = 28
BOSS_STAGE = LEVEL_COUNT + 1
WORLD_PREFIX = {"earth": "Level", "fire": "Fire"}


def scene_order():
    """Build order (the game relies on it): 0 Splash, 1 Main, 2 SelectWorld, 3 Shop,
    4 SelectLevelEarth, 5 SelectLevelFire, then Level1..Level29 and Fire1..Fire29 (each world's
    ordinary levels and its boss stage). A finished ordinary level loads build index + 1."""
    names = list(MENUS)
    names += ["Level%d" % n for n in range(1, BOSS_STAGE + 1)]
    names += ["Fire%d" % n for n in range(1, BOSS_STAGE + 1)]
    return names


def scene_file(name):
    """A scene's file, relative to content/scenes."""
    if name.startswith("Level") and name[5:].isdigit():
        return "earth/%s.json" % name
    if name.startswith("Fire") and name[4:].isdigit():
        return "fire/%s.json" % name
    return "menus/%s.json" % name


def scene_path(name):
    return os.path.join(SCENES, scene_file(name))


# --- layers and sizes ------------------------------------------------------------------------

GROUND_LAYER = 8  # what the ninjas' ground check looks for
WALL_LAYER = 9
NINJA_Y = -2.75  # the ninja's centre standing on the ground (top at y -3.5); its box is 1.3 tall
REFERENCE = [1280, 720]

GOLD = [1.0, 0.8, 0.3, 1]
CREAM = [1.0, 0.96, 0.86, 1]
SHADE = [0.05, 0.03, 0.08, 0.6]
GLOW = [1.0, 1.0, 0.85, 0.28]


# --- small builders --------------------------------------------------------------------------

def image(name, pos, size, sprite, color=None, active=True, scale=None, children=None):
    o = {"name": name, "position": pos, "rect": {"size": list(size)}, "image": {"sprite": sprite}}
    if color:
        o["image"]["color"] = color
    if not active:
        o["active"] = False
    if scale:
        o["scale"] = scale
    if children:
        o["children"] = children
    return o


def label(name, pos, text, size=40, box=(600, 80), color=None, align=0, active=None):
    """A text on a canvas. `active` is written only when given."""
    o = {"name": name}
    if active is not None:
        o["active"] = active
    o.update({"position": pos, "rect": {"size": list(box)},
              "label": {"text": text, "fontSize": size}})
    if color:
        o["label"]["color"] = color
    if align:
        o["label"]["align"] = align
    return o


def cue(name, clip):
    """A sound effect the game plays by the object's name."""
    return {"name": name, "audio": {"clip": clip, "group": "SFX"}}


def music(clip):
    """The scene's theme, at full level: it comes out at the music setting (see `route_sounds`)."""
    return {"name": "Music", "audio": {"clip": clip, "group": "Music", "loop": True,
                                       "playOnAwake": True}}


# The audio components that set their sources' volumes to the stored settings, and the fields
# that name those sources (None: every field). src/menus/VolumeSettings.h, SceneAudio.h.
SETS_VOLUMES = {
    "Audiomanager": ("theme", "kunai", "shuriken", "run", "zovivuzave"),
    "audioearthlevel": None, "audiofirelevel": None, "audioearthboss": None,
    "Audiofireboss": None, "audioportalearth": None, "audioworld": None,
}


def route_sounds(objects):
    """A setting is heard once: a source that one of the scene's audio components sets to its
    stored setting leaves its mixer group (the group's gain follows the same setting), and every
    other source keeps its group, whose gain the sliders set. Both at full level come out at the
    setting. Changes `objects` in place and returns them."""
    by_path, by_name = {}, {}

    def walk(objs, prefix):
        for o in objs:
            path = prefix + o["name"]
            by_path[path] = o
            by_name.setdefault(o["name"], o)
            walk(o.get("children", []), path + "/")

    walk(objects, "")
    named = []
    for o in by_path.values():
        for c in o.get("components", []):
            if c.get("type") in SETS_VOLUMES:
                fields = SETS_VOLUMES[c["type"]] or c.get("fields", {}).keys()
                named += [c["fields"][f] for f in fields if c.get("fields", {}).get(f)]
    for ref in named:
        target = by_path.get(ref) or by_name.get(ref)
        if not target or "audio" not in target:
            raise SystemExit("scenelib: an audio component names %r, which has no audio" % ref)
        target["audio"].pop("group", None)
    return objects


def anchored(obj, anchor):
    """`obj` (with a rect) kept at that edge or corner of the screen's safe area: top-left, top,
    top-right, left, centre, right, bottom-left, bottom, bottom-right, or fill."""
    obj["rect"]["anchor"] = anchor
    return obj


def canvas(children, name="Canvas", sort_order=None):
    c = {"referenceResolution": list(REFERENCE)}
    if sort_order is not None:
        c["sortOrder"] = sort_order
    return {"name": name, "canvas": c, "children": children}


# --- menu buttons ----------------------------------------------------------------------------

def menu_glow(size):
    """The touch highlight of a menu button: a faint overlay just inside the button's rim."""
    return image("Glow", [0, 0], (size[0] - 10, size[1] - 10), "white", color=GLOW,
                 active=False)


def menu_button(name, pos, size, sprite, comp, fields, icon=None, text=None, text_size=36,
                with_glow=True, active=True):
    """A press-animated menu button: its box, its look when pressed, its icon and text."""
    children = [menu_glow(size)] if with_glow else []
    if icon and text:
        children.append(image("Icon", [-size[0] / 2 + 50, 0], (52, 52), icon))
        children.append(label("Text", [28, 0], text, text_size, (size[0] - 110, size[1] - 10),
                              CREAM))
    elif icon:
        children.append(image("Icon", [0, 0], (size[0] * 0.6, size[1] * 0.6), icon))
    elif text:
        children.append(label("Text", [0, 0], text, text_size, (size[0] - 20, size[1] - 10),
                              CREAM))
    o = {"name": name, "position": pos, "rect": {"size": list(size)},
         "image": {"sprite": sprite}, "button": {},
         "components": [{"type": comp, "fields": fields}], "children": children}
    if not active:
        o["active"] = False
    return o


def click_button(name, pos, size, sprite, on_click, icon=None, text=None, text_size=30,
                 active=True):
    """A plain on-screen button whose click calls operations bound here."""
    children = []
    if icon:
        icon_pos = [-size[0] / 2 + 40, 0] if text else [0, 0]
        icon_size = (44, 44) if text else (size[0] * 0.6, size[1] * 0.6)
        children.append(image("Icon", icon_pos, icon_size, icon))
    if text:
        children.append(label("Text", [20 if icon else 0, 0], text, text_size,
                              (size[0] - (80 if icon else 20), size[1] - 8), CREAM))
    o = {"name": name, "position": pos, "rect": {"size": list(size)},
         "image": {"sprite": sprite}, "button": {"onClick": on_click}, "children": children}
    if not active:
        o["active"] = False
    return o


# --- level buttons and boards ----------------------------------------------------------------

def round_button(name, pos, icon, comp, fields, size=130, sprite="button_round"):
    """A press-animated level button: round, with its icon and the touch highlight (named in
    `fields` as NAME/Glow when the component shows one)."""
    return {"name": name, "position": pos, "rect": {"size": [size, size]},
            "image": {"sprite": sprite}, "button": {},
            "components": [{"type": comp, "fields": fields}],
            "children": [
                {"name": "Glow", "active": False, "rect": {"size": [size - 14, size - 14]},
                 "image": {"sprite": "white", "color": GLOW}},
                {"name": "Icon", "rect": {"size": [size * 0.6, size * 0.6]},
                 "image": {"sprite": icon}}]}


def retry_button(board, pos, scene, size=130):
    """Reloads `scene` after the button sound; `board` is the canvas child it sits on."""
    path = "Canvas/%s/RetryButton" % board
    return round_button("RetryButton", pos, "icon_retry", "buttonretry",
                        {"Button_retryclick": path + "/Glow", "currentscene": scene}, size)


def home_button(pos, size=130, menu="SelectLevelEarth"):
    # Back to the level list. Its hover look is the absolute scale (1, 1): base scale 1. A phone's
    # back gesture presses it too.
    o = round_button("HomeButton", pos, "icon_home", "buttonback", {"menu": menu}, size)
    o["button"]["shortcut"] = "back"
    return o


def pause_button(board="Canvas/PauseBoard", controller="Canvas/Touch"):
    """The level's pause button: hidden at game over and at the exit."""
    # Top right; P or a gamepad's start presses it too.
    return {"name": "ButtonPause", "position": [590, 250],
            "rect": {"size": [76, 76], "anchor": "top-right"},
            "image": {"sprite": "button_round"}, "button": {"shortcut": "p"},
            "components": [{"type": "buttonpause", "fields": {
                "PapanPause": board, "buttonpause": "Canvas/ButtonPause",
                "controller": controller}}],
            "children": [{"name": "Icon", "rect": {"size": [44, 44]},
                          "image": {"sprite": "icon_pause"}}]}


def pause_board(scene, controller="Canvas/Touch", menu="SelectLevelEarth"):
    """Shown from the pause press; resume, retry, the options, or back to the level list."""
    import optionslib  # it builds on this module
    board = "Canvas/PauseBoard"
    resume = round_button("ResumeButton", [225, -30], "icon_play", "buttonresume", {
        "PapanPause": board, "button_resumeclick": board + "/ResumeButton/Glow",
        "pausebutton": "Canvas/ButtonPause", "controller": controller}, 120, "button_green")
    resume["button"]["shortcut"] = "p"  # P pauses and P resumes
    own = ["Panel", "Title", "HomeButton", "RetryButton", "OptionsButton", "ResumeButton",
           "HomeText", "RetryText", "OptionsText", "ResumeText"]
    options = board + "/OptionBoard"
    return {"name": "PauseBoard", "active": False, "children": [
        {"name": "Shade", "rect": {"size": [1280, 720], "anchor": "fill"},
         "image": {"sprite": "white", "color": SHADE}},
        {"name": "Panel", "rect": {"size": [700, 360]}, "image": {"sprite": "panel_wood"}},
        label("Title", [0, 110], "Paused", 56, (400, 70), active=True),
        home_button([-225, -30], 120, menu),
        retry_button("PauseBoard", [-75, -30], scene, 120),
        optionslib.options_button("OptionsButton", [75, -30], options),
        resume,
        label("HomeText", [-225, -120], "Levels", 26, (140, 36), active=True),
        label("RetryText", [-75, -120], "Retry", 26, (140, 36), active=True),
        label("OptionsText", [75, -120], "Options", 26, (140, 36), active=True),
        label("ResumeText", [225, -120], "Resume", 26, (140, 36), active=True),
        optionslib.options_board(options, optionslib.close_button(options),
                                 hides=[board + "/" + n for n in own]),
    ]}


LIFE_STARS = ["Canvas/LifeStars/Star%d" % i for i in (1, 2, 3)]


def hud():
    """Lives, top left, with a star for each life left under them (the lives component lights
    them over three empty places), and the coin balance, top right, each on a dark plate so that the white counters
    read on any sky."""
    return [
        {"name": "LivesPlate", "position": [-540, 298],
         "rect": {"size": [180, 104], "anchor": "top-left"}, "image": {"sprite": "hud_plate"}},
        {"name": "Heart", "position": [-590, 320],
         "rect": {"size": [48, 48], "anchor": "top-left"}, "image": {"sprite": "icon_heart"}},
        {"name": "LifeText", "position": [-510, 320],
         "rect": {"size": [110, 50], "anchor": "top-left"},
         "label": {"text": "x 3", "fontSize": 34, "align": -1}},
        # The three places the stars light up in, so that two lives left read as two of three.
        {"name": "LifeSlots", "position": [-560, 272], "children": [
            {"name": "Slot%d" % (i + 1), "position": [-32 + 32 * i, 0],
             "rect": {"size": [30, 30], "anchor": "top-left"}, "image": {"sprite": "star_off"}}
            for i in range(3)]},
        {"name": "LifeStars", "position": [-560, 272], "children": [
            {"name": "Star%d" % (i + 1), "active": False, "position": [-32 + 32 * i, 0],
             "rect": {"size": [30, 30], "anchor": "top-left"}, "image": {"sprite": "star_on"}}
            for i in range(3)]},
        {"name": "CoinPanel", "position": [530, 320],
         "rect": {"size": [196, 60], "anchor": "top-right"}, "image": {"sprite": "hud_plate"},
         "components": [{"type": "coinpanel",
                         "fields": {"cointext": "Canvas/CoinPanel/CoinText"}}],
         "children": [
             {"name": "CoinIcon", "position": [-70, 0], "rect": {"size": [40, 40]},
              "image": {"sprite": "icon_coin"}},
             # Room for a five-digit balance on one line ("12345 G").
             {"name": "CoinText", "position": [25, 0], "rect": {"size": [140, 50]},
              "label": {"text": "0 G", "fontSize": 28, "align": -1}}]},
    ]


def distance_canvas():
    """The distance bar, top centre, with the running ninja's icon and the goal."""
    return canvas([
        {"name": "Bar", "position": [0, 320], "rect": {"size": [500, 26], "anchor": "top"},
         "image": {"sprite": "bar_bg"}, "children": [
             {"name": "Fill", "rect": {"size": [490, 18]},
              "image": {"sprite": "bar_fill", "filled": True, "fill": 0}}]},
        {"name": "IconRun", "position": [-280, 320], "rect": {"size": [48, 48], "anchor": "top"},
         "image": {"sprite": "ninja_icon"}},
        {"name": "IconRun2", "active": False, "position": [-280, 320],
         "rect": {"size": [48, 48], "anchor": "top"}, "image": {"sprite": "ninja2_icon"}},
        {"name": "Goal", "position": [280, 320], "rect": {"size": [40, 40], "anchor": "top"},
         "image": {"sprite": "distance_marker"}},
    ], name="DistanceCanvas")


def star_slots():
    """The result screen's three empty star places and the stars lit over them."""
    places = [[-110, 50], [0, 70], [110, 50]]
    slots = [{"name": "Slot%d" % (i + 1), "position": p, "rect": {"size": [90, 90]},
              "image": {"sprite": "star_off"}} for i, p in enumerate(places)]
    stars = [{"name": "Star%d" % (i + 1), "active": False, "position": p,
              "rect": {"size": [90, 90]}, "image": {"sprite": "star_on"}}
             for i, p in enumerate(places)]
    return slots + stars


def result_screen(title, scene, completion, controllers, next_fields, menu="SelectLevelEarth"):
    """The exit's board: the stars for the lives left, home, retry and next. `controllers` are
    the on-screen control sets hidden behind it (buttoncontroller1/2)."""
    components = [{"type": completion,
                   "fields": controllers if completion == "nextstage" else {}}]
    if completion != "nextstage" and controllers:
        # The fire world's result component leaves the controls alone: the game-over board's
        # component, which hides them when its board first shows, does it here too.
        components.append({"type": "Gameover", "fields": controllers})
    components.append({"type": "StarCompleted", "fields": {
        "star1": "Canvas/ResultScreen/Star1", "star2": "Canvas/ResultScreen/Star2",
        "star3": "Canvas/ResultScreen/Star3"}})
    return {"name": "ResultScreen", "active": False, "rect": {"size": [640, 440]},
            "image": {"sprite": "panel"},
            "components": components,
            "children": [label("Title", [0, 160], title, 48, active=True)] + star_slots() + [
                {"name": "Ninja", "position": [-230, -120], "rect": {"size": [90, 90]},
                 "image": {"sprite": "ninja_icon"}},
                {"name": "Ninja2", "active": False, "position": [-230, -120],
                 "rect": {"size": [90, 90]}, "image": {"sprite": "ninja2_icon"}},
                home_button([-110, -120], 100, menu),
                retry_button("ResultScreen", [0, -120], scene, 100),
                _watch_button("Canvas/ResultScreen", [110, -120], 100),
                round_button("NextButton", [220, -120], "icon_next", next_fields[0],
                             dict({"Button_nextlevelclick":
                                   "Canvas/ResultScreen/NextButton/Glow"}, **next_fields[1]),
                             100, "button_green"),
                # Named as on the pause board.
                label("HomeText", [-110, -190], "Levels", 26, (120, 36), active=True),
                label("RetryText", [0, -190], "Retry", 26, (120, 36), active=True),
                label("WatchText", [110, -190], "Watch", 26, (120, 36), active=True),
                label("NextText", [220, -190], "Next", 26, (120, 36), active=True),
            ]}


def _watch_button(screen, pos, size):
    import watchlib  # it builds on this module
    return watchlib.watch_button(screen, pos, size)


def game_over_screen(scene, controllers, menu="SelectLevelEarth"):
    return {"name": "GameOver", "active": False, "rect": {"size": [640, 400]},
            "image": {"sprite": "panel_dark"},
            "components": [{"type": "Gameover", "fields": controllers}],
            "children": [
                label("Title", [0, 120], "Game over", 56, active=True),
                {"name": "Ninja", "position": [0, 20], "rect": {"size": [100, 100]},
                 "image": {"sprite": "ninja_icon"}},
                {"name": "Ninja2", "active": False, "position": [0, 20],
                 "rect": {"size": [100, 100]}, "image": {"sprite": "ninja2_icon"}},
                home_button([-150, -110], 110, menu),
                _watch_button("Canvas/GameOver", [0, -110], 110),
                retry_button("GameOver", [150, -110], scene, 110),
                label("HomeText", [-150, -184], "Levels", 26, (140, 36), active=True),
                label("WatchText", [0, -184], "Watch", 26, (140, 36), active=True),
                label("RetryText", [150, -184], "Retry", 26, (140, 36), active=True),
            ]}


# --- on-screen controls ----------------------------------------------------------------------

def corner(pos):
    """The screen corner an on-screen control at `pos` keeps to: the move controls stay under the
    left thumb, jump and fire under the right, whatever the screen's shape."""
    return "bottom-left" if pos[0] < 0 else "bottom-right"


def control(name, pos, sprite, size=(110, 110), components=None, on_press=None, active=True):
    """An on-screen control under the thumb: `on_press` runs as the finger goes down on it (or
    slides onto it), not at the release, so that a throw or a jump comes at once."""
    o = {"name": name, "tag": "TouchControl", "active": active, "position": pos,
         "rect": {"size": list(size), "anchor": corner(pos)}, "image": {"sprite": sprite}}
    if components:
        o["components"] = components
    if on_press is not None:
        o["button"] = {"onPress": on_press}
    return o


def controls(name, ninja_name, active, container="Canvas/Touch"):
    """A ninja's on-screen control set: walk, jump and the four fire buttons (the loadout shows
    the chosen weapon's)."""
    def tombol(n, pos, icon):
        return control(n, pos, icon, components=[{"type": "tombol", "fields": {
            "player": ninja_name, "Button": container + "/%s/%s" % (name, n)}}])

    def fire(n, op, icon):
        return control(n, [545, -290], icon, size=(120, 120), active=False, on_press=[
            {"target": ninja_name, "component": "playershoot", "operation": op}])

    return {"name": name, "tag": "TouchControl", "active": active, "children": [
        tombol("tombolkiri", [-570, -290], "icon_left"),
        tombol("tombolkanan", [-440, -290], "icon_right"),
        tombol("tombollompat", [410, -290], "icon_up"),
        fire("FireKunai", "ShootKunai", "icon_kunai"),
        fire("FireShuriken", "ShootShuriken", "icon_shuriken"),
        fire("FireFuma", "ShootFuma", "icon_fuma"),
        fire("FireKatana", "Shootkatana", "icon_katana"),
    ]}


def fire_buttons(base):
    """The loadout's fire buttons by weapon number 0..4 (0 and 1 are both the kunai)."""
    return [base + "FireKunai", base + "FireKunai", base + "FireShuriken", base + "FireFuma",
            base + "FireKatana"]


def final_stage_controls(name="Controls", ninja_name="Player", active=True):
    """A ninja's control set in the boss stages: held walk controls, jump, and the four fire
    buttons (the weapon loadout shows one), placed as in the ordinary levels."""
    def held(n, pos, icon, op):
        return {"name": n, "tag": "TouchControl", "position": pos,
                "rect": {"size": [110, 110], "anchor": corner(pos)},
                "image": {"sprite": icon}, "button": {
                    "onPress": [{"target": ninja_name, "component": "playerfinalstage",
                                 "operation": op, "argument": True}],
                    "onRelease": [{"target": ninja_name, "component": "playerfinalstage",
                                   "operation": op, "argument": False}]}}

    def fire(n, op, icon):
        return control(n, [545, -290], icon, size=(120, 120), active=False, on_press=[
            {"target": ninja_name, "component": "playershoot", "operation": op}])

    return {"name": name, "tag": "TouchControl", "active": active, "children": [
        held("tombolkiri", [-570, -290], "icon_left", "PlayerMoveLeft"),
        held("tombolkanan", [-440, -290], "icon_right", "PlayerMoveRight"),
        control("tombollompat", [410, -290], "icon_up", on_press=[
            {"target": ninja_name, "component": "playerfinalstage", "operation": "gerakatas"}]),
        fire("FireKunai", "ShootKunai", "icon_kunai"),
        fire("FireShuriken", "ShootShuriken", "icon_shuriken"),
        fire("FireFuma", "ShootFuma", "icon_fuma"),
        fire("FireKatana", "Shootkatana", "icon_katana"),
    ]}


# --- the world -------------------------------------------------------------------------------

def backdrop(sprite, components=None, size=(17.8, 10)):
    """The picture behind everything; tiled, so one repeat is as tall as `size` (units)."""
    o = {"name": "Backdrop", "position": [0, 0, 10],
         "sprite": {"sprite": sprite, "size": list(size), "sortingLayer": -10, "tiled": True}}
    if components:
        o["components"] = components
    return o


def ground(sprite, width=18):
    """The floor: its top at y -3.5, drawn `width` units across, solid 30 across."""
    return {"name": "Ground", "tag": "ground", "layer": GROUND_LAYER, "position": [0, -4.25, 0],
            "sprite": {"sprite": sprite, "size": [width, 1.5], "sortingLayer": 3, "tiled": True},
            "body": {"type": "static"}, "collider": {"size": [30, 1.5]}}


# The ninja's box stays inside the picture that every screen shape shows: the reference
# picture, x -8.89..8.89 and y -5..5 (a wide screen sees more across, a tall one more up and
# down). Jumps start also in the air, so repeated jumps climb without end: the ceiling stops
# them at the top of the picture, and the walls reach up past it.
# The walls' inner faces and the ceiling's underside: the reference picture less a hair. The
# ninja's own PlayArea component holds its box there within the frame; the solids make it lean
# on a wall and bump its head as a player expects.
PLAY_HALF_WIDTH = 8.85
PLAY_TOP = 4.95
BARRIER = 6.0  # their thickness: no pile of moves in one frame carries the ninja through


def walls():
    """They keep the ninja in the picture: left and right walls and a ceiling."""
    half = PLAY_HALF_WIDTH + BARRIER / 2
    high = 12.0  # from below the ground to well above the ceiling
    return [{"name": "WallLeft", "layer": WALL_LAYER, "position": [-half, high / 2 - 9],
             "body": {"type": "static"}, "collider": {"size": [BARRIER, 2 * high]}},
            {"name": "WallRight", "layer": WALL_LAYER, "position": [half, high / 2 - 9],
             "body": {"type": "static"}, "collider": {"size": [BARRIER, 2 * high]}},
            {"name": "Ceiling", "layer": WALL_LAYER, "position": [0, PLAY_TOP + BARRIER / 2],
             "body": {"type": "static"},
             "collider": {"size": [2 * (PLAY_HALF_WIDTH + BARRIER), BARRIER]}}]


def cleanup(name, pos, size):
    """A trigger that removes what reaches it."""
    return {"name": name, "position": pos, "collider": {"size": size, "trigger": True},
            "components": [{"type": "destroy"}]}


def ninja(name, mover, controller, sprite, distance_canvas, shoot_suffix="", extra=(),
          active=None):
    """A ninja with its mover, lives and firing; `extra` components follow (the star record)."""
    o = {"name": name, "tag": "Player"}
    if active is not None:
        o["active"] = active
    o.update({
        "position": [-5, NINJA_Y, 0],
        "sprite": {"sprite": sprite, "size": [1.8, 1.8], "sortingLayer": 5},
        "body": {"type": "dynamic", "gravityScale": 2, "fixedRotation": True},
        # Feet on the ground, top at the hood (y -2.2 standing): what flies at y -2 and above
        # (a thrown kunai's highest line, a shuriken) passes over a standing ninja's head, and
        # hits one that jumps into it.
        "collider": {"size": [0.6, 1.3], "offset": [0, -0.1]},
        "animator": controller,
        "components": [
            {"type": mover, "fields": {
                "berat": 2, "kecepatan": 5, "lompat": 9,
                "groundCheckPosition": name + "/GroundCheck", "groundLayer": [GROUND_LAYER]}},
            {"type": "Damage", "fields": {
                "player": name, "gameover": "Canvas/GameOver",
                "buttonpause": "Canvas/ButtonPause", "UIDistanceCanvas": distance_canvas,
                # The in-level star display under the lives (the result screen has its own).
                "star1": LIFE_STARS[0], "star2": LIFE_STARS[1], "star3": LIFE_STARS[2]}},
            {"type": "playershoot", "fields": {
                "kunaishoot": {"template": "KunaiShoot" + shoot_suffix},
                "shurikenshoot": {"template": "ShurikenShoot" + shoot_suffix},
                "fumashoot": {"template": "FumaShoot" + shoot_suffix},
                "katanashoot": {"template": "KatanaShoot" + shoot_suffix},
                "attackpoint2": name + "/AttackPoint2", "attackpoint3": name + "/AttackPoint3"}},
        ] + list(extra) + [
            # After the mover: what a frame's moves pushed past a wall is put back at once.
            {"type": "PlayArea", "fields": {"halfWidth": PLAY_HALF_WIDTH, "top": PLAY_TOP}},
            # Last: the run and the flinch, from where the ninja ended the frame.
            {"type": "NinjaAnimation"},
        ],
        "children": [
            {"name": "GroundCheck", "position": [0, -0.77]},
            # The shuriken volley covers the ninja's knees, chest and head.
            {"name": "AttackPoint2", "position": [0.2, -0.6]},
            {"name": "AttackPoint3", "position": [0.2, 0.6]},
        ],
    })
    return o


# --- hints for a new player (the level's LevelHint component) ---------------------------------

def hint(name, pos, size, text, show, until, path, seconds, font=22, anchor=None, keys=None):
    """A hint at `path` on a canvas: the plate it shows (a HUD plate: white text that reads on any
    sky) once the object `show` is active, until the ninja's first `until` (move, jump, fire,
    enter) or `seconds` of play. `keys`: the text made from the keys bound then ("{move}",
    "{jump}", "{fire}"), `text` being what the default keys make."""
    rect = {"size": list(size)}
    if anchor:
        rect["anchor"] = anchor
    fields = {"show": show, "hint": path + "/Plate", "player": "Player", "player2": "Player2",
              "until": until, "seconds": seconds}
    if keys:
        fields.update({"keys": keys, "label": path + "/Plate/Text"})
    return {"name": name, "position": pos, "rect": rect,
            "components": [{"type": "LevelHint", "fields": fields}],
            "children": [{"name": "Plate", "active": False, "position": [0, 0],
                          "rect": {"size": list(size)}, "image": {"sprite": "hud_plate"},
                          "children": [label("Text", [0, 0], text, font, size)]}]}


PORTAL_HINT_SECONDS = 6.0  # s the exit's prompt stays up at most


def portal_hint(exit_path):
    """"Run into the portal", under the distance bar, when the exit at `exit_path` opens."""
    return hint("PortalHint", [0, 150], (520, 64), "Run into the portal", exit_path,
                "enter", "Canvas/PortalHint", PORTAL_HINT_SECONDS, font=32, anchor="top")


def portal(component, sprite, path, active=None):
    """The exit: opens the result screen when the ninja walks in."""
    o = {"name": "Portalnextstage"}
    if active is not None:
        o["active"] = active
    o.update({"position": [6.5, -2.4, 0.5],
              "sprite": {"sprite": sprite, "size": [1.6, 2.4], "sortingLayer": 1},
              # "portal_0" swirls through portal_0..3, "portal_fire_0" through its own.
              "animator": sprite.rsplit("_", 1)[0] + "_swirl",
              "collider": {"size": [1.0, 2.2], "trigger": True},
              "components": [{"type": component, "fields": {
                  "Nextstage": "Canvas/ResultScreen", "player": "Player",
                  "Portalnextstage": path, "buttonpause": "Canvas/ButtonPause"}}],
              "children": [{"name": "portal sound",
                            "audio": {"clip": "portal", "group": "SFX", "loop": True,
                                      "playOnAwake": True}}]})
    return o


# --- shared templates ------------------------------------------------------------------------
# A scene object that names a "template" starts from the template's data and its own keys
# override it, as the scene loader merges them (src/engine/SceneMerge.cpp): a part setting by
# setting, components matched by type in order (their fields key by key), children matched by
# name; any other key replaces. `shared` finds what several objects have in common (a template
# for them all) and `override` what one of them adds to it, so that a scene's file holds only
# what is its own; `merge` is the loader's rule, which checks the two.

PARTS = {"sprite", "body", "collider", "animator", "audio", "canvas", "rect", "label", "image",
         "button", "slider"}


def merge(base, over):
    """`base` with `over` applied, as the scene loader does it (a new object)."""
    out = json.loads(json.dumps(base))
    for k, v in over.items():
        if k == "template":
            continue
        b = out.get(k)
        if k == "components" and isinstance(b, list) and isinstance(v, list):
            unmatched = {}
            for i, c in enumerate(b):
                unmatched.setdefault(c.get("type"), []).append(i)
            for c in v:
                free = unmatched.get(c.get("type"))
                if not free:
                    b.append(c)
                    continue
                target = b[free.pop(0)]
                for ck, cv in c.items():
                    if ck == "fields" and isinstance(cv, dict) and isinstance(
                            target.get("fields"), dict):
                        target["fields"].update(cv)
                    else:
                        target[ck] = cv
        elif k == "children" and isinstance(b, list) and isinstance(v, list):
            by_name = {}
            for i, c in enumerate(b):
                by_name.setdefault(c.get("name"), i)
            for c in v:
                i = by_name.get(c.get("name")) if "template" not in c else None
                if i is not None:
                    b[i] = merge(b[i], c)
                else:
                    b.append(c)
                    by_name.setdefault(c.get("name"), len(b) - 1)
        elif k in PARTS and isinstance(v, dict) and isinstance(b, dict):
            b.update(v)
        else:
            out[k] = v
    return out


def _names(children):
    return [c.get("name") for c in children]


def _types(components):
    return [c.get("type") for c in components]


def shared(objs):
    """What every one of `objs` holds alike: keys with the same value, parts' equal settings,
    components' equal fields (when all have the same components in the same order) and shared
    children (when all have the same children in the same order)."""
    out = {}
    for k, v in objs[0].items():
        vals = [o.get(k) for o in objs]
        if any(k not in o for o in objs):
            continue
        if all(x == v for x in vals):
            out[k] = v
        elif k == "children" and all(_names(x) == _names(v) for x in vals):
            out[k] = [shared([x[i] for x in vals]) for i in range(len(v))]
        elif k == "components" and all(_types(x) == _types(v) for x in vals):
            out[k] = [shared([x[i] for x in vals]) for i in range(len(v))]
        elif (k in PARTS or k == "fields") and all(isinstance(x, dict) for x in vals):
            out[k] = {s: sv for s, sv in v.items() if all(s in x and x[s] == sv for x in vals)}
    return out


def override(full, base):
    """The least an object naming the template `base` must say to become `full`."""
    missing = [k for k in base if k not in full]
    if missing:
        raise ValueError("the template holds %s, which the object lacks" % missing)
    over = {}
    for k, v in full.items():
        b = base.get(k)
        if k in base and v == b:
            continue
        if k == "children" and isinstance(b, list) and _names(b) == _names(v):
            over[k] = [dict({"name": c["name"]}, **override(c, bc))
                       for c, bc in zip(v, b) if c != bc]
        elif k == "components" and isinstance(b, list) and _types(b) == _types(v):
            # Matched by type in order: a changed component needs the ones of its type before it.
            changed = [c != bc for c, bc in zip(v, b)]
            keep = [any(changed[j] for j in range(i, len(v)) if v[j]["type"] == v[i]["type"])
                    for i in range(len(v))]
            over[k] = [dict({"type": c["type"]}, **override(c, bc))
                       for c, bc, kept in zip(v, b, keep) if kept]
        elif (k in PARTS or k == "fields") and isinstance(b, dict) and isinstance(v, dict):
            if any(s not in v for s in b):
                raise ValueError("the template's %s holds settings the object lacks" % k)
            over[k] = {s: sv for s, sv in v.items() if s not in b or b[s] != sv}
        else:
            over[k] = v
    return over


def relative_paths(obj, root):
    """`obj` (a copy) with its references into itself, "ROOT/..." in component fields and
    binding targets, written as a template's own ("./...")."""
    def rel(v):
        if isinstance(v, str) and v.startswith(root + "/"):
            return "./" + v[len(root) + 1:]
        if isinstance(v, list):
            return [rel(x) for x in v]
        return v

    out = json.loads(json.dumps(obj))
    for c in out.get("components", []):
        if "fields" in c:
            c["fields"] = {k: rel(v) for k, v in c["fields"].items()}
    for part in ("button", "slider"):
        for k, v in out.get(part, {}).items():
            if isinstance(v, list):
                for b in v:
                    if isinstance(b, dict) and "target" in b:
                        b["target"] = rel(b["target"])
    if "children" in out:
        out["children"] = [relative_paths(c, root) for c in out["children"]]
    return out


def without_links(obj, outside):
    """`obj` less what refers out of it, which a template cannot hold: component fields for
    which `outside(value)` holds and button bindings whose target does (the scenes that copy
    the template give those)."""
    out = json.loads(json.dumps(obj))
    for c in out.get("components", []):
        if "fields" in c:
            c["fields"] = {k: v for k, v in c["fields"].items()
                           if not (outside(v) or isinstance(v, list) and any(map(outside, v)))}
    for part in ("button", "slider"):
        p = out.get(part, {})
        for k in [k for k, v in p.items() if isinstance(v, list) and any(
                isinstance(b, dict) and outside(b.get("target")) for b in v)]:
            del p[k]
    if "children" in out:
        out["children"] = [without_links(c, outside) for c in out["children"]]
    return out
