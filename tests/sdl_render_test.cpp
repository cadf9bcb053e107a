// The SDL back end's drawing: the renderer puts things where the pointer mapping expects them
// (software renderer, no window).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/content/Assets.h"
#include "engine/content/SceneCatalogue.h"
#include "engine/input/Input.h"
#include "engine/media/Sprite.h"
#include "engine/scene/Engine.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/SdlApp.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"

using namespace ember;
using namespace ember::sdl;

namespace {

// A world with the game's art and sound catalogues but no scene.
std::unique_ptr<Engine> artWorld() {
  auto w = std::make_unique<Engine>(WorldConfig{EMBER_CONTENT_DIR, "", 1});
  std::string err;
  EXPECT_TRUE(w->assets().load(EMBER_CONTENT_DIR, err)) << err;
  return w;
}

// Draws the world with the software renderer into a 1280x720 surface.
class Offscreen {
 public:
  Offscreen(int w = 1280, int h = 720) {
    if (TTF_Init() != 0) return;
    ttf_ = true;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) r_ = SDL_CreateSoftwareRenderer(surface_);
  }
  ~Offscreen() {
    renderer_.reset();
    if (r_) SDL_DestroyRenderer(r_);
    if (surface_) SDL_FreeSurface(surface_);
    if (ttf_) TTF_Quit();
  }
  bool ok() const { return r_ != nullptr; }
  Renderer& renderer(Engine& w) {
    if (!renderer_) {
      renderer_ = std::make_unique<Renderer>(r_);
      std::string err, warn;
      EXPECT_TRUE(renderer_->init(w.assets(), EMBER_CONTENT_DIR, err, warn)) << err;
      EXPECT_EQ(warn, "");
    }
    return *renderer_;
  }
  void draw(Engine& w) {
    renderer(w).draw(w, surface_->w, surface_->h);
    SDL_RenderFlush(r_);
  }
  uint32_t pixel(int x, int y) const {  // 0xRRGGBB
    const Uint8* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
  }
  std::vector<uint32_t> region(int x0, int y0, int x1, int y1) const {
    std::vector<uint32_t> v;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) v.push_back(pixel(x, y));
    return v;
  }

 private:
  bool ttf_ = false;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* r_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
};

#define NEED_OFFSCREEN(o) \
  if (!(o).ok()) GTEST_SKIP() << "SDL cannot draw off-screen here: " << SDL_GetError()

GameObject& spriteObject(Engine& w, const char* name, const char* sprite, Vec3 pos, Vec2 size) {
  GameObject& o = w.createObject(name);
  o.transform.setPosition(pos);
  o.sprite = std::make_unique<Sprite>();
  o.sprite->sprite = sprite;
  o.sprite->size = size;
  return o;
}

}  // namespace

TEST(SdlRender, CameraAndPointerMappingAgree) {
  Offscreen off;
  NEED_OFFSCREEN(off);
  auto w = artWorld();
  w->input().cameraCenter = {3, 1};
  w->input().pixelsPerUnit = 72;
  GameObject& o = spriteObject(*w, "Box", "white", {3, 1, 0}, {1, 1});
  o.sprite->tint = {1, 0, 0, 1};
  GameObject& p = spriteObject(*w, "Right", "white", {5, 1, 0}, {0.5f, 0.5f});
  p.sprite->tint = {0, 0, 1, 1};
  off.draw(*w);
  EXPECT_EQ(off.pixel(640, 360), 0xff0000u);        // the camera's centre is the picture's centre
  EXPECT_EQ(off.pixel(640 + 144, 360), 0x0000ffu);  // 2 units right at 72 per unit
  EXPECT_NE(off.pixel(640 + 144, 360 + 30), 0x0000ffu);
  // Tint alpha is opacity: fully transparent draws nothing.
  o.sprite->tint = {1, 0, 0, 0};
  off.draw(*w);
  EXPECT_NE(off.pixel(640, 360), 0xff0000u);
}

