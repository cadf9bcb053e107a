#!/usr/bin/env python3
"""Writes the scene data of the menu screens: the splash (content/scenes/menus/Splash.json and
its timer content/anim/splash.json), the main menu (Main.json), the world selection
(SelectWorld.json), the shop (Shop.json) and the two worlds' level lists (SelectLevelEarth.json,
SelectLevelFire.json).

Every screen is one canvas at the 1280x720 reference resolution: (0, 0) is the centre of the
screen, y up, so the reference screen spans x -640..640 and y -360..360. Wider or taller screens
see more around it: the backdrops and shades fill the whole screen, the back buttons and coin
balances keep to their corners (anchors, see tools/scenelib.py), the rest stays centred.

Buttons: the menu buttons react to pointer press and release on their on-screen box (their
icon and text children pass the pointer on to them). Each has a "Glow" child, a faint overlay
that its component shows while it is touched; the glow sits inside its button so that it goes
away with it.

Usage: tools/make_menu_scenes.py
"""
import os

import optionslib
import scenelib as lib
from scenelib import (CREAM, GOLD, SHADE, canvas, click_button, cue, image, label, menu_button,
                      music)

ANIM = lib.ANIM


# --- small builders

def backdrop(sprite="bg_menu"):
    return lib.anchored(image("Backdrop", [0, 0], (1280, 720), sprite), "fill")


def shade():
    """Dims the whole screen behind a board."""
    return lib.anchored(image("Shade", [0, 0], (1280, 720), "white", color=SHADE), "fill")


def coin_balance(path):
    """The shared coin balance, top right: the coin panel keeps it and the store in step."""
    return {"name": "Coins", "position": [520, 318],
            "rect": {"size": [200, 56], "anchor": "top-right"},
            # Opaque, as in the levels: the night sky's stars showed through as specks.
            "image": {"sprite": "panel_dark"},
            "components": [{"type": "coinpanel", "fields": {"cointext": path + "/Coins/Text"}}],
            "children": [image("Icon", [-70, 0], (40, 40), "icon_coin"),
                         # Room for a five-digit balance on one line ("12345 G").
                         label("Text", [25, 0], "0 G", 28, (140, 50), GOLD, align=-1)]}


def back_button(menu, pos=(-570, 300)):
    # Its hover look is the absolute scale (1, 1), so its base scale stays 1. A phone's back
    # gesture presses it too.
    o = menu_button("Back", list(pos), (88, 88), "button_round", "buttonback", {"menu": menu},
                    icon="icon_back")
    o["button"]["shortcut"] = "back"
    return lib.anchored(o, "top-left")


def video_offer(pos=(348, 318), anchor="top-right"):
    """The "watch a video, +1 coin" offer, by default top right beside the coin balance: shown
    only while a rewarded video is loaded (the scene's AdsManager asks for one). Its object keeps
    the offer's component running while the button itself is hidden. On a small phone it grows
    to a finger's size away from its corner (on a 568x320 phone to over twice its size), so it
    is narrow: grown, it still ends short of a centred title 240 units wide."""
    return {"name": "Video", "components": [
        {"type": "RewardVideoOffer", "fields": {"button": "Canvas/Video/Watch"}}], "children": [
        lib.anchored(click_button("Watch", list(pos), (124, 70), "button_green", [
            {"target": "AdsManager", "component": "AdsManager",
             "operation": "DisplayRewardVideo"}], active=False) | {
            "children": [image("Icon", [-38, 0], (40, 40), "icon_video"),
                         label("Text", [18, 0], "Watch\n+1 coin", 16, (84, 54), CREAM)]},
                     anchor)]}


def ads_manager():
    """The ad placement the video offer shows its video through; its closed video pays the coin."""
    return {"name": "AdsManager", "components": [{"type": "AdsManager"}]}


def scene(comment, objects, templates=None):
    s = {"comment": comment + " Written by tools/make_menu_scenes.py; change it there."}
    if templates:
        s["templates"] = templates
    s["objects"] = lib.route_sounds(objects)
    return s


