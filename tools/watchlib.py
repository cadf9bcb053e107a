""""Watch" in the levels: the button on the result and game-over screens and the watch bar over
the watched run (src/menus/WatchBar.h): back to the screen, pause, 2x, share, and how the watch
goes.
The bar is tagged "WatchOverlay": while a run is watched, the window draws it alone over that
run. Used by tools/scenelib.py (the screens) and the level generators (the bar on the canvas).
"""
from scenelib import CREAM, image, label

BAR = "Canvas/WatchBar"


def watch_button(screen, pos, size=110):
    """The screen's Watch button (`screen`: its path, hidden while watching)."""
    return {"name": "WatchButton", "position": pos, "rect": {"size": [size, size]},
            "image": {"sprite": "button_round"},
            "button": {"onClick": [{"target": screen + "/WatchButton", "component": "WatchButton",
                                    "operation": "Watch"}]},
            "components": [{"type": "WatchButton", "fields": {"bar": BAR, "screen": screen}}],
            "children": [image("Icon", [0, 0], (size * 0.6, size * 0.6), "icon_video")]}


def watch_bar():
    """The strip at the bottom of the screen over the watched run."""
    def button(name, x, op, icon=None, text=None, shortcut=None):
        b = {"name": name, "position": [x, 0], "rect": {"size": [84, 84]},
             "image": {"sprite": "button_round"},
             "button": {"onClick": [{"target": BAR, "component": "WatchBar", "operation": op}]},
             "children": []}
        if icon:
            b["children"].append(image("Icon", [0, 0], (48, 48), icon))
        if text:
            b["children"].append(label("Text", [0, 0], text, 30, (80, 44), CREAM))
        if shortcut:
            b["button"]["shortcut"] = shortcut
        return b

    pause = button("Pause", -330, "TogglePause", shortcut="p")
    pause["children"] = [image("PauseIcon", [0, 0], (48, 48), "icon_pause"),
                         image("PlayIcon", [0, 0], (48, 48), "icon_play", active=False)]
    return {"name": "WatchBar", "tag": "WatchOverlay", "active": False, "position": [0, -300],
            "rect": {"size": [1000, 110], "anchor": "bottom"},
            "image": {"sprite": "panel_dark", "color": [1, 1, 1, 0.85]},
            "components": [{"type": "WatchBar", "fields": {
                "label": BAR + "/Label", "pauseIcon": BAR + "/Pause/PauseIcon",
                "playIcon": BAR + "/Pause/PlayIcon", "speedText": BAR + "/Speed/Text",
                "sharedBand": BAR + "/SharedBand", "sharedText": BAR + "/SharedBand/Text"}}],
            "children": [
                button("Back", -440, "Back", icon="icon_back", shortcut="back"),
                pause,
                button("Speed", -220, "ToggleSpeed", text="2x", shortcut="right"),
                {"name": "Share", "position": [-90, 0], "rect": {"size": [130, 70]},
                 "image": {"sprite": "button_blue"},
                 "button": {"onClick": [{"target": BAR, "component": "WatchBar",
                                         "operation": "Share"}]},
                 "children": [label("Text", [0, 0], "Share", 28, (120, 44), CREAM)]},
                label("Label", [235, 0], "Loading your run...", 28, (470, 60), CREAM, align=-1),
                image("SharedBand", [0, 80], (1000, 40), "panel_dark", active=False,
                      children=[label("Text", [0, 0], "", 22, (980, 34), CREAM)]),
            ]}
