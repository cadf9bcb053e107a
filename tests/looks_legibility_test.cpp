// Legible on every sky, measured on the game's own screenshots of every level and boss stage at
// the start of play (frame 230):
// - the HUD's counters (lives, coins) keep a contrast of at least 4.5:1 between their text and
//   what is drawn around it, on 16:9, 20:9 and 4:3 screens;
// - the ninja, the hazards and the props on the ground stand apart from the backdrop: at 90 % of
//   the points of a silhouette's edge, the silhouette within 1.5 art pixels of that point has a
//   colour of 3:1 or more against the backdrop behind it. The backdrop behind is what the same
//   run draws with those objects made see-through (a copy of the content), so the comparison is
//   pixel for pixel.
// Contrast is the ratio of relative luminances, (L1 + 0.05) / (L2 + 0.05), sRGB decoded. Sanitizer
// builds, ten times slower, measure a level of each third of each world and the boss stages.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/LevelCount.h"
#include "support/RunCommand.h"

#if defined(__SANITIZE_ADDRESS__)
#define EMBER_LOOKS_SAMPLE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define EMBER_LOOKS_SAMPLE 1
#endif
#endif

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;  // row-major, 3 bytes a pixel
  const uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; }
};

bool load(const fs::path& png, Picture& out) {
  SDL_Surface* img = IMG_Load(png.c_str());
  if (!img) return false;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(img);
  if (!s) return false;
  out.w = s->w, out.h = s->h;
  out.rgb.resize(static_cast<size_t>(out.w) * out.h * 3);
  for (int y = 0; y < out.h; ++y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < out.w; ++x)
      for (int c = 0; c < 3; ++c)
        out.rgb[(static_cast<size_t>(y) * out.w + x) * 3 + c] = row[x * 4 + c];
  }
  SDL_FreeSurface(s);
  return true;
}