# --- the screens

def splash():
    timer = {
        "comment": "The splash screen's timer: calls Splash (load the main menu) after 2 s.",
        "default": "show",
        "states": {"show": {"length": 2.5, "loop": False,
                            "events": [{"time": 2.0, "call": "Splash"}]}},
    }
    lib.write_json(os.path.join(ANIM, "splash.json"), timer, 2)
    return scene("The splash screen: the title for 2 s, then the main menu.", [
        {"name": "Splash", "animator": "splash", "components": [{"type": "Splashscreen"}]},
        canvas([
            backdrop(),
            image("Rays", [0, 60], (640, 640), "light_rays", color=[1, 0.9, 0.6, 0.45]),
            image("Logo", [0, 80], (220, 220), "logo_ember"),
            label("Title", [0, -90], "EMBERSTONE", 96, (1000, 120), GOLD),
            label("Subtitle", [0, -170], "a ninja's run through earth and fire", 30, (900, 50),
                  CREAM),
            label("Loading", [0, -300], "loading...", 24, (400, 40), [1, 1, 1, 0.7]),
        ]),
    ])


MENU = "Canvas/Menu/"
MAIN_BUTTONS = {"buttonstart": MENU + "Start", "buttonstore": MENU + "Shop",
                "buttonoption": MENU + "Options", "buttonexit": MENU + "Exit"}


def main_menu():
    board = "Canvas/OptionBoard"
    size = (340, 80)

    return scene("The main menu: play, shop, options (sound, touch controls, keys, game) and "
                 "exit.", [
        {"name": "Sounds", "children": [
            cue("button sound", "button"), cue("buttonback", "buttonback"),
            cue("Run", "run"), cue("Swish", "shuriken"), music("music_menu")]},
        # The mixer groups follow the sliders through these two parameters.
        {"name": "Settings", "components": [{"type": "settingsound", "fields": {
            "audiomixer": "Music", "soundfxMixer": "SFX"}}]},
        {"name": "Volumes", "components": [{"type": "Audiomanager", "fields": {
            "theme": "Sounds/Music", "kunai": "Sounds/button sound",
            "shuriken": "Sounds/buttonback", "run": "Sounds/Run", "zovivuzave": "Sounds/Swish",
            "BGM": board + "/Sound/MusicSlider", "SFX": board + "/Sound/EffectsSlider"}}]},
        {"name": "Quit", "components": [{"type": "ExitGame"}]},
        canvas([
            backdrop(),
            image("Rays", [0, 240], (560, 560), "light_rays", color=[1, 0.9, 0.6, 0.3]),
            image("Logo", [-390, 250], (110, 110), "logo_shuriken"),
            image("Logo2", [390, 250], (110, 110), "logo_shuriken"),
            label("Title", [0, 262], "EMBERSTONE", 84, (700, 100), GOLD),
            label("Subtitle", [0, 190], "Run. Jump. Throw.", 30, (600, 44), CREAM),
            image("Ninja", [-420, -150], (260, 260), "ninja_idle_0"),
            image("Ninja2", [420, -150], (260, 260), "ninja2_idle_0", scale=[-1, 1, 1]),
            coin_balance("Canvas"),
            {"name": "Menu", "children": [
                image("Panel", [0, -110], (440, 430), "panel_wood"),
                menu_button("Start", [0, 40], size, "button_green", "buttonmenustart",
                            {"Button_startclick": MENU + "Start/Glow"}, "icon_play", "PLAY"),
                menu_button("Shop", [0, -60], size, "button_blue", "buttonshop",
                            {"Button_startclick": MENU + "Shop/Glow"}, "icon_shop", "SHOP"),
                menu_button("Options", [0, -160], size, "button", "buttonoption",
                            dict({"Button_optionclick": MENU + "Options/Glow",
                                  "OptionBoard": board}, **MAIN_BUTTONS),
                            "icon_settings", "OPTIONS"),
                menu_button("Exit", [0, -260], size, "button_grey", "buttonexit",
                            {"Button_exitclick": MENU + "Exit/Glow"}, "icon_exit", "EXIT"),
            ]},
            optionslib.options_board(board, menu_button(
                "Close", [440, 292], (76, 76), "button_round", "buttonx",
                dict({"OptionBoard": board}, **MAIN_BUTTONS), icon="icon_close"), sound=True),
        ]),
    ])


