"""How every level looks: one row per level of each world (and its boss stage) in LOOKS, and
the builders that turn a row into the level's scenery. tools/make_levels.py and
tools/make_boss_stages.py put the scenery in the scenes; tools/make_sprites.py draws the art
the rows name (the skies are drawn from the rows themselves).

A world is a journey. Each third of it has its own land (the far range, the middle ground, the
ground and the props that grow there); within a third the levels move through the hours and
the weather, and every level shows a landmark of its own. The earth world goes from a valley
village at dawn through the forests and rivers to the mountains and the stone boss's fortress
at night; the fire world from the scorched foothills past the obsidian wastes into the caldera,
where the wizard's tower comes nearer level by level.

Everything here is drawn only: no body, no collider, nothing the game reads back. What moves
(the weather's frames, the drifting layers) moves with the game clock, so a replay draws the
same picture frame by frame.

Layers, back to front (sorting layers; the play starts at -3: the portal, hazards, ground and
ninja):
  -14 sky (a gradient of the row's hour)   -13 stars, sun or moon, far clouds
  -12 the far range (scrolled slowly)       -11 the landmark
  -10 haze over the far range              -9 the middle ground (scrolled)
   -8 the row's turning lights              -7 clouds          -6 the weather, sliding pillars
   -5 props on the ground (in front of the weather, so that fog and smoke never hide them)

World units as in make_levels.py: the ground's top at y -3.5, the view x -11.7..11.7 at its
widest and y -6.7..6.7 at its tallest.
"""
import random

# --- colours ---------------------------------------------------------------------------------


def rgb(hexa):
    """"#rrggbb" to (r, g, b) in 0..1."""
    h = hexa.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255 for i in (0, 2, 4))


def hexa(c, alpha=None):
    s = "#" + "".join("%02x" % max(0, min(255, round(v * 255))) for v in c)
    return s + ("%02x" % round(alpha * 255) if alpha is not None else "")


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def times(a, b):
    return tuple(x * y for x, y in zip(a, b))


def tint(c, alpha=1.0):
    return [round(v, 3) for v in c] + [alpha]


# --- the hours -------------------------------------------------------------------------------
# sky: top, middle, horizon; light: what the land is lit with (multiplies its colours); haze:
# the colour of the air between the layers and how thick it is; sun: (kind, x, y, colour);
# stars: their opacity; clouds: their colour and opacity; rays: the turning lights' tint.

def hour(sky, light, haze, haze_alpha, sun=None, stars=0.0, clouds=("#ffffff", 0.85),
         rays=("#fff6d0", 0.55)):
    return {"sky": sky, "light": light, "haze": haze, "haze_alpha": haze_alpha, "sun": sun,
            "stars": stars, "clouds": clouds, "rays": rays}


