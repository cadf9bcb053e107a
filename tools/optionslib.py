"""The options board, as the main menu and every level's pause board carry it: a wooden board
with a tab for each page, one page shown at a time.

- Sound (the main menu only): the music and effects sliders (Part of the volume settings; a
  level applies volumes when it loads, so its pause board has no such page).
- Touch: the touch controls' size (80..150 %) and opacity (30..100 %) and the left-handed layout,
  with a picture of the controls at the bottom of the screen, behind the board, that changes as
  the options do.
- Keys: which key and which gamepad button works move left, move right, jump, fire and pause;
  a press on one waits for the next key; "Reset to defaults".
- Game: screen shake, smooth motion and vibration on or off, and the progress file: export,
  import (checked as the store file is, then confirmed before it replaces anything).

The options live in the store under keys of their own (src/engine/input/PlayerOptions.h,
KeyBindings.h); the board's components (src/menus/Option*.h, KeyBindingsPanel.h) read and write
them. Used by tools/make_menu_scenes.py (the main menu) and tools/scenelib.py (the pause board).
"""
import scenelib as lib
from scenelib import CREAM, GOLD, click_button, image, label

PANEL_Y = 45           # the board's centre; it spans y -245..335, above the touch controls
PANEL_SIZE = (960, 580)
TAB_Y = 225
ROW_LABEL_X = -240     # left-aligned row labels start at x -440, inside the board's -480
CONTROL_X = 150        # sliders and toggles
KEY_X, PAD_X = 60, 320  # the keys page's two columns
SMALL = [1, 1, 1, 0.75]
SLIDER_MIN = 0.0001  # the volume sliders' low end: above 0, which is minus infinity decibels

# (id, store key) of the bindings, in the order the panel's labels go (KeyBindings.h).
BINDINGS = [("left", "Move left"), ("right", "Move right"), ("jump", "Jump"), ("fire", "Fire"),
            ("pause", "Pause")]

# The touch controls as a level places them (scenelib.controls): name, position, icon, size.
PREVIEW = [("Left", [-570, -290], "icon_left", 110), ("Right", [-440, -290], "icon_right", 110),
           ("Jump", [410, -290], "icon_up", 110), ("Fire", [545, -290], "icon_kunai", 120)]


def _row_label(name, y, text):
    return label(name, [ROW_LABEL_X, y], text, 30, (400, 44), CREAM, align=-1)


def _percent(root, name, y, text, key, lo, hi):
    """A percent option: its label, slider and value."""
    path = "%s/%s" % (root, name)
    return {"name": name, "position": [0, y], "components": [
        {"type": "OptionPercent", "fields": {"key": key, "defaultValue": 100,
                                             "slider": path + "/Slider",
                                             "text": path + "/Value"}}], "children": [
        _row_label("Text", 0, text),
        {"name": "Slider", "position": [CONTROL_X - 10, 0], "rect": {"size": [300, 44]},
         "slider": {"min": lo, "max": hi, "value": 100,
                    "wholeNumbers": True, "onValueChanged": [
                        {"target": path, "component": "OptionPercent", "operation": "Set"}]}},
        label("Value", [CONTROL_X + 255, 0], "100 %", 28, (120, 40), GOLD, align=-1)]}


def _toggle(root, name, y, text, key):
    """An on/off option: its label and a button that says On or Off."""
    path = "%s/%s" % (root, name)
    button = click_button("Button", [CONTROL_X - 80, 0], (160, 56), "button_blue",
                          [{"target": path, "component": "OptionToggle",
                            "operation": "Toggle"}], text="Off", text_size=28)
    return {"name": name, "position": [0, y], "components": [
        {"type": "OptionToggle", "fields": {"key": key, "text": path + "/Button/Text",
                                            "mark": path + "/Mark"}}], "children": [
        _row_label("Text", 0, text), button,
        image("Mark", [CONTROL_X + 30, 0], (44, 44), "icon_check", active=False)]}