double luminance(const uint8_t* p) {
  auto lin = [](uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(p[0]) + 0.7152 * lin(p[1]) + 0.0722 * lin(p[2]);
}

double contrast(const uint8_t* a, const uint8_t* b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The first object named `name` anywhere in scene data.
const json* findNamed(const json& j, const std::string& name) {
  if (j.is_object()) {
    if (auto n = j.find("name"); n != j.end() && *n == name) return &j;
    for (auto& [k, v] : j.items())
      if (const json* f = findNamed(v, name)) return f;
  } else if (j.is_array()) {
    for (auto& v : j)
      if (const json* f = findNamed(v, name)) return f;
  }
  return nullptr;
}

json readJson(const fs::path& p) {
  std::ifstream in(p);
  return json::parse(in, nullptr, false);
}

std::vector<std::string> scenes() {
  std::vector<std::string> out;
  for (const char* world : {"Level", "Fire"}) {
#ifdef EMBER_LOOKS_SAMPLE
    for (int n : {2, 14, 24, emberstone::kBossStage}) out.push_back(world + std::to_string(n));
#else
    for (int n = 1; n <= emberstone::kBossStage; ++n) out.push_back(world + std::to_string(n));
#endif
  }
  return out;
}

std::string sceneFile(const std::string& scene) {
  return (scene.rfind("Level", 0) == 0 ? "earth/" : "fire/") + scene + ".json";
}

// The content measured: the game's, or another folder named by EMBER_LOOKS_CONTENT (to take the
// same figures of an older look).
std::string contentDir() {
  const char* other = std::getenv("EMBER_LOOKS_CONTENT");
  return other && *other ? other : EMBER_CONTENT_DIR;
}

class Legibility : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = fs::path(::testing::TempDir()) / ("ember-legible-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
    shot_.clear();
  }
  void SetUp() override {
    if (SDL_Init(0) != 0) GTEST_SKIP() << "SDL does not start here: " << SDL_GetError();
  }
  void TearDown() override { SDL_Quit(); }

  // Screenshots (and dumps) of every scene at `size` after `frames`, as TAG-SCENE.png and .json
  // (TAG: size-frames, and `hide`'s name when given), a few runs at a time; once a suite.
  static std::string shoot(const std::string& size, int frames, const std::string& hide = "",
                           const std::function<void(json&)>& hider = {}) {
    const std::string tag = size + "-" + std::to_string(frames) + (hide.empty() ? "" : "-" + hide);
    if (shot_.count(tag)) return tag;
    const std::string content = hide.empty() ? contentDir() : contentWithout(hide, hider);
    std::string list;
    for (const auto& s : scenes()) list += s + "\n";
    const std::string d = dir_.string(), out = d + "/" + tag + "-{}";
    const auto r = testing_support::runCommand(
        "printf '" + list + "' | env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy " +
        "SDL_AUDIODRIVER=dummy xargs -P " + testing_support::parallelRuns() + " -I{} " +
        EMBER_BINARY + " --headless --scene {} --frames " + std::to_string(frames) + " --size " +
        size + " --screenshot " + out + ".png --dump " + out + ".json --data-dir " + d + "/data-" +
        tag + "-{} --content " + content + " 2>&1");
    EXPECT_EQ(r.code, 0) << r.out;
    shot_.insert(tag);
    return tag;
  }

  // A copy of the content in which `hide` makes objects see-through in every scene file and
  // template: the backdrop as it is behind them.
  static std::string contentWithout(const std::string& tag,
                                    const std::function<void(json&)>& hide) {
    const fs::path copy = dir_ / ("content-" + tag);
    fs::copy(contentDir(), copy, fs::copy_options::recursive);
    for (auto& e : fs::recursive_directory_iterator(copy))
      if (e.path().extension() == ".json" &&
          e.path().string().find("/anim/") == std::string::npos &&
          e.path().filename() != "sprites.json") {
        json j = readJson(e.path());
        if (j.is_discarded()) continue;
        hide(j);
        std::ofstream(e.path()) << j.dump();
      }
    return copy.string();
  }

  static Picture picture(const std::string& tag, const std::string& scene) {
    Picture p;
    EXPECT_TRUE(load(dir_ / (tag + "-" + scene + ".png"), p)) << tag << " " << scene;
    return p;
  }

  static inline fs::path dir_;
  static inline std::set<std::string> shot_;
};

void seeThrough(json& j, const std::function<bool(const json&)>& which) {
  if (j.is_object()) {
    if (which(j) && j.contains("sprite")) j["sprite"]["tint"] = {1, 1, 1, 0};
    for (auto& [k, v] : j.items()) seeThrough(v, which);
  } else if (j.is_array()) {
    for (auto& v : j) seeThrough(v, which);
  }
}

// The least contrast between a label's white text and the pixels around its letters, inside the
// label's box; 0 when no text was found there.
double textContrast(const Picture& pic, const json& dump, const std::string& path,
                    const json& sceneData, std::string& where) {
  const json* obj = nullptr;
  for (auto& o : dump["objects"])
    if (o["path"] == path) obj = &o;
  if (!obj || !(*obj)["active"].get<bool>()) return where = path + " is not on screen", 0;
  const json* def = findNamed(sceneData, (*obj)["name"].get<std::string>());
  if (!def) return where = path + " is not in the scene data", 0;
  const float bw = (*def)["rect"]["size"][0], bh = (*def)["rect"]["size"][1];
  const float x = (*obj)["position"][0], y = (*obj)["position"][1];
  // Screen units to pixels: the reference picture fits the screen, which sees more across its
  // longer side.
  const float scale = std::min(pic.w / 1280.0f, pic.h / 720.0f);
  const int x0 = std::max(0, int(pic.w / 2.0f + (x - bw / 2) * scale));
  const int x1 = std::min(pic.w, int(pic.w / 2.0f + (x + bw / 2) * scale));
  const int y0 = std::max(0, int(pic.h / 2.0f - (y + bh / 2) * scale));
  const int y1 = std::min(pic.h, int(pic.h / 2.0f - (y - bh / 2) * scale));
  std::vector<char> text(static_cast<size_t>(pic.w) * pic.h, 0);
  bool any = false;
  for (int py = y0; py < y1; ++py)
    for (int px = x0; px < x1; ++px) {
      const uint8_t* p = pic.at(px, py);
      if (p[0] >= 235 && p[1] >= 235 && p[2] >= 235) text[size_t(py) * pic.w + px] = 1, any = true;
    }
  if (!any) return where = path + ": no text found in its box", 0;
  // Around the letters: 3 pixels or more from any letter pixel (their smoothed edges are blends).
  const uint8_t white[3] = {255, 255, 255};
  double least = 21;
  const int gap = 3;
  for (int py = y0; py < y1; ++py)
    for (int px = x0; px < x1; ++px) {
      bool near = false;
      for (int dy = -gap; dy <= gap && !near; ++dy)
        for (int dx = -gap; dx <= gap && !near; ++dx) {
          const int qx = px + dx, qy = py + dy;
          near = qx >= 0 && qy >= 0 && qx < pic.w && qy < pic.h && text[size_t(qy) * pic.w + qx];
        }
      if (!near) least = std::min(least, contrast(white, pic.at(px, py)));
    }
  return least;
}

// Writes `pic` with the points in `marks` painted magenta, for a person to see where an edge
// fades (only when EMBER_LEGIBILITY_MARKS names a folder).
void writeMarks(const Picture& pic, const std::vector<std::pair<int, int>>& marks,
                const std::string& name) {
  const char* dir = std::getenv("EMBER_LEGIBILITY_MARKS");
  if (!dir || marks.empty()) return;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, pic.w, pic.h, 24, SDL_PIXELFORMAT_RGB24);
  if (!s) return;
  for (int y = 0; y < pic.h; ++y)
    std::copy(pic.at(0, y), pic.at(0, y) + pic.w * 3,
              static_cast<uint8_t*>(s->pixels) + y * s->pitch);
  for (auto [x, y] : marks) {
    uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 3;
    p[0] = 255, p[1] = 0, p[2] = 255;
  }
  IMG_SavePNG(s, (fs::path(dir) / (name + ".png")).c_str());
  SDL_FreeSurface(s);
}