HOURS = {
    # The earth world's day.
    "dawn": hour(("#5d6fa8", "#e99aa0", "#ffd6a0"), "#f2c8b8", "#f7b8a0", 0.35,
                 ("sun", -6.0, -0.2, "#ffd890"), 0.0, ("#ffc0b0", 0.8), ("#ffd0b0", 0.5)),
    "mist": hour(("#8fb0c8", "#c8d8e0", "#eef2ee"), "#d8e0e0", "#eef2f0", 0.6,
                 ("sun", -3.5, 2.6, "#fff8e0"), 0.0, ("#ffffff", 0.7), ("#ffffff", 0.45)),
    "morning": hour(("#4a9ad8", "#8ccbee", "#e2f4f0"), "#ffffff", "#d8eef0", 0.3,
                    ("sun", -2.0, 3.6, "#fff4c8")),
    "late_morning": hour(("#3f8ed8", "#86c6f0", "#d6eef8"), "#fbfbf4", "#cfe6f2", 0.25,
                         ("sun", 1.5, 4.4, "#fff8d8"), 0.0, ("#ffffff", 0.95)),
    "noon": hour(("#2f7fd0", "#6ab8ee", "#bfe4f8"), "#ffffff", "#c4e2f4", 0.2,
                 ("sun", 4.5, 4.8, "#fffbe8")),
    "showers": hour(("#6f8496", "#9aaab4", "#c8d0d0"), "#c8d0d0", "#b8c4c8", 0.45,
                    None, 0.0, ("#8894a0", 0.95), ("#e0e8f0", 0.3)),
    "afternoon": hour(("#3f86c8", "#8cc0e0", "#f2e2b8"), "#fff4e0", "#f0e0c0", 0.25,
                      ("sun", 6.5, 3.0, "#fff0b0")),
    "golden": hour(("#5a7ab8", "#e8b078", "#ffd890"), "#ffd8a0", "#ffcf90", 0.35,
                   ("sun", 7.0, 1.2, "#ffd070"), 0.0, ("#ffe0b0", 0.85), ("#ffd890", 0.6)),
    "forest_morning": hour(("#5a8ab0", "#a8c8c8", "#e0ecd8"), "#e4ecd8", "#dce8d4", 0.5,
                           ("sun", -5.0, 2.2, "#fff4d0"), 0.0, ("#ffffff", 0.7),
                           ("#fff8d0", 0.6)),
    "overcast": hour(("#8290a0", "#a8b4bc", "#d0d4d0"), "#d4d8d4", "#c4cac8", 0.4,
                     None, 0.0, ("#b8c0c8", 0.95), ("#f0f0f0", 0.3)),
    "rain": hour(("#4a5868", "#6f7e8c", "#9aa4a8"), "#a8b0b4", "#8a969c", 0.45,
                 None, 0.0, ("#5c6874", 0.95), ("#d0dce8", 0.25)),
    "clear_after_rain": hour(("#2f86d8", "#7ed0f0", "#e8f8e8"), "#f4fff4", "#d8f4ec", 0.25,
                             ("sun", -1.0, 4.0, "#fffce0"), 0.0, ("#ffffff", 0.9)),
    "bamboo_noon": hour(("#3a90c0", "#90d0d8", "#e8f4d0"), "#f0ffe0", "#e0f0c8", 0.3,
                        ("sun", 3.0, 4.6, "#fffce8"), 0.0, ("#ffffff", 0.8),
                        ("#f8ffd8", 0.6)),
    "late_afternoon": hour(("#4a78b8", "#b8b8c8", "#f8d8a8"), "#ffe8c8", "#f4d4b0", 0.3,
                           ("sun", 6.0, 1.8, "#ffe0a0"), 0.0, ("#fff0d8", 0.85),
                           ("#ffe0b0", 0.55)),
    "sunset": hour(("#3a3a78", "#d86a68", "#ffb060"), "#f0a080", "#f09070", 0.4,
                   ("sun", 5.0, -0.6, "#ff9048"), 0.05, ("#ff9a80", 0.85), ("#ffb080", 0.6)),
    "dusk": hour(("#1e2450", "#6a4a78", "#d88a80"), "#a88898", "#9a7088", 0.35,
                 ("moon", -6.0, 3.6, "#f0e8d0"), 0.35, ("#8a6a88", 0.8), ("#ffd0a0", 0.45)),
    "night": hour(("#0a1028", "#18244a", "#34487a"), "#5a6a98", "#2a3a68", 0.35,
                  ("moon", 4.0, 4.2, "#f4f0dc"), 0.9, ("#3a4a70", 0.7), ("#a8c0ff", 0.35)),
    "moonlit": hour(("#101838", "#243a6a", "#5a7aa0"), "#7a8ab8", "#4a6090", 0.35,
                    ("moon_full", -3.0, 3.8, "#fbf8e8"), 0.7, ("#5a6a90", 0.75),
                    ("#c0d4ff", 0.45)),
    "predawn": hour(("#141a40", "#3a3a70", "#a87890"), "#8a88a8", "#7a6a90", 0.4,
                    ("moon", 7.0, 4.8, "#e8e4d8"), 0.6, ("#6a5a80", 0.75), ("#d0b8e0", 0.4)),
    "mountain_dawn": hour(("#4a60a0", "#f0a0a0", "#ffe0b0"), "#f8d0c0", "#f8c8b0", 0.3,
                          ("sun", -7.5, 0.6, "#ffe0a0"), 0.1, ("#ffd0c8", 0.85),
                          ("#ffe0c0", 0.55)),
    "snow": hour(("#8aa0b8", "#c0ccd8", "#eef0f4"), "#e8eef4", "#e8eef4", 0.55,
                 None, 0.0, ("#dfe6ee", 0.9), ("#ffffff", 0.35)),
    "windy": hour(("#5a7898", "#98a8b8", "#d8d0c0"), "#d8d8d0", "#c8c8c0", 0.35,
                  ("sun", 2.0, 3.4, "#f8f0d0"), 0.0, ("#c8ccd0", 0.95), ("#f0f0e8", 0.4)),
    "storm": hour(("#1e2430", "#3a4450", "#5a6268"), "#7a8088", "#4a5058", 0.45,
                  None, 0.0, ("#2a3038", 0.95), ("#c0d0e0", 0.25)),
    "clearing": hour(("#3a5a88", "#8aa8c0", "#f0e0c0"), "#e8e4d8", "#d8d4c8", 0.3,
                     ("sun", -4.0, 2.0, "#fff0c0"), 0.0, ("#c8ccd8", 0.9), ("#fff4d8", 0.65)),
    "red_sunset": hour(("#2a1a48", "#b84848", "#ff8040"), "#e08068", "#d86a58", 0.4,
                       ("sun", -5.5, -0.4, "#ff7038"), 0.1, ("#c85a5a", 0.85),
                       ("#ff9a70", 0.6)),
    "mountain_dusk": hour(("#141838", "#4a3868", "#b87080"), "#8a7898", "#6a5a80", 0.35,
                          ("moon", 6.5, 2.8, "#e8e0d0"), 0.5, ("#5a4a70", 0.8),
                          ("#e0b0c0", 0.4)),
    "fortress_night": hour(("#06080f", "#101830", "#2a2a48"), "#4a5478", "#1a2038", 0.35,
                           ("moon_full", 6.0, 4.6, "#ffe8c8"), 1.0, ("#2a3048", 0.7),
                           ("#ffc890", 0.4)),

    # The fire world's skies: smoke and glow, dark enough above the ground that the fire
    # hazards falling through them stand out.
    "ember_dawn": hour(("#2a1420", "#6a2a30", "#d8703a"), "#e0a080", "#a04a38", 0.35,
                       ("sun", -5.0, 0.4, "#ffb060"), 0.0, ("#5a2a30", 0.85), ("#ffb070", 0.42)),
    "ash_haze": hour(("#3a3034", "#5a4440", "#a87050"), "#c8a898", "#7a6058", 0.45,
                     ("sun", 2.5, 3.0, "#e8c098"), 0.0, ("#4a3c3c", 0.9), ("#ffd0a0", 0.35)),
    "ashfall": hour(("#2a2428", "#48383a", "#806050"), "#b09890", "#5a4848", 0.5,
                    None, 0.0, ("#3a3234", 0.95), ("#ffb880", 0.32)),
    "meteor_night": hour(("#0c0814", "#24102a", "#6a2030"), "#8a6070", "#3a1828", 0.35,
                         None, 0.7, ("#2a1420", 0.8), ("#ff9060", 0.35)),
    "red_noon": hour(("#3a1410", "#7a2818", "#c85028"), "#f0b090", "#8a3a28", 0.3,
                     ("sun", 4.0, 4.2, "#ffd8a0"), 0.0, ("#6a2a20", 0.85), ("#ffc080", 0.42)),
    "ember_storm": hour(("#1a0c10", "#4a1818", "#a03a20"), "#c88070", "#6a2418", 0.4,
                        None, 0.0, ("#3a1414", 0.9), ("#ff8040", 0.39)),
    "blood_dusk": hour(("#1a0a18", "#5a1428", "#c83a30"), "#c87080", "#7a2030", 0.35,
                       ("sun", -6.5, -0.2, "#ff5a30"), 0.2, ("#4a1424", 0.85),
                       ("#ff7050", 0.39)),
    "eclipse": hour(("#080408", "#1e0c14", "#4a1820"), "#8a6068", "#2a1018", 0.3,
                    ("eclipse", 0.5, 3.6, "#ffd8a0"), 0.8, ("#2a1218", 0.7), ("#ffd0a0", 0.35)),
    "ash_storm": hour(("#3a3430", "#5a5048", "#8a7060"), "#b8a898", "#6a6058", 0.55,
                      None, 0.0, ("#48403c", 0.95), ("#ffb070", 0.24)),
    "violet_dusk": hour(("#140a24", "#3a1848", "#a03a50"), "#b088a8", "#5a2848", 0.35,
                        ("sun", 6.0, 0.2, "#ff7058"), 0.3, ("#3a1a40", 0.85),
                        ("#ff90a0", 0.35)),
    "ember_night": hour(("#06040a", "#1a0a10", "#4a1410"), "#7a5860", "#200a0c", 0.3,
                        None, 0.6, ("#1a0a10", 0.7), ("#ff7030", 0.39)),
    "smoke": hour(("#1e1a1e", "#3a3034", "#6a5048"), "#a09088", "#4a4040", 0.55,
                  None, 0.0, ("#2e2828", 0.95), ("#ffa060", 0.28)),
    "blood_moon": hour(("#0a0410", "#2a0a1a", "#5a1424"), "#a06070", "#2a0a18", 0.3,
                       ("blood_moon", -4.0, 3.8, "#ff6040"), 0.5, ("#2a0a18", 0.75),
                       ("#ff8070", 0.35)),
    "sulphur": hour(("#2a2410", "#5a4818", "#b89030"), "#e8d8a0", "#7a6428", 0.4,
                    ("sun", -2.0, 3.0, "#fff0a0"), 0.0, ("#4a4020", 0.9), ("#fff0a0", 0.35)),
    "lava_glow": hour(("#1a0608", "#4a0e0c", "#e05018"), "#f0a070", "#8a2410", 0.3,
                      None, 0.2, ("#3a0c0c", 0.85), ("#ffb050", 0.45)),
    "obsidian_night": hour(("#08060e", "#1a1228", "#402048"), "#8078a0", "#201830", 0.35,
                           ("moon", 5.0, 4.4, "#e0c8e8"), 0.8, ("#1e1428", 0.75),
                           ("#c0a0ff", 0.28)),
    "cinder_dawn": hour(("#201428", "#703040", "#f0a050"), "#f0b890", "#b05a40", 0.35,
                        ("sun", 7.0, 0.6, "#ffc070"), 0.1, ("#6a3040", 0.85), ("#ffc080", 0.42)),
    "heat_haze": hour(("#3a1808", "#8a3a10", "#f09030"), "#ffd0a0", "#b05a20", 0.35,
                      ("sun", -1.0, 4.6, "#fff0c0"), 0.0, ("#7a3a18", 0.8), ("#ffe0a0", 0.42)),
    "caldera": hour(("#120404", "#3a0808", "#a02010"), "#d08070", "#5a1008", 0.3,
                    None, 0.3, ("#2a0808", 0.8), ("#ff9050", 0.42)),
    "magma": hour(("#200404", "#600c08", "#ff6010"), "#ffb080", "#a02808", 0.3,
                  None, 0.0, ("#4a0a08", 0.85), ("#ffc060", 0.45)),
    "core_night": hour(("#040206", "#140610", "#3a0c10"), "#805060", "#180608", 0.3,
                       ("blood_moon", 3.0, 4.4, "#ff4830"), 0.6, ("#14060a", 0.75),
                       ("#ff6040", 0.35)),
    "tower_gate": hour(("#0c0418", "#3a0c44", "#c83a78"), "#c890c0", "#5a1850", 0.35,
                       ("blood_moon", -5.5, 4.0, "#ff6a50"), 0.6, ("#2a0c30", 0.8),
                       ("#ff80c0", 0.35)),
    "tower_storm": hour(("#0c0818", "#2a1438", "#6a2050"), "#9070a0", "#301838", 0.4,
                        None, 0.3, ("#1c1028", 0.95), ("#d0a0ff", 0.32)),
}