TEST(SdlRender, SortingLayersOrderAndMirroring) {
  Offscreen off;
  NEED_OFFSCREEN(off);
  auto w = artWorld();
  GameObject& a = spriteObject(*w, "A", "white", {0, 0, 0}, {2, 2});
  GameObject& b = spriteObject(*w, "B", "white", {0, 0, 0}, {2, 2});
  a.sprite->tint = {1, 0, 0, 1};
  b.sprite->tint = {0, 1, 0, 1};
  a.sprite->sortingLayer = 1;  // later in scene order, but a higher layer wins
  off.draw(*w);
  EXPECT_EQ(off.pixel(640, 360), 0xff0000u);
  a.sprite->sortingLayer = 0;
  a.sprite->orderInLayer = -1;
  off.draw(*w);
  EXPECT_EQ(off.pixel(640, 360), 0x00ff00u);
  // A negative x scale mirrors: the kunai's point (left in the art) moves to the right.
  w->destroy(a);
  w->destroy(b);
  w->frame();
  GameObject& k = spriteObject(*w, "Kunai", "kunai", {0, 0, 0}, {4, 2});
  off.draw(*w);
  const auto normal = off.region(496, 300, 784, 420);
  k.transform.setLocalScale({-1, 1, 1});
  off.draw(*w);
  const auto mirrored = off.region(496, 300, 784, 420);
  EXPECT_NE(normal, mirrored);
  size_t same = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 288; ++x) same += normal[y * 288 + x] == mirrored[y * 288 + (287 - x)];
  EXPECT_GT(same, 288u * 120u * 95 / 100);
}

TEST(SdlRender, BackdropScrollsByItsTextureOffset) {
  Offscreen off;
  NEED_OFFSCREEN(off);
  auto w = artWorld();
  GameObject& bg = spriteObject(*w, "Backdrop", "bg_earth", {0, 0, 0}, {1280.0f / 72, 10});
  bg.sprite->tiled = true;
  off.draw(*w);
  const auto at0 = off.region(0, 200, 1280, 201);
  bg.sprite->setTextureOffset("_MainTex", {0.25f, 0});
  off.draw(*w);
  const auto quarter = off.region(0, 200, 1280, 201);
  EXPECT_NE(at0, quarter);
  // A quarter offset shows, at the left edge, what was a quarter of the way in.
  size_t match = 0;
  for (int x = 0; x < 900; ++x) match += quarter[x] == at0[x + 320];
  EXPECT_GT(match, 850u);
  bg.sprite->setTextureOffset("_MainTex", {3.0f, 0});  // whole repeats: back where it began
  off.draw(*w);
  EXPECT_EQ(off.region(0, 200, 1280, 201), at0);
}