struct Stands {
  double share = 1;   // of the edge points, those that stand 3:1 or more off the backdrop
  size_t points = 0;  // edge points
  double median = 0;  // the median edge point's contrast
};

// How a silhouette's edge stands off the backdrop: the silhouette is where `shown` and `hidden`
// differ.
Stands silhouetteStands(const Picture& shown, const Picture& hidden, float artPixel,
                        const std::string& name) {
  const int w = shown.w, h = shown.h;
  std::vector<char> mask(size_t(w) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t *a = shown.at(x, y), *b = hidden.at(x, y);
      mask[size_t(y) * w + x] =
          std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 0;
    }
  // A speck inside a silhouette that happens to match the backdrop is no edge: a pixel most of
  // whose neighbours belong to the silhouette belongs to it too.
  std::vector<char> filled = mask;
  for (int y = 1; y < h - 1; ++y)
    for (int x = 1; x < w - 1; ++x) {
      int around = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) around += mask[size_t(y + dy) * w + x + dx];
      if (around >= 5) filled[size_t(y) * w + x] = 1;
    }
  mask.swap(filled);
  const int reach = std::max(1, int(std::lround(1.5f * artPixel)));
  // Under the HUD's plates (the top sixth of the screen) a hazard is not in play yet.
  const int hudBottom = h / 6;
  // The ground's top (y -3.5 in the world, 72 pixels a unit at 720 pixels tall), less a pixel.
  const int groundTop = h / 2 + int(3.5f * 72.0f * float(h) / 720.0f) - 1;
  size_t edge = 0, standing = 0;
  std::vector<std::pair<int, int>> faint;
  std::vector<double> bests;
  for (int y = 1; y < h - 1; ++y)
    for (int x = 1; x < w - 1; ++x) {
      if (!mask[size_t(y) * w + x]) continue;
      // An edge point: a silhouette pixel beside the backdrop; the backdrop is that neighbour.
      int bx = -1, by = -1;
      for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
        if (!mask[size_t(y + dy) * w + x + dx]) bx = x + dx, by = y + dy;
      // Where a silhouette stands on the ground it meets the floor, not the backdrop.
      if (bx < 0 || by >= groundTop || by < hudBottom) continue;
      ++edge;
      double best = 1;
      for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
          const int qx = x + dx, qy = y + dy;
          if (qx >= 0 && qy >= 0 && qx < w && qy < h && mask[size_t(qy) * w + qx])
            best = std::max(best, contrast(shown.at(qx, qy), hidden.at(bx, by)));
        }
      standing += best >= 3.0;
      bests.push_back(best);
      if (best < 3.0) faint.emplace_back(x, y);
    }
  writeMarks(shown, faint, name);
  Stands out;
  out.points = edge;
  if (edge) {
    out.share = double(standing) / double(edge);
    std::nth_element(bests.begin(), bests.begin() + bests.size() / 2, bests.end());
    out.median = bests[bests.size() / 2];
  }
  return out;
}

