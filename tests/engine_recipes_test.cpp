// The art and sound recipes: every catalogue entry bakes to pixels or renders to samples, and
// malformed recipes are refused with a reason. Pure code: no SDL, no window, no audio device.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/content/Assets.h"
#include "engine/media/SoundSynth.h"
#include "engine/media/SpriteBaker.h"

using namespace ember;
using json = nlohmann::json;

namespace {

// Reads one catalogue from the content directory that EMBER_CONTENT_DIR names at build time and
// returns it parsed. A file that can't be opened gives the parser no input, so json::parse throws
// and the calling test fails. The tests below send these real entries through the baker, the asset
// store and the synthesiser, then use small inline recipes to pin exact pixels, note numbers and
// refusals.
json catalogue(const char* file) {
  std::ifstream in(std::string(EMBER_CONTENT_DIR) + file);
  return json::parse(in);
}

}  // namespace

TEST(Art, EveryCatalogueSpriteBakesToVisiblePixels) {
  const json art = catalogue("/art/sprites.json");
  ASSERT_GT(art.size(), 100u);
  for (auto& [name, def] : art.items()) {
    if (name == "comment") continue;
    Bitmap b;
    std::string err;
    // ASSERT ends the whole test at the first recipe that fails to bake, because the pixel checks
    // below need a filled bitmap. Those checks use EXPECT, so one run can report several bad
    // sprites.
    ASSERT_TRUE(bakeSprite(def, b, err)) << name << ": " << err;
    size_t opaque = 0;
    for (uint32_t p : b.px) opaque += (p & 0xff) > 0;  // shadows and glows are see-through
    // Overlays (weather, stars) repeat over other art and are see-through by design.
    if (def.value("overlay", false)) {
      EXPECT_GT(opaque, 0u) << name << " is empty";
      continue;
    }
    // More than a twentieth of the pixels must have some alpha: a 40 by 40 sprite has 1600 pixels,
    // so it needs at least 81.
    EXPECT_GT(opaque, b.px.size() / 20) << name << " is nearly empty";
    if (b.wrap) {  // repeating art is opaque edge to edge, or the seams would show
      EXPECT_EQ(b.at(0, b.h - 1) & 0xff, 0xffu) << name;
      EXPECT_EQ(b.at(b.w - 1, b.h - 1) & 0xff, 0xffu) << name;
    }
  }
  // The names other content relies on.
  for (const char* n :
       {"ninja_idle_0", "ninja_run_3",  "ninja2_die_3", "kunai",           "shuriken",
        "fuma",         "katana_slash", "arrow",        "block",           "fire",
        "fireball",     "hazard_kunai", "meteor",       "hazard_shuriken", "stone",
        "coin_0",       "coin_5",       "portal",       "prison",          "key",
        "bg_earth",     "bg_fire",      "ground_earth", "ground_fire",     "star_on",
        "star_off",     "panel",        "button",       "icon_pause",      "icon_play",
        "icon_retry",   "icon_next",    "icon_home",    "icon_left",       "icon_right",
        "icon_jump",    "icon_fire"})
    EXPECT_TRUE(art.contains(n)) << n;
}

// The catalogue keeps the shapes packed: what it gives back is the file's recipe, and a
// definition given whole afterwards replaces the packed one.
TEST(Art, TheCatalogueGivesBackEveryRecipeAsRead) {
  const json art = catalogue("/art/sprites.json");
  Assets assets;
  std::string err;
  ASSERT_TRUE(assets.load(EMBER_CONTENT_DIR, err)) << err;
  ASSERT_EQ(assets.all("sprite").size() + 1, art.size());  // and the comment
  for (auto& [name, def] : art.items()) {
    if (name == "comment") continue;
    json back;
    ASSERT_TRUE(assets.recipe("sprite", name, back)) << name;
    EXPECT_EQ(back, def) << name;
    // The size must be readable straight from the stored definition, without recipe() giving the
    // shapes back first.
    EXPECT_EQ((*assets.definition("sprite", name))["size"], def["size"]) << name;
  }
  const json whole = json::parse(R"({"size": [2, 2], "shapes": [{"rect": [0, 0, 1, 1]}]})");
  // The name list in the test above requires a button in the file, so this add lands on an entry
  // that is already loaded. Anything left over from it would show in the comparison below.
  assets.add("sprite", "button", whole);
  json back;
  ASSERT_TRUE(assets.recipe("sprite", "button", back));
  EXPECT_EQ(back, whole);
  EXPECT_FALSE(assets.recipe("sprite", "no such sprite", back));
}