def sound_page(root):
    """The volume sliders (the main menu's board only)."""
    def slider(name, y, op):
        return {"name": name, "position": [120, y], "rect": {"size": [320, 44]},
                "slider": {"min": SLIDER_MIN, "max": 1, "value": 1, "onValueChanged": [
                    {"target": "Settings", "component": "settingsound", "operation": op}]}}

    return {"name": "Sound", "children": [
        image("MusicIcon", [-240, 100], (64, 64), "icon_music"),
        label("MusicText", [-128, 100], "Music", 30, (120, 44), CREAM, align=-1),
        slider("MusicSlider", 100, "SetBGM"),
        image("EffectsIcon", [-240, 0], (64, 64), "icon_sound"),
        label("EffectsText", [-128, 0], "Sound", 30, (120, 44), CREAM, align=-1),
        slider("EffectsSlider", 0, "SetFX"),
        # A keyboard's hint: not drawn on a phone.
        label("Hint", [0, -150], "Esc quits the game", 22, (500, 36), SMALL)
        | {"tag": "KeyboardHint"},
    ]}


def touch_page(root):
    page = root + "/Touch"
    return {"name": "Touch", "children": [
        _percent(page, "Size", 120, "Size", "TouchSize", 80, 150),
        _percent(page, "Opacity", 40, "Opacity", "TouchOpacity", 30, 100),
        _toggle(page, "LeftHanded", -40, "Left-handed", "TouchLeftHanded"),
        label("Note", [0, -150], "Left-handed: move on the right, jump and throw on the left."
              "\nThe controls below the board show each change.", 22, (860, 64), SMALL),
    ]}


def preview():
    """The touch controls where a level has them, drawn as they are (size, opacity, sides)."""
    return {"name": "Preview", "tag": "TouchPreview", "active": False, "children": [
        {"name": n, "position": pos, "rect": {"size": [size, size], "anchor": lib.corner(pos)},
         "image": {"sprite": icon}} for n, pos, icon, size in PREVIEW]}


def keys_page(root):
    page = root + "/Keys"
    rows = []
    for i, (action, shown) in enumerate(BINDINGS):
        y = 110 - 52 * i

        def binding(col, x, device):
            return click_button(col, [x, y], (240, 46), "button_blue", [
                {"target": page, "component": "KeyBindingsPanel", "operation": "Listen",
                 "argument": "%s %s" % (action, device)}], text="...", text_size=24)

        rows += [_row_label(action.capitalize() + "Text", y, shown),
                 binding(action.capitalize() + "Key", KEY_X, "keyboard"),
                 binding(action.capitalize() + "Pad", PAD_X, "gamepad")]
    fields = {
        "keyboardLabels": ["%s/%sKey/Text" % (page, a.capitalize()) for a, _ in BINDINGS],
        "gamepadLabels": ["%s/%sPad/Text" % (page, a.capitalize()) for a, _ in BINDINGS],
        "message": page + "/Message"}
    return {"name": "Keys", "components": [{"type": "KeyBindingsPanel", "fields": fields}],
            "children": [
                label("KeyboardHeader", [KEY_X, 160], "Keyboard", 24, (240, 34), GOLD),
                label("GamepadHeader", [PAD_X, 160], "Gamepad", 24, (240, 34), GOLD)] + rows + [
                label("Message", [0, -150], "Press a binding, then the key you want", 22,
                      (880, 34), SMALL),
                click_button("Reset", [0, -198], (320, 46), "button_grey", [
                    {"target": page, "component": "KeyBindingsPanel",
                     "operation": "ResetToDefaults"}], text="Reset to defaults", text_size=24)]}


