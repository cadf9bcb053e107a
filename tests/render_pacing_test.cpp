// Pacing presents to the display: fixed logic frames whatever the refresh rate, and on a fast
// display pictures drawn between the last two logic frames, so that motion advances evenly.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "engine/content/Assets.h"
#include "engine/media/Sprite.h"
#include "engine/render/ArtTable.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/render/Motion.h"
#include "engine/render/PresentPacer.h"
#include "engine/scene/Engine.h"
#include "engine/ui/UiSystem.h"

using namespace ember;

TEST(Pacing, FixedLogicFramesWithACap) {
  PresentPacer p;
  const double s = 1.0 / 60;
  EXPECT_EQ(p.advance(s).frames, 1);
  EXPECT_EQ(p.advance(s + 0.0003).frames, 1);  // vsync jitter: still one
  EXPECT_EQ(p.advance(s - 0.0003).frames, 1);
  EXPECT_EQ(p.advance(3 * s).frames, 3);
  EXPECT_EQ(p.advance(2.0).frames, 5);  // a stall: capped, the rest dropped
  EXPECT_EQ(p.advance(0).frames, 0);
  EXPECT_EQ(p.advance(-1).frames, 0);
  p.reset();
  EXPECT_EQ(p.advance(0.5 * s).frames, 0);
  EXPECT_NEAR(p.untilNextFrame(), 0.5 * s, 1e-9);
  EXPECT_EQ(p.advance(0.5 * s).frames, 1);
  EXPECT_EQ(p.advance(s).alpha, 1) << "60 Hz: each logic frame drawn as it is";
}

namespace {

// A ninja running right at a steady 6 units a second, logic frame by logic frame, drawn by the
// builder through the pacer and the motion at `hz` with vsync intervals of `interval` seconds.
struct Paced {
  Engine w{WorldConfig{EMBER_CONTENT_DIR, "", 1}};
  ArtTable art;
  DrawListBuilder builder{art, nullptr};
  ScreenLayout lay{ScreenMetrics{1280, 720}};
  PresentPacer pacer;
  Motion motion;
  GameObject* ninja = nullptr;
  float x = -4;
  std::vector<DrawList> pictures;

  explicit Paced(double hz) {
    std::string err;
    EXPECT_TRUE(w.assets().load(EMBER_CONTENT_DIR, err)) << err;
    art.load(w.assets());
    ninja = &w.createObject("Ninja");
    ninja->sprite = std::make_unique<Sprite>();
    ninja->sprite->sprite = "white";
    ninja->transform.setPosition({x, 0, 0});
    pacer.setRefresh(hz);
  }
  // One display frame: the logic frames due, then the picture.
  float present(double interval) {
    const PresentPacer::Tick t = pacer.advance(interval);
    for (int i = 0; i < t.frames; ++i) {
      w.frame();
      x += 0.1f;
      ninja->transform.setPosition({x, 0, 0});
      motion.capture(w);
    }
    motion.setAlpha(t.alpha);
    pictures.emplace_back();
    builder.build(w, lay, {}, pacer.interpolating() ? &motion : nullptr,
                  DrawListBuilder::Clock::now(), pictures.back());
    for (const DrawItem& it : pictures.back().items)
      if (it.kind == DrawKind::Quad) return it.dst.x;
    return NAN;
  }
};

}  // namespace

TEST(Pacing, FastDisplaysDrawEvenlyAdvancingPicturesWithNoDuplicates) {
  struct Display {
    double hz, interval;  // the vsync interval as measured
  };
  for (const Display d : {Display{120, 0.0083}, Display{120, 1.0 / 120}, Display{90, 1.0 / 90},
                          Display{144, 1.0 / 144}}) {
    Paced run(d.hz);
    std::vector<float> xs;
    for (int i = 0; i < 40; ++i) xs.push_back(run.present(d.interval));
    ASSERT_TRUE(run.pacer.interpolating()) << d.hz;
    // 6 units a second at 72 px a unit, for one display frame.
    const double step = 6 * 72 * (1 / d.hz);
    for (size_t i = 20; i < xs.size(); ++i) {
      EXPECT_NEAR(xs[i] - xs[i - 1], step, 0.05 * step)
          << d.hz << " Hz, interval " << d.interval << ", present " << i;
      EXPECT_FALSE(run.pictures[i] == run.pictures[i - 1]) << "a duplicate picture";
    }
  }
}

TEST(Pacing, ASixtyHertzDisplayOrTheSettingOffPresentsEachLogicFrameAsItIs) {
  for (bool slowDisplay : {true, false}) {
    Paced run(slowDisplay ? 60 : 120);
    run.pacer.setInterpolation(slowDisplay);  // the fast display with interpolation off
    std::set<float> seen;
    for (int i = 0; i < 30; ++i) {
      const float x = run.present(slowDisplay ? 1.0 / 60 : 1.0 / 120);
      seen.insert(x);
      // Always the newest logic frame where it is.
      EXPECT_FLOAT_EQ(x, 640 + (run.x * 72) - 36);
    }
    EXPECT_FALSE(run.pacer.interpolating());
    EXPECT_EQ(seen.size(), slowDisplay ? 30u : 16u);  // 15 logic frames and the first
  }
}

TEST(Pacing, AMachineThatCannotKeepTheRateFallsBackToOnePresentPerLogicFrame) {
  PresentPacer p;
  p.setRefresh(120);
  EXPECT_TRUE(p.interpolating());
  for (int i = 0; i < PresentPacer::kWindow; ++i) p.presented(1.0 / 60);  // every other vblank
  EXPECT_TRUE(p.fellBack());
  EXPECT_FALSE(p.interpolating());
  EXPECT_EQ(p.advance(1.0 / 60).alpha, 1);
  for (int i = 0; i < PresentPacer::kRetry; ++i) p.presented(1.0 / 60);
  EXPECT_TRUE(p.interpolating()) << "tried again";

  // No rate reported (a page): its animation frames tell it, though a still or 60-a-second
  // picture presents less often; one that missed a blank now and then does not fool it.
  PresentPacer browser;
  EXPECT_FALSE(browser.interpolating());
  for (int i = 0; i < PresentPacer::kWindow; ++i) {
    browser.observe(i % 5 ? 1.0 / 120 : 1.0 / 60);
    if (i % 2) browser.presented(1.0 / 60);
  }
  EXPECT_NEAR(browser.period(), 1.0 / 120, 1e-9);
  EXPECT_TRUE(browser.interpolating());
}

TEST(Pacing, SomethingThatJumpsIsDrawnWhereItIsNotOnTheWay) {
  Paced run(120);
  for (int i = 0; i < 8; ++i) run.present(1.0 / 120);
  run.x += 5;  // a respawn further than kJump, at the next logic frame
  const float far = 640 + (run.x + 0.1f) * 72 - 36;
  int after = 0;
  for (int i = 0; i < 4; ++i) {
    const float x = run.present(1.0 / 120);
    if (run.ninja->transform.position().x < run.x - 1) continue;  // not yet
    ++after;
    EXPECT_GE(x, far - 1) << "never drawn between the two places";
  }
  EXPECT_GT(after, 0);
}