def select_world():
    worlds = "Canvas/Worlds/"
    return scene("World selection: the earth world, the fire world once the stone boss's stage "
                 "is unlocked (the last earth level finished), and back to the main menu.", [
        {"name": "Sounds", "children": [
            cue("button sound", "button"), cue("buttonback", "buttonback"),
            cue("PortalEnter sound", "portal_enter"), cue("coin sound", "coin"),
            cue("Run", "run"), music("music_menu")]},
        {"name": "Audio", "components": [{"type": "audioworld", "fields": {
            "run": "Sounds/Run", "backsound": "Sounds/buttonback",
            "portalenter": "Sounds/PortalEnter sound", "worldtheme": "Sounds/Music",
            "coin": "Sounds/coin sound"}}]},
        ads_manager(),
        canvas([
            backdrop(),
            lib.anchored(label("Title", [0, 290], "Choose your world", 60, (800, 80), GOLD),
                         "top"),
            back_button("Main"),
            coin_balance("Canvas"),
            video_offer((566, -305), "bottom-right"),  # clear of the title and the worlds
            {"name": "Worlds", "components": [{"type": "portalunlock", "fields": {
                "ElementalPortalFire": worlds + "Fire",
                "ElementalPortalFireblank": worlds + "FireLocked",
                "Comingsoon": worlds + "Comingsoon", "Comingsoon2": worlds + "Comingsoon2"}}],
             "children": [
                 image("EarthRays", [-260, 10], (480, 480), "light_rays",
                       color=[1, 1, 0.8, 0.6], active=False),
                 menu_button("Earth", [-260, 10], (320, 320), "world_earth", "buttonworld",
                             {"Button_levelclick": worlds + "EarthRays",
                              "world": "SelectLevelEarth"}, with_glow=False),
                 label("EarthText", [-260, -195], "Earth", 48, (180, 60), CREAM),
                 image("FireRays", [260, 10], (480, 480), "light_rays",
                       color=[1, 0.7, 0.4, 0.6], active=False),
                 menu_button("Fire", [260, 10], (320, 320), "world_fire", "buttonworld",
                             {"Button_levelclick": worlds + "FireRays",
                              "world": "SelectLevelFire"}, with_glow=False, active=False),
                 image("FireLocked", [260, 10], (320, 320), "world_fire",
                       color=[0.35, 0.33, 0.4, 1], children=[
                           image("Lock", [0, 0], (110, 110), "icon_lock"),
                           label("Hint", [0, -80], "Visit Earth first", 26,
                                 (300, 40), CREAM)]),
                 label("FireText", [260, -195], "Fire", 48, (180, 60), CREAM),
                 label("Comingsoon", [0, -280], "More worlds coming soon", 30, (700, 44), GOLD,
                       active=False),
                 image("Comingsoon2", [0, -240], (60, 60), "icon_star", active=False),
             ]},
        ]),
    ])


# Shop catalogue: (item, name shown, icon, price label, buy operation, label field, button
# field). The prices are the shop component's; these labels only show them.
ITEMS = [
    ("Ninja2", "Mei", "ninja2_icon", "200 G", "BuyNinja2", "Ninja2Text", "BuybuttonNinja2"),
    ("Kunai", "Kunai", "icon_kunai", "100 G", "BuyKunai", "kunaiText", "Buybuttonkunai"),
    ("Shuriken", "Shuriken", "icon_shuriken", "200 G", "BuyShuriken", "shurikenText",
     "Buybuttonshuriken"),
    ("Fuma", "Fuma", "icon_fuma", "300 G", "BuyFuma", "fumaText", "Buybuttonfuma"),
    ("Katana", "Katana", "icon_katana", "400 G", "BuyKatana", "katanaText", "Buybuttonkatana"),
]
WEAPONS = [("Kunai", "icon_kunai", "selectweapon1"), ("Shuriken", "icon_shuriken", "selectweapon2"),
           ("Fuma", "icon_fuma", "selectweapon3"), ("Katana", "icon_katana", "selectweapon4")]