# --- the lands, by third of a world ------------------------------------------------------------
# far, mid: the sprites of the far range and the middle ground; ground, deep: the floor's; flora:
# the props that grow there (the row's trees); landmarks: what may stand in the distance.

LANDS = {
    ("earth", 0): {"far": "far_hills", "mid": "mid_fields", "ground": "ground_earth",
                   "deep": "ground_earth_deep", "flora": ["prop_tree", "prop_pine", "prop_cherry"]},
    ("earth", 1): {"far": "far_ridges", "mid": "mid_forest", "ground": "ground_forest",
                   "deep": "ground_forest_deep",
                   "flora": ["prop_pine", "prop_maple", "prop_bamboo"]},
    ("earth", 2): {"far": "far_peaks", "mid": "mid_rocks", "ground": "ground_mountain",
                   "deep": "ground_mountain_deep",
                   "flora": ["prop_snow_pine", "prop_pine", "prop_dead_tree"]},
    ("fire", 0): {"far": "far_volcanoes", "mid": "mid_ash", "ground": "ground_fire",
                  "deep": "ground_fire_deep",
                  "flora": ["prop_charred", "prop_basalt", "prop_charred"]},
    ("fire", 1): {"far": "far_spires", "mid": "mid_obsidian", "ground": "ground_obsidian",
                  "deep": "ground_obsidian_deep",
                  "flora": ["prop_obsidian", "prop_charred", "prop_basalt"]},
    ("fire", 2): {"far": "far_caldera", "mid": "mid_magma", "ground": "ground_magma",
                  "deep": "ground_magma_deep",
                  "flora": ["prop_basalt", "prop_obsidian", "prop_charred"]},
}