TEST(Art, ShapesOutlineHolesAndErrors) {
  Bitmap b;
  std::string err;
  // The red rect covers x and y from 2 to 5. The second rect has zero alpha, so blending it would
  // leave the red as it was; it has to overwrite the pixel to cut a hole. The outline is applied
  // after all shapes, which is why the hole at (3, 3) ends up black.
  ASSERT_TRUE(bakeSprite(json::parse(R"({"size": [8, 8], "outline": "#000000",
      "shapes": [{"rect": [2, 2, 4, 4], "color": "#ff0000"}, {"rect": [3, 3, 1, 1], "color": "#00000000"}]})"),
                         b, err))
      << err;
  EXPECT_EQ(b.at(2, 2), 0xff0000ffu);  // the rect
  EXPECT_EQ(b.at(1, 3), 0x000000ffu);  // outline beside it
  EXPECT_EQ(b.at(0, 0), 0u);           // untouched: transparent
  EXPECT_EQ(b.at(3, 3), 0x000000ffu);  // the hole is cut, then rimmed by the outline
  // (1, 1) touches the rect only at its corner (2, 2), while (1, 3) shares an edge with (2, 3).
  EXPECT_EQ(b.at(1, 1), 0u);           // diagonal neighbours get no outline
  ASSERT_TRUE(bakeSprite(
      json::parse(R"({"size": [4, 4], "shapes": [{"rect": [0, 0, 4, 4], "color": "#0000ff"},
      {"rect": [0, 0, 4, 4], "color": "#ff000080"}]})"),
      b, err));
  // Pixels are packed as red, green, blue, alpha from the high byte down. Alpha 0x80 is 128 of
  // 255, so red comes to about 128 and the blue beneath keeps about 127; the tolerance of 2 leaves
  // room for rounding.
  const uint32_t mixed = b.at(1, 1);  // half red over blue
  EXPECT_NEAR(int(mixed >> 24), 128, 2);
  EXPECT_NEAR(int((mixed >> 8) & 0xff), 127, 2);
  // In order: no size, a zero width, a rect with two numbers, an unknown shape, a colour that
  // isn't hex, a poly of only two points, and a size that isn't an array. Each must come back as
  // false with a message; an exception would fail the test.
  for (const char* bad :
       {R"({"shapes": []})", R"({"size": [0, 4]})",
        R"({"size": [4, 4], "shapes": [{"rect": [0, 0], "color": "#fff"}]})",
        R"({"size": [4, 4], "shapes": [{"blob": [0, 0, 1, 1]}]})",
        R"({"size": [4, 4], "shapes": [{"rect": [0, 0, 1, 1], "color": "red"}]})",
        R"({"size": [4, 4], "shapes": [{"poly": [0, 0, 1, 1]}]})", R"({"size": "big"})"}) {
    // Without this, the message from the previous recipe would satisfy the check for a reason.
    err.clear();
    EXPECT_FALSE(bakeSprite(json::parse(bad), b, err)) << bad;
    EXPECT_FALSE(err.empty()) << bad;
  }
}

TEST(Sound, EveryCatalogueClipRendersAndMusicLoopsOnAStep) {
  const json clips = catalogue("/sound/clips.json");
  for (const char* n : {"jump",
                        "run",
                        "hit",
                        "attack",
                        "explosion",
                        "arrow",
                        "fire",
                        "fireball",
                        "kunai",
                        "shuriken",
                        "meteor",
                        "firestone",
                        "rocktrow",
                        "boss_stone_hurt",
                        "warning",
                        "bosswizard1",
                        "bosswizard2",
                        "bosswizard3",
                        "bosswizard_hurt",
                        "enterportal",
                        "portal",
                        "ready",
                        "coin",
                        "cash",
                        "button",
                        "buttonback",
                        "portal_enter",
                        "music_menu",
                        "music_earth",
                        "music_fire"})
    EXPECT_TRUE(clips.contains(n)) << n;
  for (auto& [name, def] : clips.items()) {
    if (name == "comment") continue;
    std::vector<float> pcm;
    std::string err;
    ASSERT_TRUE(synthesise(def, 22050, pcm, err)) << name << ": " << err;
    float peak = 0;
    for (float s : pcm) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.05f) << name << " is silent";
    EXPECT_LE(peak, 1.0f) << name;
    if (def.contains("music")) {
      const json& m = def["music"];
      // Length of one step in seconds, with "steps" counted per beat: 120 bpm and 4 steps give 60
      // / 120 / 4 = 0.125. Both keys are read from a const object without a default, so every
      // music entry in the catalogue has to spell them out.
      const double step = 60.0 / m["bpm"].get<double>() / m["steps"].get<double>();
      const double steps = pcm.size() / 22050.0 / step;
      // A loop that ended partway through a step would break the rhythm each time it restarts. At
      // 0.125 seconds a step, 176400 samples last 8 seconds and make exactly 64 steps; the
      // tolerance covers rounding to whole samples.
      EXPECT_NEAR(steps, std::round(steps), 0.01) << name;
      EXPECT_GT(pcm.size(), 22050u * 4) << name << ": a music loop of a few seconds at least";
    } else {
      EXPECT_LT(pcm.size(), 22050u * 3) << name << ": effects stay short";
    }
  }
  int midi;
  // The number is (octave + 1) * 12 plus the semitone above C: F#3 is 4 * 12 + 6 = 54 and Bb5 is 6
  // * 12 + 10 = 82. midi starts uninitialised, so && matters: it is read only after a successful
  // parse.
  EXPECT_TRUE(parseNote("C4", midi) && midi == 60);
  EXPECT_TRUE(parseNote("F#3", midi) && midi == 54);
  EXPECT_TRUE(parseNote("Bb5", midi) && midi == 82);
  EXPECT_FALSE(parseNote("H2", midi));
  EXPECT_FALSE(parseNote("C", midi));
  std::vector<float> pcm;
  std::string err;
  // The notes case has a valid C4 before X9, so one unreadable note is enough to refuse the whole
  // clip. {"volume": 1} names neither a wave nor music, which leaves nothing to play.
  for (const char* bad : {R"({"wave": "organ"})", R"({"wave": "sine", "freq": [0, 100]})",
                          R"({"wave": "sine", "duration": -1})", R"({"volume": 1})",
                          R"({"music": {"bpm": 100, "tracks": [{"notes": "C4 X9"}]}})",
                          R"({"wave": "sine", "freq": "high"})"}) {
    err.clear();
    EXPECT_FALSE(synthesise(json::parse(bad), 22050, pcm, err)) << bad;
    EXPECT_FALSE(err.empty()) << bad;
  }
}
