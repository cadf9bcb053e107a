// The draw list: built from the scene without any back end, equal exactly when the picture is,
// and open to drawn-only layers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/content/Assets.h"
#include "engine/input/Input.h"
#include "engine/media/Animator.h"
#include "engine/media/Sprite.h"
#include "engine/render/ArtTable.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"

using namespace ember;

namespace {

// Text a tenth of its size per character wide, as tall as its size.
struct FixedMetrics : TextMetrics {
  // Gives text a size that needs no font, so the lists are the same on every machine. The division
  // is on whole numbers: "x 3" at 20 px is 3 * 20 / 10 + 1 = 7 wide and 20 high.
  bool measure(const TextRun& run, int& w, int& h) override {
    w = static_cast<int>(run.text.size()) * run.px / 10 + 1;
    h = run.px;
    return true;
  }
};

// A small world with one white sprite and one label, plus what is needed to build its draw list.
// The builder is constructed from the art table and the metrics, so both must stay declared before
// it.
struct Scene {
  Engine w{WorldConfig{EMBER_CONTENT_DIR, "", 1}};
  ArtTable art;
  FixedMetrics metrics;
  DrawListBuilder builder{art, &metrics};
  ScreenLayout lay{ScreenMetrics{1280, 720}};
  GameObject* ninja = nullptr;
  GameObject* label = nullptr;

  Scene() {
    std::string err;
    // A constructor can't use ASSERT, which returns a value-less failure from the function, so a
    // failed load is reported and the setup carries on.
    EXPECT_TRUE(w.assets().load(EMBER_CONTENT_DIR, err)) << err;
    art.load(w.assets());
    ninja = &w.createObject("Ninja");
    ninja->sprite = std::make_unique<Sprite>();
    ninja->sprite->sprite = "white";
    GameObject& canvas = w.createObject("Canvas");
    canvas.canvas = std::make_unique<Canvas>();
    label = &w.createObject("Label", &canvas);
    label->label = std::make_unique<Label>();
    label->label->text = "x 3";
    // The UI and the layout must share one screen size, or the label would be placed for a
    // different picture than the one being built.
    w.ui().setScreen(lay.metrics());
  }
  // Builds into a new list without advancing the world. Each call passes the current time, so two
  // equal lists also show that the passing clock alone changes nothing in a still scene.
  DrawList build(const DrawOptions& opt = {}) {
    DrawList out;
    builder.build(w, lay, opt, nullptr, DrawListBuilder::Clock::now(), out);
    return out;
  }
};

// Returns a pointer into the list, usable only while that list lives, or null if no item has the
// kind. Callers step to the following item with + 1, which relies on the drawing order.
const DrawItem* firstOf(const DrawList& l, DrawKind k) {
  for (const DrawItem& it : l.items)
    if (it.kind == k) return &it;
  return nullptr;
}

}  // namespace

TEST(DrawList, AStillSceneBuildsTheSameListAndEveryVisibleChangeShows) {
  struct Change {
    const char* what;
    std::function<void(Scene&)> apply;
    bool shows;
  };
  const Change changes[] = {
      {"nothing", [](Scene&) {}, false},
      {"a sprite moves a pixel",
       [](Scene& s) {
         // One world unit is 72 px here, so 1/72 moves the sprite by exactly one pixel.
         s.ninja->transform.setPosition({1.0f / 72, 0, 0});
       },
       true},
      {"a sprite's tint",
       [](Scene& s) {
         s.ninja->sprite->tint = {1, 0, 0, 1};
       },
       true},
      {"a sprite turns", [](Scene& s) { s.ninja->transform.setLocalRotation(5); }, true},
      {"a sprite mirrors",
       [](Scene& s) {
         s.ninja->transform.setLocalScale({-1, 1, 1});
       },
       true},
      {"a label's text", [](Scene& s) { s.label->label->text = "x 2"; }, true},
      {"a label's colour",
       [](Scene& s) {
         s.label->label->color = {1, 1, 0, 1};
       },
       true},
      {"the camera",
       [](Scene& s) {
         s.w.input().cameraCenter = {0.5f, 0};
       },
       true},
      {"an object off the picture moves",
       [](Scene& s) {
         GameObject& far = s.w.createObject("Far");
         far.sprite = std::make_unique<Sprite>();
         far.sprite->sprite = "white";
         // 500 units are 36000 px, far outside a picture 1280 px wide, so neither creating the
         // object nor moving it may alter the list.
         far.transform.setPosition({500, 0, 0});
       },
       false},
  };
  for (const Change& c : changes) {
    // A new scene for each change, so that a difference can only come from the change being
    // tested.
    Scene s;
    const DrawList before = s.build();
    EXPECT_EQ(s.build(), before) << "building twice";
    c.apply(s);
    EXPECT_EQ(!(s.build() == before), c.shows) << c.what;
  }
}

