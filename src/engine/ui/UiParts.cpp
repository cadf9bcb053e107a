// Scene data, template copies and the state dump of the on-screen parts (Canvas, RectBox, Label,
// Image, Button, Slider).
#include <nlohmann/json.hpp>

#include "engine/base/Keys.h"
#include "engine/base/ScreenLayout.h"
#include "engine/content/PartReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Ui.h"

namespace ember {

namespace {

// A target that is gone gives a null pointer, and `m` is handed that null too.
void remapBindings(std::vector<Binding>& bs, const Remap& m) {
  for (auto& b : bs) b.target = ObjectRef(m(b.target.get()));
}

// Like the other readers here, fills a part of its own and attaches it only once every field has
// been read, so a failed read leaves the object's part as it was.
bool readCanvas(PartReader& r, GameObject& o) {
  auto c = std::make_unique<Canvas>();
  if (!r.known({"referenceResolution", "sortOrder"}) ||
      !r.vec2("referenceResolution", c->referenceResolution, limits::kSize) ||
      !r.integer("sortOrder", c->sortOrder, limits::kOrder))
    return false;
  o.canvas = std::move(c);
  return true;
}
bool readRect(PartReader& r, GameObject& o) {
  auto b = std::make_unique<RectBox>();
  std::string anchor;
  if (!r.known({"size", "anchor"}) || !r.vec2("size", b->size, limits::kSize) ||
      !r.text("anchor", anchor))
    return false;
  // A missing anchor keeps the default `Anchor::None`; a key that is there must parse, so a
  // misspelt name fails instead of silently leaving the object unanchored.
  if (r.has("anchor") && !parseAnchor(anchor, b->anchor))
    return r.fail("anchor", "expected " + std::string(kAnchorNames));
  o.rect = std::move(b);
  return true;
}
// An anchor places an object on the screen: only an object below a canvas has one. (A template
// is copied without a parent, so its anchored objects need a canvas inside it too.)
bool checkRect(PartReader& r, const GameObject& o) {
  if (o.rect->anchor == Anchor::None) return true;
  // The walk starts at the parent: a canvas on the object itself does not count, as Ui::placement
  // gives no place to the outermost canvas either.
  for (const GameObject* p = o.parent(); p; p = p->parent())
    if (p->canvas) return true;
  return r.fail("anchor",
                "an anchor is for on-screen objects; put the object below a canvas or drop the "
                "anchor");
}
bool readLabel(PartReader& r, GameObject& o) {
  auto l = std::make_unique<Label>();
  if (!r.known({"text", "fontSize", "color", "align"}) || !r.text("text", l->text) ||
      !r.number("fontSize", l->fontSize, limits::kFontSize) || !r.color("color", l->color) ||
      !r.integer("align", l->align, {-1, 1}))
    return false;
  o.label = std::move(l);
  return true;
}
void dumpLabel(const GameObject& o, nlohmann::json& out) {
  out["text"] = o.label->text;
}

bool readImage(PartReader& r, GameObject& o) {
  auto im = std::make_unique<Image>();
  // Starts at 1 so that an image without the key is drawn whole; the value goes through setFill
  // because the field itself is private.
  float fill = 1;
  if (!r.known({"sprite", "color", "filled", "fill"}) || !r.sprite("sprite", im->sprite) ||
      !r.color("color", im->color) || !r.flag("filled", im->filled) ||
      !r.number("fill", fill, limits::kUnit))
    return false;
  im->setFill(fill);
  o.image = std::move(im);
  return true;
}
void dumpImage(const GameObject& o, nlohmann::json& out) {
  if (o.image->filled) out["fill"] = o.image->fill();
}

bool readButton(PartReader& r, GameObject& o) {
  auto b = std::make_unique<Button>();
  std::string shortcut;
  // The four binding lists are named among the known keys although linkButton is what reads them.
  if (!r.known({"pressable", "onClick", "onPress", "onRelease", "onRefused", "shortcut",
                "lockedSprite", "lockedIcon"}) ||
      !r.flag("pressable", b->pressable) || !r.text("shortcut", shortcut) ||
      !r.sprite("lockedSprite", b->lockedSprite) || !r.sprite("lockedIcon", b->lockedIcon))
    return false;
  // Without the key the optional stays empty, so no key clicks the button.
  if (r.has("shortcut")) {
    Key k;
    if (!parseKey(shortcut, k))
      return r.fail("shortcut", "expected a key: left, right, up, f, escape or p");
    b->shortcut = k;
  }
  o.button = std::move(b);
  return true;
}
// Needs the button that readButton attached. The lists are read in turn and the first failure
// stops the rest, so the earlier lists may already be filled when this returns false.
bool linkButton(PartReader& r, GameObject& o) {
  Button& b = *o.button;
  return r.bindings("onClick", o, b.onClick) && r.bindings("onPress", o, b.onPress) &&
         r.bindings("onRelease", o, b.onRelease) && r.bindings("onRefused", o, b.onRefused);
}
// The struct copy takes the bindings along with their old targets, which remapButton then
// redirects. Listeners are closures added by code for the source button, so the copy starts
// without them, and no pointer is down on it yet.
void copyButton(const GameObject& src, GameObject& dst) {
  dst.button = std::make_unique<Button>(*src.button);
  dst.button->listeners.clear();
  dst.button->pressedLook = false;
}
// Every binding list of Button has to be passed on here: one left out would keep calling the
// source's objects from the copy.
void remapButton(GameObject& dst, const Remap& m) {
  remapBindings(dst.button->onClick, m);
  remapBindings(dst.button->onPress, m);
  remapBindings(dst.button->onRelease, m);
  remapBindings(dst.button->onRefused, m);
}
void dumpButton(const GameObject& o, nlohmann::json& out) {
  out["pressable"] = o.button->pressable;
}

bool readSlider(PartReader& r, GameObject& o) {
  auto s = std::make_unique<Slider>();
  float value = 0;
  if (!r.known({"min", "max", "value", "wholeNumbers", "onValueChanged"}) ||
      !r.number("min", s->minValue, limits::kFieldNumber) ||
      !r.number("max", s->maxValue, limits::kFieldNumber) ||
      !r.number("value", value, limits::kFieldNumber) || !r.flag("wholeNumbers", s->wholeNumbers))
    return false;
  // Compared after both reads, so defaults count: a "min" of 5 with no "max" fails against the
  // default maximum of 1. Equal bounds are accepted.
  if (s->maxValue < s->minValue) return r.fail("max", "the slider's max is below its min");
  // Clamped after the bounds are known: with 0 to 10, a value of 12 becomes 10. Written straight
  // to the field, so loading a scene raises no value-changed event.
  s->value_ = value < s->minValue ? s->minValue : (value > s->maxValue ? s->maxValue : value);
  o.slider = std::move(s);
  return true;
}
bool linkSlider(PartReader& r, GameObject& o) {
  return r.bindings("onValueChanged", o, o.slider->onValueChanged);
}
// As with buttons, the bindings come along for remapSlider to redirect, while listeners added by
// code stay with the source.
void copySlider(const GameObject& src, GameObject& dst) {
  dst.slider = std::make_unique<Slider>(*src.slider);
  dst.slider->listeners.clear();
}
void remapSlider(GameObject& dst, const Remap& m) {
  remapBindings(dst.slider->onValueChanged, m);
}
void dumpSlider(const GameObject& o, nlohmann::json& out) {
  out["value"] = o.slider->value();
}

}  // namespace

// These tables are filled by position: key, read, link, present, copy, remap, dump, then an
// optional check. A null entry means the part has no such step. Being constinit, they are ready
// before any dynamic initialiser runs.
constinit const PartOps kCanvasPart{
    "canvas", readCanvas, nullptr, partPresent<&GameObject::canvas>, partCopy<&GameObject::canvas>,
    nullptr,  nullptr};
// The one part here with a check, since whether an anchor is allowed depends on the object's
// parents and not on its own data alone.
constinit const PartOps kRectPart{
    "rect",  readRect, nullptr,  partPresent<&GameObject::rect>, partCopy<&GameObject::rect>,
    nullptr, nullptr,  checkRect};
constinit const PartOps kLabelPart{
    "label", readLabel, nullptr, partPresent<&GameObject::label>, partCopy<&GameObject::label>,
    nullptr, dumpLabel};
constinit const PartOps kImagePart{
    "image", readImage, nullptr, partPresent<&GameObject::image>, partCopy<&GameObject::image>,
    nullptr, dumpImage};
// Uses its own copy in place of partCopy, which has no knowledge of listeners or the pressed look.
constinit const PartOps kButtonPart{
    "button",   readButton,  linkButton, partPresent<&GameObject::button>,
    copyButton, remapButton, dumpButton};
constinit const PartOps kSliderPart{
    "slider",   readSlider,  linkSlider, partPresent<&GameObject::slider>,
    copySlider, remapSlider, dumpSlider};

}  // namespace ember