# Landmarks: sprite, size in units (width, height) at scale 1, and the height of its foot: just
# behind the middle ground's top edge, so that the land hides where it stands.
LANDMARKS = {
    "village": ("lm_village", (4.2, 1.65), -2.0),
    "torii": ("lm_torii", (2.6, 2.4), -2.0),
    "pagoda": ("lm_pagoda", (1.9, 4.2), -2.0),
    "watchtower": ("lm_watchtower", (1.6, 3.6), -2.0),
    "castle": ("lm_castle", (4.4, 3.8), -2.0),
    "waterfall": ("lm_waterfall", (3.6, 4.4), -2.0),
    "bridge": ("lm_bridge", (7.0, 2.0), -2.0),
    "great_tree": ("lm_great_tree", (4.0, 4.6), -2.0),
    "temple": ("lm_temple", (4.2, 2.6), -2.0),
    "shrine_peak": ("lm_shrine_peak", (3.6, 4.2), -2.0),
    "fortress": ("lm_fortress", (5.0, 4.0), -2.0),
    "volcano": ("lm_volcano", (6.0, 4.6), -2.0),
    "ruined_gate": ("lm_ruined_gate", (3.4, 2.8), -2.0),
    "spire": ("lm_spire", (1.8, 5.0), -2.0),
    "lava_fall": ("lm_lava_fall", (3.2, 4.4), -2.0),
    "skull_rock": ("lm_skull_rock", (3.6, 3.0), -2.0),
    "forge": ("lm_forge", (4.4, 3.2), -2.0),
    "chain_bridge": ("lm_chain_bridge", (7.0, 2.2), -2.0),
    "tower": ("lm_tower", (2.4, 5.6), -2.0),
}