def progress_row(page, y):
    """Export and import of the progress file, with the confirmation an import asks for."""
    path = page + "/Progress"

    def call(op):
        return [{"target": path, "component": "ProgressPanel", "operation": op}]

    return {"name": "Progress", "position": [0, y], "components": [
        {"type": "ProgressPanel", "fields": {"message": path + "/Message",
                                             "confirm": path + "/Confirm"}}], "children": [
        _row_label("Text", 0, "Progress"),
        click_button("Export", [CONTROL_X - 80, 0], (160, 56), "button_green", call("Export"),
                     text="Export", text_size=26),
        click_button("Import", [CONTROL_X + 100, 0], (160, 56), "button_blue", call("Import"),
                     text="Import", text_size=26),
        label("Message", [0, -58], "Keep your progress in a file, or bring it from another "
              "device", 22, (880, 56), SMALL),
        {"name": "Confirm", "active": False, "children": [
            click_button("Replace", [-110, -112], (190, 48), "button_green", call("Replace"),
                         text="Replace", text_size=24),
            click_button("Keep", [110, -112], (190, 48), "button_grey", call("Keep"),
                         text="Keep mine", text_size=24)]}]}


def game_page(root):
    page = root + "/Game"
    return {"name": "Game", "children": [
        _toggle(page, "Shake", 130, "Screen shake", "ScreenShake"),
        _toggle(page, "Smooth", 65, "Smooth motion", "SmoothMotion"),
        _toggle(page, "Vibration", 0, "Vibration", "Haptics"),
        progress_row(page, -90),
    ]}


def options_board(root, close, hides=(), sound=False, active=False):
    """The board at path `root` (its name is the last part). `close` is its close button (the
    main menu's buttonx, or one that calls Close); `hides` are objects hidden while it is open
    (a level's pause board's own panel and buttons)."""
    name = root.rsplit("/", 1)[-1]
    pages = ([("Sound", sound_page)] if sound else []) + [
        ("Touch", touch_page), ("Keys", keys_page), ("Game", game_page)]
    tab_w = 200
    first_x = -(len(pages) - 1) * (tab_w + 20) / 2
    tabs = [click_button("Tab" + p, [first_x + i * (tab_w + 20), TAB_Y], (tab_w, 54), "button",
                         [{"target": root, "component": "OptionsBoard",
                           "operation": "ShowPage", "argument": i}], text=p.upper(),
                         text_size=26)
            for i, (p, _) in enumerate(pages)]
    touch = [p for p, _ in pages].index("Touch")
    board = {"name": name, "components": [{"type": "OptionsBoard", "fields": {
        "tabs": ["%s/Tab%s" % (root, p) for p, _ in pages],
        "pages": ["%s/%s" % (root, p) for p, _ in pages],
        "hides": list(hides), "preview": root + "/Preview", "previewPage": touch}}],
        "children": [
            lib.anchored(image("Shade", [0, 0], (1280, 720), "white", color=lib.SHADE), "fill"),
            preview(),
            image("Panel", [0, PANEL_Y], PANEL_SIZE, "panel_wood"),
            label("Title", [0, 292], "Options", 44, (400, 60), GOLD),
        ] + tabs + [build(root) for _, build in pages] + [close]}
    if not active:
        board["active"] = False
    return board


def close_button(root):
    """The close button of a board opened by OptionsBoard.Open (a level's): back to the pause
    board; the back key presses it too."""
    return {"name": "Close", "position": [440, 292], "rect": {"size": [76, 76]},
            "image": {"sprite": "button_round"},
            "button": {"shortcut": "back", "onClick": [
                {"target": root, "component": "OptionsBoard", "operation": "Close"}]},
            "children": [image("Icon", [0, 0], (46, 46), "icon_close")]}


def options_button(name, pos, board, size=120):
    """The pause board's button that opens the options board at path `board`."""
    return {"name": name, "position": pos, "rect": {"size": [size, size]},
            "image": {"sprite": "button_round"},
            "button": {"onClick": [{"target": board, "component": "OptionsBoard",
                                    "operation": "Open"}]},
            "children": [image("Icon", [0, 0], (size * 0.6, size * 0.6), "icon_settings")]}