TEST(DrawList, HoldsSortedPlacedItemsAndLeavesHiddenOnesOut) {
  Scene s;
  s.ninja->transform.setPosition({1, 0, 0});
  GameObject& back = s.w.createObject("Back");
  back.sprite = std::make_unique<Sprite>();
  back.sprite->sprite = "white";
  // Back is created after the ninja but has the lower layer, so it can only come first through
  // sorting.
  back.sprite->sortingLayer = -1;
  back.sprite->size = {2, 2};
  const DrawList l = s.build();
  ASSERT_EQ(l.items.front().kind, DrawKind::Clear);
  const DrawItem* q = firstOf(l, DrawKind::Quad);
  ASSERT_NE(q, nullptr);
  // The lower sorting layer first, 2 units (144 px) square at the centre.
  EXPECT_EQ(q->image, s.art.id("white"));
  EXPECT_FLOAT_EQ(q->dst.w, 144);
  // The picture's middle is 640, and half of the 144 px width is 72, which puts the left edge at
  // 568.
  EXPECT_FLOAT_EQ(q->dst.x, 640 - 72);
  EXPECT_FLOAT_EQ((q + 1)->dst.x, 640 + 72 - 36);  // then the ninja, a unit right
  // The label: a shadow below the text, both the same run.
  const DrawItem* shadow = firstOf(l, DrawKind::Text);
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(l.texts[static_cast<size_t>(shadow->image)].text, "x 3");
  EXPECT_EQ((shadow + 1)->image, shadow->image);
  EXPECT_GT(shadow->dst.x, (shadow + 1)->dst.x);

  // The label is the only text in the scene, so once it is tagged and the option is set, no text
  // item may remain.
  s.label->setTag(kTouchControlTag);
  DrawOptions hide;
  hide.hideTouchControls = true;
  EXPECT_EQ(firstOf(s.build(hide), DrawKind::Text), nullptr) << "a hidden touch control";
}

TEST(DrawList, NineSlicedArtLandsOnWholePixels) {
  Scene s;
  // Takes the first nine-slice entry in the table, so the test doesn't depend on a particular art
  // name. The -1 marks that none was found.
  const int32_t id = [&] {
    for (size_t i = 0; i < s.art.size(); ++i)
      if (s.art.at(static_cast<int32_t>(i)).slice > 0) return static_cast<int32_t>(i);
    return int32_t{-1};
  }();
  ASSERT_GE(id, 0) << "the art catalogue has a nine-slice sprite";
  s.ninja->sprite->sprite = s.art.at(id).name;
  // At 72 px a unit this is 237.6 by 122.4 px, and the position below adds offsets of 0.936 and
  // 1.512 px. Without rounding, the edges would therefore fall between pixels.
  s.ninja->sprite->size = {3.3f, 1.7f};
  s.ninja->transform.setPosition({0.013f, 0.021f, 0});
  const DrawList l = s.build();
  int parts = 0;
  for (const DrawItem& it : l.items) {
    if (it.kind != DrawKind::Quad || it.image != id) continue;
    ++parts;
    // Checks both edges in each direction, not just the corner and size, because neighbouring
    // parts meet at these edges and a fraction there could show as a seam.
    for (float v : {it.dst.x, it.dst.y, it.dst.x + it.dst.w, it.dst.y + it.dst.h})
      EXPECT_EQ(v, std::round(v));
  }
  // Three columns by three rows; a part left out or drawn twice changes the count.
  EXPECT_EQ(parts, 9);
}

TEST(DrawList, ADrawnOnlyLayerAddsItsItemsAtItsStage) {
  struct Flash : DrawLayer {
    Stage at;
    explicit Flash(Stage s) : at(s) {}
    Stage stage() const override { return at; }
    void append(const DrawView& view, DrawList& out) override {
      // The kind is left at its default, and the search below expects that to be Fill.
      DrawItem f;
      f.clip = view.viewClip;
      const Vec2 p = view.worldToOutput({0, 0});
      f.dst = {p.x, p.y, 10, 10};
      f.color = {255, 0, 0, 128};
      out.items.push_back(f);
    }
  };
  for (DrawLayer::Stage stage : {DrawLayer::Stage::AfterWorld, DrawLayer::Stage::AfterScreen}) {
    Scene s;
    Flash flash(stage);
    s.builder.addLayer(&flash);
    const DrawList l = s.build();
    // Index 0 can stand for "not found" because the list starts with its Clear item. The red value
    // picks out the layer's own fill, and only the first text is kept.
    size_t fill = 0, text = 0;
    for (size_t i = 0; i < l.items.size(); ++i) {
      if (l.items[i].kind == DrawKind::Fill && l.items[i].color.r == 255) fill = i;
      if (l.items[i].kind == DrawKind::Text && !text) text = i;
    }
    ASSERT_GT(fill, 0u);
    EXPECT_FLOAT_EQ(l.items[fill].dst.x, 640);  // the world's origin at the picture's centre
    // One comparison covers both stages: after the world the fill comes before the label's text,
    // and after the screen it comes behind it.
    EXPECT_EQ(fill < text, stage == DrawLayer::Stage::AfterWorld);
    // The builder was given only a pointer, so the layer is taken out while it still exists. The
    // list must then be exactly one item shorter.
    s.builder.removeLayer(&flash);
    EXPECT_EQ(s.build().items.size(), l.items.size() - 1);
  }
}