# Props on the ground: sprite, size in units. Lit props glow whatever the hour.
PROPS = {
    "prop_tree": (2.0, 2.7), "prop_pine": (1.7, 3.0), "prop_cherry": (2.2, 2.6),
    "prop_maple": (2.0, 2.6), "prop_bamboo": (1.2, 3.4), "prop_snow_pine": (1.8, 3.0),
    "prop_dead_tree": (1.8, 2.6), "prop_rock": (1.2, 0.8), "prop_lantern": (0.7, 1.4),
    "prop_shrine": (1.4, 1.5), "prop_banner": (0.8, 2.6), "prop_signpost": (0.9, 1.2),
    "prop_grass": (1.0, 0.5), "prop_torii": (2.2, 2.0),
    "prop_charred": (1.8, 2.7), "prop_basalt": (1.4, 1.8), "prop_obsidian": (1.2, 1.3),
    "prop_brazier": (0.8, 1.3), "prop_bones": (1.0, 0.5), "prop_war_banner": (0.8, 2.6),
    "prop_ash_rock": (1.3, 0.9), "prop_chain_post": (0.5, 1.4), "prop_lava_fall": (1.6, 3.4),
}
LIT = {"prop_lantern", "prop_brazier", "prop_lava_fall"}
ANIMATED = {"prop_lava_fall": 3}  # frames of an animated prop

# Weather: the overlay's frames (drawn by make_sprites.py), frames a second and its drift in
# texture widths a second (the wind).
WEATHER = {
    "rain": ("weather_rain", 3, 12, 0.05), "storm": ("weather_storm", 3, 14, 0.09),
    "fog": ("weather_fog", 1, 0, 0.01), "petals": ("weather_petals", 3, 4, 0.03),
    "leaves": ("weather_leaves", 3, 4, 0.03), "fireflies": ("weather_fireflies", 2, 2, 0.004),
    "snow": ("weather_snow", 3, 4, 0.015), "ash": ("weather_ash", 3, 4, 0.01),
    "embers": ("weather_embers", 3, 6, 0.02), "smoke": ("weather_smoke", 1, 0, 0.012),
    "meteors": ("weather_meteors", 1, 0, 0.0),
}


def look(n, hour_name, landmark, lm_x, lm_scale=1.0, weather=None, props="", shift=0.0):
    """A level's row: its hour, its landmark (name, x, scale), its weather, the props that
    stand on its ground besides the trees its level row asks for (names without "prop_",
    placed left to right), and how far its far range is moved sideways (units)."""
    return {"n": n, "hour": hour_name, "landmark": (landmark, lm_x, lm_scale),
            "weather": weather, "props": props.split(), "shift": shift}