TEST_F(Legibility, HudCountersKeepTheirContrastOnEverySkyAndScreenShape) {
  std::ostringstream faint;
  double worst = 21;
  std::string worstWhere;
  for (const std::string size : {"1280x720", "2340x1080", "1024x768"}) {
    const std::string tag = shoot(size, 230);
    for (const auto& s : scenes()) {
      const Picture pic = picture(tag, s);
      const json dump = readJson(dir_ / (tag + "-" + s + ".json"));
      ASSERT_FALSE(dump.is_discarded()) << tag << " " << s;
      json data = readJson(fs::path(contentDir()) / "scenes" / sceneFile(s));
      data["shared"] =
          readJson(fs::path(contentDir()) / "templates" / "levels" /
                   (s.rfind("Level", 0) == 0 ? "EarthLevelCanvas.json" : "FireLevelCanvas.json"));
      for (const char* label : {"Canvas/LifeText", "Canvas/CoinPanel/CoinText"}) {
        std::string where;
        const double c = textContrast(pic, dump, label, data, where);
        if (c < worst) worst = c, worstWhere = s + " " + size + " " + label;
        if (c < 4.5)
          faint << "  " << s << " " << size << " " << label << ": "
                << (where.empty() ? std::to_string(c) : where) << "\n";
      }
    }
  }
  std::cout << "HUD counters: least contrast " << worst << ":1 (" << worstWhere << ")\n";
  EXPECT_EQ(faint.str(), "") << "HUD text below 4.5:1:\n" << faint.str();
}

struct Kind {
  const char* name;
  int frame;       // when there is enough of them on screen
  float artPixel;  // screen pixels an art pixel at 1280x720, about
  std::function<bool(const json&)> which;
};

TEST_F(Legibility, NinjaHazardsAndPropsStandApartFromEveryBackdrop) {
  const Kind kinds[] = {
      {"ninja", 230, 4.0f, [](const json& o) { return o.value("name", "") == "Player"; }},
      {"hazards", 330, 3.0f, [](const json& o) { return o.value("tag", "") == "enemy"; }},
      // Alone as well: what is thrown at the ninja, and the fireballs on the fire world's skies.
      {"thrown", 330, 3.0f,
       [](const json& o) {
         const std::string n = o.value("name", "");
         return n == "KunaiHazard" || n == "ShurikenHazard";
       }},
      {"fireballs", 330, 3.0f,
       [](const json& o) {
         const std::string n = o.value("name", "");
         return n == "FireballHazard" || n == "WizardFireball";
       }},
      {"props", 230, 4.5f,
       [](const json& o) {
         const std::string n = o.value("name", "");
         return n.rfind("Prop", 0) == 0 || n.rfind("Pillar", 0) == 0;
       }},
  };
  std::ostringstream faint;
  for (const Kind& k : kinds) {
    const std::string shown = shoot("1280x720", k.frame);
    const std::string hidden =
        shoot("1280x720", k.frame, k.name, [&](json& j) { seeThrough(j, k.which); });
    double least = 2, leastMedian = 22;  // above any figure: the first scene's is the least
    std::string leastWhere, leastMedianWhere;
    for (const auto& s : scenes()) {
      const Stands st =
          silhouetteStands(picture(shown, s), picture(hidden, s), k.artPixel, s + "-" + k.name);
      if (st.points == 0) continue;
      if (st.share < least) least = st.share, leastWhere = s;
      if (st.median < leastMedian) leastMedian = st.median, leastMedianWhere = s;
      if (st.share < 0.9)
        faint << "  " << s << " " << k.name << ": " << std::lround(st.share * 100)
              << " % of the edge at 3:1 or more\n";
    }
    std::cout << k.name << ": at least " << std::lround(least * 100) << " % of the edge at 3:1 ("
              << leastWhere << "), median edge contrast at least " << leastMedian << ":1 ("
              << leastMedianWhere << ")\n";
  }
  EXPECT_EQ(faint.str(), "") << "silhouettes that blend into the backdrop:\n" << faint.str();
}

}  // namespace