TEST(SdlRender, ScreenControlsLabelsFillAndHiddenTouchControls) {
  Offscreen off;
  NEED_OFFSCREEN(off);
  auto w = artWorld();
  GameObject& canvas = w->createObject("Canvas");
  canvas.canvas = std::make_unique<Canvas>();
  GameObject& bar = w->createObject("Bar", &canvas);
  bar.transform.setLocalPosition({0, 200, 0});
  bar.rect = std::make_unique<RectBox>();
  bar.rect->size = {400, 40};
  bar.image = std::make_unique<Image>();
  bar.image->color = {1, 0, 0, 1};  // no sprite: a plain box
  bar.image->filled = true;
  bar.image->setFill(0.5f);
  GameObject& move = w->createObject("MoveLeft", &canvas);
  move.setTag(kTouchControlTag);
  move.transform.setLocalPosition({-500, -250, 0});
  move.rect = std::make_unique<RectBox>();
  move.image = std::make_unique<Image>();
  move.image->color = {0, 0, 1, 1};
  GameObject& icon = w->createObject("Icon", &move);  // a child of a touch control hides with it
  icon.transform.setLocalPosition({300, 0, 0});
  icon.rect = std::make_unique<RectBox>();
  icon.image = std::make_unique<Image>();
  icon.image->color = {0, 1, 0, 1};
  GameObject& text = w->createObject("LifeText", &canvas);
  text.transform.setLocalPosition({0, -50, 0});
  text.rect = std::make_unique<RectBox>();
  text.rect->size = {300, 80};
  text.label = std::make_unique<Label>();
  text.label->text = "x 3";
  text.label->fontSize = 60;
  off.draw(*w);
  // Fill 0.5 of a 400-wide bar centred at x 640: drawn from 440 to 640.
  EXPECT_EQ(off.pixel(450, 160), 0xff0000u);
  EXPECT_EQ(off.pixel(630, 160), 0xff0000u);
  EXPECT_NE(off.pixel(660, 160), 0xff0000u);
  EXPECT_EQ(off.pixel(140, 610), 0x0000ffu);
  EXPECT_EQ(off.pixel(440, 610), 0x00ff00u);
  const auto textArea = off.region(500, 370, 780, 450);
  EXPECT_GT(std::set<uint32_t>(textArea.begin(), textArea.end()).size(), 3u) << "no text drawn";
  off.renderer(*w).hideTouchControls = true;
  off.draw(*w);
  EXPECT_NE(off.pixel(140, 610), 0x0000ffu);
  EXPECT_NE(off.pixel(440, 610), 0x00ff00u);
  EXPECT_EQ(off.pixel(450, 160), 0xff0000u);  // other controls stay
  EXPECT_TRUE(move.activeSelf());             // only the drawing is hidden
  // A keyboard hint shows only while a keyboard is in use.
  GameObject& hint = w->createObject("Hint", &canvas);
  hint.setTag(kKeyboardHintTag);
  hint.transform.setLocalPosition({300, -300, 0});
  hint.rect = std::make_unique<RectBox>();
  hint.image = std::make_unique<Image>();
  hint.image->color = {1, 1, 0, 1};
  off.draw(*w);
  EXPECT_EQ(off.pixel(940, 660), 0xffff00u);
  off.renderer(*w).showKeyboardHints = false;
  off.draw(*w);
  EXPECT_NE(off.pixel(940, 660), 0xffff00u);
}

TEST(SdlRender, AnchoredControlsOnAWidePhoneAndTheTurnScreenUpright) {
  Offscreen off(2340, 1080);
  NEED_OFFSCREEN(off);
  auto w = artWorld();
  GameObject& canvas = w->createObject("Canvas");
  canvas.canvas = std::make_unique<Canvas>();
  auto box = [&](const char* name, Vec2 at, Vec2 size, Anchor a, Color c) -> GameObject& {
    GameObject& o = w->createObject(name, &canvas);
    o.transform.setLocalPosition({at.x, at.y, 0});
    o.rect = std::make_unique<RectBox>();
    o.rect->size = size;
    o.rect->anchor = a;
    o.image = std::make_unique<Image>();
    o.image->color = c;
    return o;
  };
  box("Backdrop", {0, 0}, {1280, 720}, Anchor::Fill, {0, 1, 0, 1});
  box("Pause", {590, 310}, {60, 60}, Anchor::TopRight, {1, 0, 0, 1});
  off.draw(*w);
  // 1.5 px a unit; the view is 1560 units wide, so the reference corner (640, 360) is 140 units
  // in from the right edge: the pause box centres 50 units (75 px) from the top right corner.
  EXPECT_EQ(off.pixel(2340 - 75, 75), 0xff0000u);
  EXPECT_EQ(off.pixel(3, 3), 0x00ff00u);  // the backdrop covers the whole screen
  EXPECT_EQ(off.pixel(2336, 1076), 0x00ff00u);
  EXPECT_EQ(off.pixel(1170 + 590 * 3 / 2, 540 - 310 * 3 / 2), 0x00ff00u);  // not at 16:9's place

  Offscreen upright(1080, 2340);
  NEED_OFFSCREEN(upright);
  upright.draw(*w);
  for (int y = 0; y < 2340; y += 13)
    for (int x = 0; x < 1080; x += 13)
      ASSERT_NE(upright.pixel(x, y), 0x00ff00u) << "the game is drawn upright at " << x << "," << y;
  EXPECT_TRUE(w->ui().screen().portrait());
}