E, F = "earth", "fire"
LOOKS = {
    E: [
        # The valley: a village wakes, the day climbs to noon and leans towards evening.
        look(1, "dawn", "village", 4.5, props="signpost grass"),
        look(2, "mist", "torii", -4.0, weather="fog", props="rock grass", shift=5),
        look(3, "morning", "pagoda", 5.5, props="lantern grass", shift=-3),
        look(4, "late_morning", "watchtower", -6.0, props="banner rock", shift=8),
        look(5, "noon", "village", -3.5, 0.8, props="shrine grass", shift=-7),
        look(6, "showers", "torii", 6.5, 0.8, weather="rain", props="rock lantern", shift=2),
        look(7, "afternoon", "temple", 3.0, props="banner grass", shift=-5),
        look(8, "afternoon", "pagoda", -6.5, 0.8, weather="petals", props="shrine rock",
             shift=6),
        look(9, "golden", "castle", 5.0, 0.7, props="lantern signpost", shift=-1),
        # The forests and rivers: the castle behind, the mountains ahead.
        look(10, "forest_morning", "waterfall", 5.5, weather="fog", props="shrine rock",
             shift=3),
        look(11, "overcast", "great_tree", -4.5, props="lantern grass", shift=-6),
        look(12, "rain", "bridge", 2.0, weather="rain", props="rock banner", shift=7),
        look(13, "clear_after_rain", "castle", -5.0, 0.9, props="shrine grass", shift=-2),
        look(14, "bamboo_noon", "watchtower", 6.0, props="lantern rock", shift=4),
        look(15, "late_afternoon", "waterfall", -5.5, 0.85, weather="leaves",
             props="banner grass", shift=-8),
        look(16, "sunset", "pagoda", 4.0, 0.9, props="torii rock", shift=1),
        look(17, "dusk", "bridge", -2.5, 0.9, props="lantern lantern", shift=-4),
        look(18, "night", "great_tree", 5.0, 0.9, weather="fireflies", props="lantern shrine",
             shift=6),
        look(19, "moonlit", "temple", -5.0, 0.9, props="lantern rock", shift=-7),
        # The mountains: the stone boss's fortress comes nearer with every level.
        look(20, "predawn", "shrine_peak", 4.5, props="lantern rock", shift=2),
        look(21, "mountain_dawn", "fortress", 6.5, 0.45, props="banner rock", shift=-5),
        look(22, "snow", "shrine_peak", -5.0, 0.9, weather="snow", props="rock lantern",
             shift=8),
        look(23, "windy", "fortress", -6.0, 0.55, weather="leaves", props="banner signpost",
             shift=-3),
        look(24, "storm", "watchtower", 5.5, 0.9, weather="storm", props="rock rock",
             shift=5),
        look(25, "clearing", "fortress", 5.0, 0.65, props="shrine banner", shift=-8),
        look(26, "red_sunset", "shrine_peak", -4.0, 1.1, props="torii rock", shift=3),
        look(27, "mountain_dusk", "fortress", -5.5, 0.8, props="lantern banner", shift=-1),
        look(28, "fortress_night", "fortress", 4.0, 1.0, weather="fireflies",
             props="lantern banner lantern", shift=6),
        # The stone boss's courtyard.
        look(29, "fortress_night", "fortress", -0.5, 0.95, props="", shift=0),
    ],
    F: [
        # The scorched foothills, under the volcano.
        look(1, "ember_dawn", "volcano", 4.0, 0.8, props="charred ash_rock bones"),
        look(2, "ash_haze", "ruined_gate", -5.0, props="brazier ash_rock", shift=6),
        look(3, "ashfall", "volcano", -4.0, 1.0, weather="ash", props="war_banner bones",
             shift=-4),
        look(4, "meteor_night", "skull_rock", 5.5, weather="meteors", props="brazier ash_rock",
             shift=3),
        look(5, "red_noon", "volcano", 6.0, 0.9, props="charred bones chain_post", shift=-7),
        look(6, "ember_storm", "ruined_gate", 4.5, 0.9, weather="embers",
             props="war_banner ash_rock", shift=8),
        look(7, "blood_dusk", "volcano", -6.0, 1.1, props="brazier bones", shift=-2),
        look(8, "eclipse", "skull_rock", -4.5, 0.9, props="chain_post brazier", shift=5),
        look(9, "ash_storm", "volcano", 2.0, 1.2, weather="ash", props="charred war_banner ash_rock",
             shift=-6),
        # The obsidian wastes: spires, ruined forges and falls of lava.
        look(10, "violet_dusk", "spire", 5.0, props="brazier obsidian", shift=2),
        look(11, "ember_night", "forge", -4.5, weather="embers", props="war_banner bones",
             shift=-5),
        look(12, "smoke", "lava_fall", 5.5, weather="smoke", props="ash_rock brazier",
             shift=7),
        look(13, "blood_moon", "spire", -6.0, 1.1, props="chain_post obsidian", shift=-3),
        look(14, "sulphur", "forge", 4.0, 0.9, weather="ash", props="charred bones war_banner",
             shift=4),
        look(15, "lava_glow", "lava_fall", -4.0, 1.1, weather="embers",
             props="lava_fall ash_rock", shift=-8),
        look(16, "obsidian_night", "skull_rock", 5.0, 1.0, props="brazier chain_post",
             shift=1),
        look(17, "ember_storm", "spire", 2.5, 0.8, weather="embers", props="obsidian bones",
             shift=-1),
        look(18, "cinder_dawn", "ruined_gate", -5.0, 1.1, props="war_banner brazier",
             shift=6),
        look(19, "meteor_night", "lava_fall", 4.5, 0.9, weather="meteors",
             props="lava_fall obsidian", shift=-7),
        # The caldera: the wizard's tower comes nearer with every level.
        look(20, "heat_haze", "tower", 6.5, 0.45, props="brazier basalt charred", shift=3),
        look(21, "caldera", "chain_bridge", -3.0, props="lava_fall bones", shift=-4),
        look(22, "magma", "tower", -5.5, 0.55, weather="embers", props="chain_post brazier",
             shift=8),
        look(23, "core_night", "lava_fall", 5.0, 1.1, props="brazier war_banner", shift=-2),
        look(24, "smoke", "tower", 4.5, 0.62, weather="smoke", props="lava_fall chain_post",
             shift=5),
        look(25, "blood_dusk", "chain_bridge", 2.0, 0.9, weather="ash",
             props="obsidian brazier", shift=-8),
        look(26, "lava_glow", "tower", -4.5, 0.72, weather="embers", props="war_banner bones",
             shift=1),
        look(27, "tower_storm", "lava_fall", -6.0, 1.0, weather="storm",
             props="brazier lava_fall", shift=-5),
        look(28, "tower_gate", "tower", 3.5, 0.85, weather="embers",
             props="brazier war_banner brazier", shift=7),
        # The wizard's hall.
        look(29, "caldera", "tower", -0.5, 0.8, props="", shift=0),
    ],
}