def runner(name, who):
    """The ninja in use running on the spot beside the loadout: its run clip (content/anim/
    NAME_run.json), drawn in the box of a menu image."""
    return {"name": name, "position": [-440, -235], "rect": {"size": [140, 140]},
            "sprite": {"sprite": who + "_run_0", "size": [140, 140]}, "animator": who + "_run"}


def shop():
    items = "Canvas/Items/"
    sel = "Canvas/Loadout/"

    def select(op):
        return [{"target": "Canvas/Loadout", "component": "SelectPlayer", "operation": op}]

    cards = []
    fields = {"CoinsAmountText": "Canvas/Coins/Text"}
    for i, (key, shown, icon, price, op, text_field, button_field) in enumerate(ITEMS):
        card = key + "Card"
        fields[text_field] = items + card + "/Price"
        fields[button_field] = items + card + "/Buy"
        buy = click_button("Buy", [0, -105], (150, 56), "button_green",
                           [{"target": "Canvas/Items", "component": "Shopmanager",
                             "operation": op}], text="BUY", text_size=28)
        # Grey while it can't be pressed (too few coins, or sold).
        buy["button"]["lockedSprite"] = "button_grey"
        # Too few coins: the press says how many are missing (the buy rules are the shop's).
        buy["button"]["onRefused"] = [{"target": "Canvas/Items", "component": "ShopPrices",
                                       "operation": "TooFewCoins", "argument": i}]
        cards.append(image(card, [-480 + 240 * i, 60], (210, 290), "panel_wood", children=[
            image("Icon", [0, 65], (110, 110), icon),
            label("Name", [0, -15], shown, 32, (200, 44), CREAM),
            label("Price", [0, -55], price, 30, (200, 40), GOLD),
            buy,
        ]))
    prices = [{"type": "ShopPrices", "fields": {
        "prices": [items + key + "Card/Price" for key, *_ in ITEMS],
        "message": "Canvas/Items/Message"}}]

    def entry(name, pos, icon, text, op, active=True):
        # "Chosen": the tick on the entry of the stored choice (LoadoutMarks).
        return click_button(name, pos, (150, 150), "button_blue", select(op), active=active,
                            icon=None, text=None) | {"children": [
                                image("Icon", [0, 12], (96, 96), icon),
                                label("Text", [0, -55], text, 24, (140, 32), CREAM),
                                image("Chosen", [55, 55], (48, 48), "icon_check",
                                      active=False)]}

    def picker(name, title, entries, back_op):
        # PickerLayout (on the loadout) sizes the panel to the entries shown and keeps the
        # close button at its corner.
        return {"name": name, "active": False, "children": [
            shade(),
            image("Panel", [0, 0], (660, 320), "panel_wood"),
            label("Title", [0, 125], title, 44, (600, 60), GOLD),
        ] + entries + [
            click_button("Back", [316, 166], (76, 76), "button_round", select(back_op),
                         icon="icon_close")]}

    def layout(board, entries):
        return {"type": "PickerLayout", "fields": {
            "panel": sel + board + "/Panel", "close": sel + board + "/Back",
            "entries": [sel + board + "/" + e["name"] for e in entries if "button" in e]}}

    # The kunai is every level's weapon before any choice, so its entry is always there; the
    # others once bought (PlayerBuy). PlayerBuy's kunai entry is then only a marker of the sale.
    weapon_entries = [entry(n + "Entry", [180 * i - 270, -20], icon, n, op, active=i == 0)
                      for i, (n, icon, op) in enumerate(WEAPONS)]
    weapon_entries.append({"name": "KunaiBought", "active": False})
    ninja_entries = [
        entry("Ninja1Entry", [0, -20], "ninja_icon", "Kage", "selectplayer1"),
        entry("Ninja2Entry", [90, -20], "ninja2_icon", "Mei", "selectplayer2", active=False)]
    return scene("The shop: the second ninja and the weapons for coins, the choice of ninja and "
                 "weapon for the levels, and the free reward chest.", [
        {"name": "Sounds", "children": [
            cue("cash sound", "cash"), cue("coin sound", "coin"), cue("buttonback", "buttonback"),
            music("music_menu")]},
        # Sets the shop's sources to the stored volumes, as the level lists' does.
        {"name": "Audio", "components": [{"type": "audioportalearth", "fields": {
            "buttonsound": "Sounds/cash sound", "backsound": "Sounds/buttonback",
            "naturetheme": "Sounds/Music"}}]},
        ads_manager(),
        canvas([
            backdrop(),
            label("Title", [0, 300], "Shop", 64, (240, 80), GOLD),
            back_button("Main"),
            coin_balance("Canvas"),
            video_offer(),
            # The free chest: opens for coins, then waits half an hour of wall-clock time.
            # Before the loadout, whose choice panels cover the whole screen.
            {"name": "Chest", "position": [440, -225], "rect": {"size": [190, 150]},
             "image": {"sprite": "chest_closed"},
             "button": {"onClick": [{"target": "Canvas/Chest", "component": "chestreward",
                                     "operation": "ClickChest"}]},
             "components": [{"type": "chestreward", "fields": {
                 "RewardTimertext": "Canvas/Chest/Timer", "coinreward": 25,
                 "MilliSecondToWait": 1800000, "coin": "Canvas/Chest/Coin"}}],
             "children": [
                 label("Title", [0, 100], "Free chest", 28, (240, 40), GOLD),
                 label("Timer", [0, -100], "", 26, (240, 40), CREAM),
                 image("Coin", [0, 20], (70, 70), "icon_coin", active=False)]},
            {"name": "Items", "components": [{"type": "Shopmanager", "fields": fields}] + prices,
             "children": cards + [
                 label("Message", [0, -108], "", 28, (760, 40), [1, 0.6, 0.5, 1], active=False)]},
            {"name": "Loadout", "components": [
                {"type": "PlayerBuy", "fields": {
                    "ninja2": sel + "NinjaPanel/Ninja2Entry",
                    "weapon1": sel + "WeaponPanel/KunaiBought",
                    "weapon2": sel + "WeaponPanel/ShurikenEntry",
                    "weapon3": sel + "WeaponPanel/FumaEntry",
                    "weapon4": sel + "WeaponPanel/KatanaEntry",
                    "ninjagirlrun": sel + "Runners/Mei/MeiRun"}},
                {"type": "SelectPlayer", "fields": {
                    "Ninjaselectpanel": sel + "NinjaPanel", "WeaponSelectPanel": sel + "WeaponPanel",
                    "icon": sel + "Ninja/Marker1", "icon2": sel + "Ninja/Marker2",
                    "iconweapon": sel + "Weapon/Marker1", "iconweapon2": sel + "Weapon/Marker2",
                    "iconweapon3": sel + "Weapon/Marker3",
                    "iconweapon4": sel + "Weapon/Marker4"}},
                {"type": "LoadoutMarks", "fields": {
                    "ninjaSlot": [sel + "Ninja/Marker1", sel + "Ninja/Marker2"],
                    "weaponSlot": [sel + "Weapon/Marker%d" % n for n in (1, 2, 3, 4)],
                    "ninjaMarks": [sel + "NinjaPanel/Ninja%dEntry/Chosen" % n for n in (1, 2)],
                    "weaponMarks": [sel + "WeaponPanel/%sEntry/Chosen" % n
                                    for n, _, _ in WEAPONS]}},
                layout("NinjaPanel", ninja_entries), layout("WeaponPanel", weapon_entries)],
             "children": [
                 image("Panel", [-215, -225], (630, 200), "panel_dark"),
                 label("Title", [-215, -150], "Your loadout", 30, (400, 40), GOLD),
                 # The ninja in use runs beside the slots, the other one not: Mei's figure,
                 # which the shop shows once she is bought, only shows while she is chosen.
                 {"name": "Runners", "components": [{"type": "LoadoutMarks", "fields": {
                     "ninjaSlot": [sel + "Runners/Kage", sel + "Runners/Mei"]}}],
                  "children": [
                      {"name": "Kage", "children": [
                          runner("KageRun", "ninja")]},
                      {"name": "Mei", "active": False, "children": [
                          runner("MeiRun", "ninja2") | {"active": False}]}]},
                 # The slots picture the stored choice (LoadoutMarks), this visit's or an
                 # earlier one's.
                 click_button("Ninja", [-262, -240], (210, 110), "button_blue",
                              select("Ninjaselect"), text=None) | {"children": [
                                  image("Marker1", [-50, 0], (80, 80), "ninja_icon"),
                                  image("Marker2", [-50, 0], (80, 80), "ninja2_icon",
                                        active=False),
                                  label("Text", [40, 0], "Ninja", 26, (100, 36), CREAM)]},
                 click_button("Weapon", [-32, -240], (210, 110), "button_blue",
                              select("WeaponSelect"), text=None) | {"children": [
                                  image("Marker1", [-60, 0], (64, 64), "icon_kunai",
                                        active=False),
                                  image("Marker2", [-60, 0], (64, 64), "icon_shuriken",
                                        active=False),
                                  image("Marker3", [-60, 0], (64, 64), "icon_fuma",
                                        active=False),
                                  image("Marker4", [-60, 0], (64, 64), "icon_katana",
                                        active=False),
                                  label("Text", [34, 0], "Weapon", 24, (120, 36), CREAM)]},
                 picker("NinjaPanel", "Choose your ninja", ninja_entries, "backpanelninja"),
                 picker("WeaponPanel", "Choose your weapon", weapon_entries, "backpanelweapon"),
             ]},
        ]),
    ])