TEST(SdlRender, NineSlicePanelsHaveNoSeamsWhenScaledDown) {
  // 800x450: 0.625 px a unit, where the shop's cards and buttons showed thin dark lines.
  Offscreen off(800, 450);
  NEED_OFFSCREEN(off);
  auto w = artWorld();
  GameObject& canvas = w->createObject("Canvas");
  canvas.canvas = std::make_unique<Canvas>();
  struct Panel {
    const char* sprite;
    Vec2 at, size;
  };
  const Panel panels[] = {{"panel_wood", {-480, 80}, {210, 290}},
                          {"panel_wood", {-241, 81}, {211, 291}},
                          {"panel_wood", {-3.3f, 79.7f}, {213.4f, 287.1f}},
                          {"button_green", {240, -105}, {150, 56}},
                          {"button_blue", {-30, -240}, {200, 110}},
                          {"button_blue", {250.6f, -239.2f}, {199.3f, 109.1f}}};
  for (const Panel& p : panels) {
    GameObject& o = w->createObject(p.sprite, &canvas);
    o.transform.setLocalPosition({p.at.x, p.at.y, 0});
    o.rect = std::make_unique<RectBox>();
    o.rect->size = p.size;
    o.image = std::make_unique<Image>();
    o.image->sprite = p.sprite;
  }
  off.draw(*w);
  const ScreenLayout& lay = w->ui().screen();
  for (const Panel& p : panels) {
    const Vec2 tl = lay.toOutput({p.at.x - p.size.x / 2, p.at.y + p.size.y / 2});
    const Vec2 br = lay.toOutput({p.at.x + p.size.x / 2, p.at.y - p.size.y / 2});
    // Inside the panel (less its outermost pixel), nothing of the ground colour behind it.
    for (int y = static_cast<int>(tl.y) + 2; y < static_cast<int>(br.y) - 1; ++y)
      for (int x = static_cast<int>(tl.x) + 2; x < static_cast<int>(br.x) - 1; ++x)
        ASSERT_NE(off.pixel(x, y), 0x141018u) << p.sprite << ": a seam at " << x << "," << y;
  }
}

TEST(SdlRender, ScreenshotOfAGalleryScene) {
  if (SDL_Init(0) != 0) GTEST_SKIP() << SDL_GetError();
  auto w = artWorld();
  std::string err;
  ASSERT_TRUE(w->loadContent(err)) << err;
  w->scenes().add("Gallery", std::string(EMBER_TEST_DIR) + "/fixtures/sdl/gallery.json");
  ASSERT_TRUE(w->loadSceneNow("Gallery", err)) << err;
  const std::string png = testing::TempDir() + "/sdl_gallery.png";
  std::filesystem::remove(png);
  int frames = 0;
  ASSERT_TRUE(screenshot(
      *w, png, 3, 960, 720, [&](Engine&) { return ++frames <= 3; }, err))
      << err;
  EXPECT_EQ(frames, 3);
  SDL_Surface* img = IMG_Load(png.c_str());
  ASSERT_NE(img, nullptr) << IMG_GetError();
  EXPECT_EQ(img->w, 960);
  EXPECT_EQ(img->h, 720);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
  std::set<uint32_t> colours;
  for (int y = 0; y < rgba->h; y += 7)
    for (int x = 0; x < rgba->w; x += 7)
      colours.insert(static_cast<const uint32_t*>(rgba->pixels)[y * rgba->pitch / 4 + x]);
  EXPECT_GT(colours.size(), 50u) << "the picture is (nearly) one flat colour";
  // 960x720 is taller than 16:9: the view extends above and below, no black bars.
  EXPECT_NE(static_cast<const uint32_t*>(rgba->pixels)[5 * rgba->pitch / 4 + 480] & 0xffffff, 0u);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(img);
  // Wider than 21:9 the view stops: black bars at the sides only.
  ASSERT_TRUE(screenshot(
      *w, png, 0, 1920, 720, [](Engine&) { return true; }, err))
      << err;
  img = IMG_Load(png.c_str());
  ASSERT_NE(img, nullptr) << IMG_GetError();
  rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
  const auto at = [&](int x, int y) {
    return static_cast<const uint32_t*>(rgba->pixels)[y * rgba->pitch / 4 + x] & 0xffffff;
  };
  EXPECT_EQ(at(5, 360), 0u);
  EXPECT_EQ(at(1914, 360), 0u);
  EXPECT_NE(at(125, 360), 0u);  // the view is 1680 wide: 120 px bars
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(img);
  EXPECT_FALSE(screenshot(
      *w, "/nonexistent-dir/x.png", 0, 64, 36, [](Engine&) { return true; }, err));
  EXPECT_NE(err.find("/nonexistent-dir/x.png"), std::string::npos) << err;
  SDL_Quit();
}