def look_of(world, n):
    for lk in LOOKS[world]:
        if lk["n"] == n:
            return lk
    raise KeyError("level_looks: no look for %s %d" % (world, n))


def third(world, n, count):
    """0, 1 or 2: the third of its world a level is in; the boss stage belongs to the last."""
    return 0 if n <= round(count / 3) else 1 if n <= round(2 * count / 3) else 2


def sky_sprite(world, n):
    return "sky_%s%d" % (world, n)


# --- the scenery -------------------------------------------------------------------------------

def _sprite(name, pos, sprite, size, layer, tint_=None, tiled=False, order=0):
    s = {"sprite": sprite, "size": [round(size[0], 3), round(size[1], 3)],
         "sortingLayer": layer}
    if order:
        s["order"] = order
    if tint_:
        s["tint"] = tint_
    if tiled:
        s["tiled"] = True
    return {"name": name, "position": [round(pos[0], 3), round(pos[1], 3), pos[2]],
            "sprite": s}


def _scroll(obj, speed):
    obj["components"] = [{"type": "BGscroll", "fields": {"scroll_Speed": round(speed, 4)}}]
    return obj


def _props_positions(count, rng, keep_clear):
    """`count` x positions across the ground, apart from each other and from `keep_clear`."""
    out = []
    for _ in range(200):
        if len(out) == count:
            break
        x = round(rng.uniform(-8.6, 8.6), 1)
        if all(abs(x - o) > 2.2 for o in out) and all(abs(x - k) > 1.2 for k in keep_clear):
            out.append(x)
    return sorted(out)