def level_select(prefix, manager, template_field, list_field, record_type, text_field,
                 backdrop, theme, title, boss):
    """A world's level list under the world's name: one record per level 1..29, level 1
    unlocked by the scene; the boss stage's button shows the boss (`boss`, a sprite)."""
    button = {
        "name": "LevelButton",
        "tag": "LevelButton",
        "rect": {"size": [110, 110]},
        "image": {"sprite": "level_button"},
        # Locked: grey, with a lock where a finished level shows its stars.
        "button": {"pressable": False, "lockedSprite": "level_locked", "lockedIcon": "icon_lock"},
        "components": [{
            "type": "LevelButtonNew",
            "fields": {"LevelText": "./Label", "star1": "./Star1", "star2": "./Star2",
                       "star3": "./Star3", "STAR2": None, "STAR3": None,
                       "Portrait": "./Portrait", "Beaten": "./Beaten", "Slots": "./Slots"},
        }],
        "children": [
            # Above the lock a locked button draws along its bottom edge (children go over it).
            {"name": "Portrait", "active": False, "position": [0, 12], "rect": {"size": [76, 76]},
             "image": {"sprite": boss}},
            {"name": "Label", "rect": {"size": [110, 60]}, "label": {"text": "", "fontSize": 40}},
            # The three places a level's stars light up in, so that one star of three reads as
            # such (under the stars; shown on the levels that can be played).
            {"name": "Slots", "active": False, "children": [
                {"name": "Slot%d" % (i + 1), "position": [-35 + 35 * i, -40],
                 "rect": {"size": [30, 30]}, "image": {"sprite": "star_slot"}}
                for i in range(3)]},
            {"name": "Star1", "active": False, "position": [-35, -40], "rect": {"size": [30, 30]},
             "image": {"sprite": "star_on"}},
            {"name": "Star2", "active": False, "position": [0, -40], "rect": {"size": [30, 30]},
             "image": {"sprite": "star_on"}},
            {"name": "Star3", "active": False, "position": [35, -40], "rect": {"size": [30, 30]},
             "image": {"sprite": "star_on"}},
            # A beaten boss wears a crown and says so where a level shows its stars (a boss
            # stage keeps no stars).
            {"name": "Beaten", "active": False, "children": [
                image("Crown", [0, 60], (56, 42), "crown"),
                image("Plate", [0, -40], (100, 30), "hud_plate", children=[
                    label("Text", [0, 0], "Beaten", 22, (100, 30), GOLD)]),
            ]},
        ],
    }
    records = []
    for n in range(1, lib.BOSS_STAGE + 1):
        records.append({
            "name": "Record%d" % n,
            "components": [{"type": record_type, "fields": dict({
                text_field: str(n), "Unlocked": 1 if n == 1 else 0,
                "IsInteractable": n == 1}, **({"portrait": boss} if n == lib.BOSS_STAGE else {}))}],
        })
    sounds = [cue("button sound", "button"), cue("buttonback", "buttonback"), music(theme)]
    objects = [{"name": "Sounds", "children": sounds}]
    # The menu scene's audio component sets its sources to the stored volumes (both worlds).
    objects.append({"name": "Audio", "components": [{"type": "audioportalearth", "fields": {
        "buttonsound": "Sounds/button sound", "backsound": "Sounds/buttonback",
        "naturetheme": "Sounds/Music"}}]})
    # Back to the world selection, bottom left below the list (base scale 1: its hover look
    # is the absolute scale (1, 1)).
    back = {"name": "Back", "position": [-570, -300],
            "rect": {"size": [88, 88], "anchor": "bottom-left"},
            "image": {"sprite": "button_round"}, "button": {"shortcut": "back"},
            "components": [{"type": "buttonback", "fields": {"menu": "SelectWorld"}}],
            "children": [{"name": "Icon", "rect": {"size": [52, 52]},
                          "image": {"sprite": "icon_back"}}]}
    return {
        "templates": {"LevelButton": button},
        "objects": lib.route_sounds(objects) + [
            canvas([
                {"name": "Backdrop", "rect": {"size": [1280, 720], "anchor": "fill"},
                 "image": {"sprite": backdrop}},
                lib.anchored(label("Title", [0, 310], title, 52, (600, 70), GOLD), "top"),
                # Below the title: four rows of eight.
                {"name": "Spacer", "position": [0, -36], "rect": {"size": [1100, 560]}},
                back,
            ]),
            {"name": "Records", "active": False, "children": records},
            {"name": "LevelManager", "components": [{"type": manager, "fields": {
                template_field: {"template": "LevelButton"},
                "Spacer": "Canvas/Spacer",
                list_field: ["Records/Record%d" % n for n in range(1, lib.BOSS_STAGE + 1)],
            }}]},
        ],
    }


def main():
    for name, build in [("Splash", splash), ("Main", main_menu), ("SelectWorld", select_world),
                        ("Shop", shop)]:
        lib.write_json(lib.scene_path(name), build())
    # The level lists (written as they always were, two spaces an indent).
    lib.write_json(lib.scene_path("SelectLevelEarth"), level_select(
        "Level", "LevelManagerNew", "levelbutton", "LevelList", "Level", "LevelText", "bg_earth",
        "music_earth", "Earth", "boss_stone_idle_0"), 2)
    lib.write_json(lib.scene_path("SelectLevelFire"), level_select(
        "Fire", "LevelManagerFire", "Firebutton", "FireList", "Fire", "FireText", "bg_fire",
        "music_fire", "Fire", "boss_wizard_idle_0"), 2)


if __name__ == "__main__":
    main()