// What a scene left held goes as the next is prepared: its texts at once, its sprites beyond the
// budget, the least recently needed first. What the new scene shows is all there.
TEST(SdlRender, ScenesLeftGiveBackTheirTexturesAndTexts) {
  Offscreen off;
  NEED_OFFSCREEN(off);
  auto w = std::make_unique<Engine>(WorldConfig{EMBER_CONTENT_DIR, "", 1});
  std::string err;
  ASSERT_TRUE(w->loadContent(err)) << err;
  Renderer& r = off.renderer(*w);
  auto visit = [&](const char* scene) {
    EXPECT_TRUE(w->loadSceneNow(scene, err)) << err;
    r.prepare(*w);
  };
  visit("Main");
  const size_t mainTexts = r.textTextures();
  visit("Shop");
  visit("Main");
  EXPECT_EQ(r.textTextures(), mainTexts) << "the shop's texts stayed";
  for (const char* level : {"Level1", "Level9", "Level18", "Level29", "Fire1", "Fire12", "Fire29"})
    visit(level);
  const size_t lastLevel = r.textureBytes();
  EXPECT_LE(lastLevel, Renderer::kTextureBudget);
  // Back to the main menu: its sprites were given back on the way and are made again.
  const size_t made = r.texturesMade();
  visit("Main");
  EXPECT_GT(r.texturesMade(), made);
  off.draw(*w);
  EXPECT_EQ(r.texturesMadeWhileDrawing(), 0u);
}

// The coin balance stays on one line inside its plate up to five digits, in a level's HUD and on
// the menus (a long-time player's chest and videos add up), on the reference screen and a phone.
TEST(SdlRender, AFiveDigitCoinBalanceStaysOnOneLineInsideItsPlate) {
  for (const Vec2 out : {Vec2{1280, 720}, Vec2{1688, 780}}) {
    Offscreen off(int(out.x), int(out.y));
    NEED_OFFSCREEN(off);
    auto w = std::make_unique<Engine>(WorldConfig{EMBER_CONTENT_DIR, "", 1});
    std::string err;
    ASSERT_TRUE(w->loadContent(err)) << err;
    Renderer& r = off.renderer(*w);
    for (const char* scene : {"Level1", "Fire1", "Main", "Shop"}) {
      ASSERT_TRUE(w->loadSceneNow(scene, err)) << err;
      GameObject* text = w->objects().findPath("Canvas/CoinPanel/CoinText");
      if (!text) text = w->objects().findPath("Canvas/Coins/Text");
      ASSERT_TRUE(text && text->label && text->parent()) << scene;
      text->label->text = "99999 G";
      r.build(*w, int(out.x), int(out.y));
      const DrawList& list = r.built();
      const DrawItem* drawn = nullptr;  // the text itself, drawn after its shadow
      for (const DrawItem& i : list.items)
        if (i.kind == DrawKind::Text && list.texts[size_t(i.image)].text == "99999 G") drawn = &i;
      ASSERT_TRUE(drawn) << scene;
      const TextRun& run = list.texts[size_t(drawn->image)];
      EXPECT_LT(drawn->dst.h, 1.6f * float(run.px)) << scene << ": the balance wraps";
      // The plate on the output: screen units about the view's centre, y up.
      Vec2 c, h;
      ASSERT_TRUE(w->ui().screenRect(*text->parent(), c, h));
      const float k = w->ui().screen().scale();
      const float right = out.x / 2 + (c.x + h.x) * k, left = out.x / 2 + (c.x - h.x) * k;
      EXPECT_LE(drawn->dst.x + drawn->dst.w, right) << scene << " at " << out.x;
      EXPECT_GE(drawn->dst.x, left) << scene << " at " << out.x;
    }
  }
}