def scenery(world, n, count, scroll=0.04, trees=0, clouds=0):
    """The drawn-only objects of level `n`: the layers from the sky to the weather, as the
    level's "Backdrop" (the far range, scrolled) and the objects around it. `trees` and
    `clouds` are the level row's; the row's look decides which trees and where."""
    lk = look_of(world, n)
    h = HOURS[lk["hour"]]
    land = LANDS[(world, third(world, n, count))]
    light = rgb(h["light"])
    haze = rgb(h["haze"])
    rng = random.Random("%s%d" % (world, n))
    objs = []
    # Sky, stars and the sun or moon: they stay; the land drifts past.
    objs.append(_sprite("Sky", (0, 0.5, 12), sky_sprite(world, n), (26, 15.5), -14))
    if h["stars"] > 0:
        objs.append(_scroll(_sprite("Stars", (0, 2.5, 11), "stars", (40, 9), -13,
                                    tint([1, 1, 1], h["stars"]), tiled=True), scroll * 0.05))
    if h["sun"]:
        kind, sx, sy, col = h["sun"]
        size = 2.4 if kind in ("sun", "eclipse") else 1.8
        objs.append(_sprite("Sun", (sx, sy, 11), "sky_" + kind, (size, size), -13,
                            tint(rgb(col)), order=1))
    # The far range: the level's "Backdrop", moved sideways by the row's shift.
    far = _sprite("Backdrop", (lk["shift"], -0.4, 10), land["far"], (48, 6.2), -12,
                  tint(mix(light, haze, 0.25)), tiled=True)
    objs.append(_scroll(far, scroll * 0.5))
    name, lx, scale = lk["landmark"]
    sprite, (lw, lh), foot = LANDMARKS[name]
    objs.append(_sprite("Landmark", (lx, foot + lh * scale / 2, 9), sprite,
                        (lw * scale, lh * scale), -11, tint(mix(light, haze, 0.2))))
    # Haze between the far range and the middle ground: thicker in fog.
    haze_alpha = h["haze_alpha"] + (0.2 if lk["weather"] in ("fog", "smoke") else 0)
    objs.append(_sprite("Haze", (0, -1.9, 8.5), "haze_band", (26, 4.4), -10,
                        tint(haze, round(min(haze_alpha, 0.85), 3))))
    mid = _sprite("Middle", (-lk["shift"] * 0.6, -2.6, 8), land["mid"], (48, 3.6), -9,
                  tint(light), tiled=True)
    objs.append(_scroll(mid, scroll))
    # Clouds: as many as the level row asks for, and one more in grey weather.
    ccol, calpha = h["clouds"]
    kinds = ["cloud", "cloud_long", "cloud_puff"]
    for i in range(clouds + (1 if lk["weather"] in ("rain", "storm", "snow") else 0)):
        cx = -8 + 16 * rng.random()
        cy = 2.6 + 2.2 * rng.random()
        k = kinds[(n + i) % 3]
        w = 3.0 + 1.4 * rng.random()
        o = _sprite("Cloud%d" % (i + 1), (round(cx, 1), round(cy, 1), 4), k, (w, w / 2), -7,
                    tint(rgb(ccol), calpha))
        o["components"] = [{"type": "pillarmove", "fields": {"Speed": -0.25}}]
        objs.append(o)
    # Props on the ground: the row's trees of this land's kinds, then the look's own props.
    names = [land["flora"][(n + i) % len(land["flora"])] for i in range(trees)]
    names += ["prop_" + p for p in lk["props"]]
    # Clear of the ninja's start and of the landmark, which should not hide behind a tree.
    xs = _props_positions(len(names), rng, keep_clear=[-5.0, lx - 0.8, lx, lx + 0.8])
    rng.shuffle(names)
    deco = []
    for i, (pname, x) in enumerate(zip(names, xs)):
        w, hgt = PROPS[pname]
        s = 0.85 + 0.3 * rng.random()
        lit = pname in LIT
        o = _sprite("Prop%d" % (i + 1), (x, -3.5 + hgt * s / 2 - 0.04, 4),
                    pname + ("_0" if pname in ANIMATED else ""), (w * s, hgt * s), -5,
                    None if lit else tint(mix(light, [1, 1, 1], 0.35)))
        if rng.random() < 0.5:
            o["scale"] = [-1, 1]
        if pname in ANIMATED:
            o["animator"] = "look_" + pname
        deco.append(o)
    if deco:
        objs.append({"name": "Scenery", "children": deco})
    if lk["weather"]:
        sprite, frames, fps, drift = WEATHER[lk["weather"]]
        o = _sprite("Weather", (0, 0.5, 3), sprite + ("_0" if frames > 1 else ""), (40, 15.5),
                    -6, tiled=True)
        if frames > 1:
            o["animator"] = "look_" + sprite
        objs.append(_scroll(o, drift))
    return objs, land


def animations():
    """The animation controllers of the animated weather and props: {name: data}."""
    out = {}
    for w, (sprite, frames, fps, _) in WEATHER.items():
        if frames > 1:
            out["look_" + sprite] = {
                "comment": "The %s's frames: drawn only." % w.replace("_", " "),
                "default": "play",
                "states": {"play": {"frames": ["%s_%d" % (sprite, f) for f in range(frames)],
                                    "fps": fps}}}
    for p, frames in ANIMATED.items():
        out["look_" + p] = {
            "comment": "The frames of the %s: drawn only." % p[5:].replace("_", " "),
            "default": "play",
            "states": {"play": {"frames": ["%s_%d" % (p, f) for f in range(frames)], "fps": 6}}}
    return out


def ray_tint(world, n):
    col, alpha = HOURS[look_of(world, n)["hour"]]["rays"]
    return tint(rgb(col), alpha)


def pillar_tint(world, n):
    return tint(mix(rgb(HOURS[look_of(world, n)["hour"]]["light"]), [1, 1, 1], 0.3))
