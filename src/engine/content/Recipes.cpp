/*
 * Checks sprite and sound recipes before they are used and adds up what each would cost to
 * produce. The two public checkers wrap the caller's error text in a Check and walk the JSON; the
 * first refusal writes a message with the field's path, and false passes straight back up. On the
 * way the helpers add to a running cost, pixel tests for a sprite and seconds of sound for a clip,
 * which is compared with its limit after the walk. The parsers for colour and note texts serve
 * these checks and can be called on their own.
 */
#include "engine/content/Recipes.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/base/JsonFile.h"
#include "engine/base/SceneLimits.h"

namespace ember {

namespace {

using Json = nlohmann::json;
using limits::Range;

// Checks one recipe; every error names the field it is about.
class Check {
 public:
  // Keeps a reference, so the string must outlive the Check.
  explicit Check(std::string& error) : error_(error) {}

  // Returns false so that a check can end with "return fail(...)". An empty field drops the
  // prefix, for complaints about the recipe as a whole.
  bool fail(const std::string& field, const std::string& what) {
    error_ = field.empty() ? what : "field '" + field + "': " + what;
    return false;
  }
  // Builds the path shown in errors: "shapes[2]" and "width" give "shapes[2].width", while an
  // empty base gives the key alone.
  static std::string at(const std::string& base, std::string_view key) {
    return base.empty() ? std::string(key) : base + "." + std::string(key);
  }

  // Optional number under `key` of object `j`.
  bool number(const Json& j, const std::string& base, const char* key, Range r,
              double* out = nullptr) {
    auto it = j.find(key);
    // A missing key passes and leaves *out alone, so the caller's starting value serves as the
    // default.
    if (it == j.end()) return true;
    if (!it->is_number() || !limits::inRange(it->get<double>(), r))
      return fail(at(base, key), "expected " + limits::describe(r));
    if (out) *out = it->get<double>();
    return true;
  }
  bool integer(const Json& j, const std::string& base, const char* key, Range r,
               int* out = nullptr) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    // Read into a local first, so *out changes only when the number is good.
    int v = 0;
    if (!readInteger(*it, r, v))
      return fail(at(base, key), "expected " + limits::describe(r, "a whole number"));
    if (out) *out = v;
    return true;
  }
  bool flag(const Json& j, const std::string& base, const char* key) {
    auto it = j.find(key);
    if (it != j.end() && !it->is_boolean()) return fail(at(base, key), "expected true or false");
    return true;
  }
  bool color(const Json& j, const std::string& base, const char* key, bool required = false) {
    auto it = j.find(key);
    // `required` turns absence into an error; without it a missing colour passes.
    if (it == j.end()) return !required || fail(at(base, key), "expected a colour \"#rrggbb\"");
    uint32_t c;
    // The parsed colour is dropped; only whether it parses counts here.
    if (!it->is_string() || !recipeColor(it->get_ref<const std::string&>(), c))
      return fail(at(base, key), "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    return true;
  }
  // A list of exactly `n` numbers (n = 0: any length from `min`, even when `pairs`).
  bool numbers(const Json& v, const std::string& field, size_t n, Range r, size_t min = 0,
               size_t max = 0, bool pairs = false) {
    // With n = 4 only a list of four passes. With n = 0, min = 6 and pairs set, 6 and 8 numbers
    // pass and 7 does not, as long as max allows them.
    const bool sizeOk =
        v.is_array() &&
        (n ? v.size() == n : v.size() >= min && v.size() <= max && (!pairs || v.size() % 2 == 0));
    bool ok = sizeOk;
    // Starts from the size test, so a value that is not a list is never indexed.
    for (size_t i = 0; ok && i < v.size(); ++i)
      ok = v[i].is_number() && limits::inRange(v[i].get<double>(), r);
    if (ok) return true;
    const std::string count = n ? std::to_string(n) + " numbers"
                                : std::to_string(min) + " to " + std::to_string(max) +
                                      (pairs ? " numbers in x, y pairs" : " numbers");
    return fail(field, "expected " + count + ", each " + limits::describe(r));
  }

 private:
  std::string& error_;
};

// The match is exact, so "Sine" is refused.
bool isWave(const Json& v) {
  if (!v.is_string()) return false;
  const std::string& s = v.get_ref<const std::string&>();
  return s == "sine" || s == "square" || s == "triangle" || s == "saw" || s == "noise";
}

// --- sprites

struct ShapeKind {
  const char* key;
  size_t count;  // numbers it takes; 0: a point list
};
// In the order the baker tries them: the first key present decides the shape.
constexpr ShapeKind kShapes[] = {{"rect", 4}, {"circle", 3}, {"ellipse", 4},  {"ring", 4},
                                 {"line", 4}, {"poly", 0},   {"gradient", 4}, {"noise", 4}};

// Checks one shape by the first key of kShapes it holds; further shape keys in the same object are
// not looked at. `area` is the sprite's pixel count, and `work` grows by what the shape costs.
bool checkShape(Check& c, const Json& s, const std::string& at, size_t area, size_t& work) {
  if (!s.is_object()) return c.fail(at, "expected a shape object, e.g. {\"rect\": [x, y, w, h]}");
  if (!c.color(s, at, "color")) return false;
  for (const ShapeKind& k : kShapes) {
    auto v = s.find(k.key);
    if (v == s.end()) continue;
    const std::string f = Check::at(at, k.key);
    if (k.count) {
      if (!c.numbers(*v, f, k.count, limits::kSpriteCoordinate)) return false;
      // A shape is charged for the sprite's whole area, however small it is itself.
      work += area;
    } else {
      // Six numbers make three points, the least a polygon can have. The upper limit is doubled
      // because a point takes two numbers.
      if (!c.numbers(*v, f, 0, limits::kSpriteCoordinate, 6, 2 * limits::kMaxPolyPoints, true))
        return false;
      // On a 16 by 16 sprite a polygon of five points, ten numbers, adds 256 * 5 = 1280.
      work += area * (v->size() / 2);  // every pixel tests every edge
    }
    // Wrapped in a string_view to compare the text; comparing the bare pointers would not do that.
    if (std::string_view(k.key) == "line")
      return c.number(s, at, "width", {0, limits::kSpriteCoordinate.hi});
    // Both ends of a gradient must be given, unlike the optional "color" tested above.
    if (std::string_view(k.key) == "gradient")
      return c.color(s, at, "from", true) && c.color(s, at, "to", true);
    // The seed may be any 32-bit signed integer.
    if (std::string_view(k.key) == "noise")
      return c.number(s, at, "density", limits::kUnit) &&
             c.integer(s, at, "seed", {-2147483648.0, 2147483647.0});
    return true;
  }
  return c.fail(at,
                "unknown shape (a shape has one of: rect, circle, ellipse, ring, line, poly, "
                "gradient, noise)");
}

// --- sound

struct SoundBudget {
  // Counts effect objects, the outermost one included.
  size_t layers = 0;
  double rendered = 0;  // seconds rendered, every layer and note summed
};

// An effect may carry a "wave", a list of "layers", or both, and the layers are effects checked by
// the same function. `b` is shared by the whole tree, so its limits hold for the clip and not for
// one list.
bool checkEffect(Check& c, const Json& r, const std::string& at, int depth, SoundBudget& b) {
  if (!r.is_object()) return c.fail(at, "expected an effect object");
  // Counted before anything else is read, so a clip with too many effects is refused before more
  // of it is walked.
  if (++b.layers > limits::kMaxLayers)
    return c.fail(at, "more than " + std::to_string(limits::kMaxLayers) + " effects in one clip");
  if (r.contains("wave")) {
    if (!isWave(r["wave"]))
      return c.fail(Check::at(at, "wave"), "\"wave\" must be sine, square, triangle, saw or noise");
    if (auto f = r.find("freq"); f != r.end())
      if (!c.numbers(*f, Check::at(at, "freq"), 2, limits::kFrequency)) return false;
    // These defaults count as well: a wave without a duration adds 0.2 s to the total.
    double duration = 0.2, delay = 0;
    if (!c.number(r, at, "duration", limits::kEffectSeconds, &duration) ||
        !c.number(r, at, "delay", limits::kDelaySeconds, &delay) ||
        !c.number(r, at, "attack", limits::kEnvelopeSeconds) ||
        !c.number(r, at, "release", limits::kEnvelopeSeconds) ||
        !c.number(r, at, "volume", limits::kUnit) || !c.number(r, at, "duty", limits::kUnit) ||
        !c.number(r, at, "noise", limits::kUnit) || !c.number(r, at, "arpRate", limits::kRate))
      return false;
    // The smallest length is 0, so an empty list passes.
    if (auto a = r.find("arp"); a != r.end())
      if (!c.numbers(*a, Check::at(at, "arp"), 0, limits::kSemitones, 0, limits::kMaxArpSteps))
        return false;
    // Tested by hand because the two numbers have different ranges, while numbers() applies one
    // range to the whole list.
    if (auto v = r.find("vibrato"); v != r.end()) {
      if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() ||
          !limits::inRange((*v)[0].get<double>(), limits::kRate) || !(*v)[1].is_number() ||
          !limits::inRange((*v)[1].get<double>(), limits::kSemitones))
        return c.fail(Check::at(at, "vibrato"),
                      "expected [rate, depth]: " + limits::describe(limits::kRate) + " Hz, " +
                          limits::describe(limits::kSemitones) + " semitones");
    }
    // The delay counts towards the end time but not towards the rendered total: a delay of 0.1 and
    // a duration of 0.3 end at 0.4 s and add 0.3 s.
    if (delay + duration > limits::kMaxClipSeconds)
      return c.fail(at,
                    "an effect ends after " + std::to_string(int(limits::kMaxClipSeconds)) + " s");
    b.rendered += duration;
  }
  if (auto l = r.find("layers"); l != r.end()) {
    if (!l->is_array()) return c.fail(Check::at(at, "layers"), "expected a list of effects");
    // The outermost effect has depth 0. Testing before the loop bounds the recursion, however deep
    // the JSON goes, and refuses even an empty list at the limit.
    if (depth >= limits::kMaxLayerDepth)
      return c.fail(
          Check::at(at, "layers"),
          "layers nest deeper than " + std::to_string(limits::kMaxLayerDepth) + " levels");
    // The path grows with the nesting, as in "layers[1].layers[0]", so an error leads to the exact
    // effect.
    for (size_t i = 0; i < l->size(); ++i)
      if (!checkEffect(c, (*l)[i], Check::at(at, "layers") + "[" + std::to_string(i) + "]",
                       depth + 1, b))
        return false;
  }
  return true;
}

bool checkMusic(Check& c, const Json& m, SoundBudget& b) {
  const std::string at = "music";
  if (!m.is_object()) return c.fail(at, "expected {\"bpm\", \"steps\", \"tracks\"}");
  // Used when the recipe leaves the tempo or the steps out.
  double bpm = 120, steps = 2;
  if (!c.number(m, at, "bpm", limits::kBpm, &bpm) ||
      !c.number(m, at, "steps", limits::kStepsPerBeat, &steps))
    return false;
  // The track list is the one part of the music that must be there.
  auto tracks = m.find("tracks");
  if (tracks == m.end() || !tracks->is_array() || tracks->size() > limits::kMaxTracks)
    return c.fail(at + ".tracks",
                  "expected a list of at most " + std::to_string(limits::kMaxTracks) + " tracks");
  // The defaults give 60 / 120 / 2 = 0.25 s a step. Both ranges must keep zero out, since these
  // values are divisors.
  const double stepSeconds = 60.0 / bpm / steps;
  for (size_t i = 0; i < tracks->size(); ++i) {
    const Json& t = (*tracks)[i];
    const std::string ta = at + ".tracks[" + std::to_string(i) + "]";
    if (!t.is_object()) return c.fail(ta, "expected {\"wave\", \"volume\", \"notes\"}");
    if (auto w = t.find("wave"); w != t.end() && !isWave(*w))
      return c.fail(ta + ".wave", "\"wave\" must be sine, square, triangle, saw or noise");
    if (!c.number(t, ta, "volume", limits::kUnit) || !c.number(t, ta, "duty", limits::kUnit))
      return false;
    auto notes = t.find("notes");
    // A track without notes adds nothing to the total.
    if (notes == t.end()) continue;
    if (!notes->is_string()) return c.fail(ta + ".notes", "expected the notes as a text");
    // Words are split at whitespace, and each word is one step.
    std::istringstream in(notes->get<std::string>());
    size_t count = 0;
    for (std::string w; in >> w;) {
      int midi;
      // Counted before the word is parsed, so the loop ends at the limit however long the text is.
      if (++count > limits::kMaxNotes)
        return c.fail(ta + ".notes",
                      "more than " + std::to_string(limits::kMaxNotes) + " steps in one track");
      // "-" and "." take up a step without being parsed as notes. The number in `midi` is not used
      // here, only whether the name parses.
      if (w != "-" && w != "." && !noteNumber(w, midi))
        return c.fail(ta + ".notes",
                      "'" + limits::shortText(w) + "' is not a note (C4, F#3, Bb5, - or .)");
    }
    // Sixteen words at 0.25 s a step last 4 s.
    const double seconds = static_cast<double>(count) * stepSeconds;
    if (seconds > limits::kMaxClipSeconds)
      return c.fail(ta + ".notes", "the track lasts more than " +
                                       std::to_string(int(limits::kMaxClipSeconds)) + " s");
    // Tracks are summed as if they were rendered one after another: two of 4 s count as 8.
    b.rendered += seconds;
  }
  return true;
}

}  // namespace

// Takes "#rrggbb" or "#rrggbbaa" with digits in either case, and leaves `rgba` alone on failure.
// The length is tested first, so reading t[0] is valid for an empty text.
bool recipeColor(std::string_view t, uint32_t& rgba) {
  if ((t.size() != 7 && t.size() != 9) || t[0] != '#') return false;
  uint32_t v = 0;
  for (size_t i = 1; i < t.size(); ++i) {
    const char ch = t[i];
    int d;
    if (ch >= '0' && ch <= '9')
      d = ch - '0';
    else if (ch >= 'a' && ch <= 'f')
      d = ch - 'a' + 10;
    else if (ch >= 'A' && ch <= 'F')
      d = ch - 'A' + 10;
    else
      return false;
    // Each digit shifts the earlier ones up by four bits; eight digits exactly fill the 32.
    v = v * 16 + static_cast<uint32_t>(d);
  }
  // Six digits get a full alpha appended: "#102030" gives 0x102030ff.
  rgba = t.size() == 7 ? (v << 8) | 0xff : v;
  return true;
}

// Turns a note name into its MIDI number and leaves `midi` alone on failure. "C4" gives (4 + 1) *
// 12 + 0 = 60, "F#3" gives 48 + 6 = 54 and "Bb5" gives 72 + 10 = 82.
bool noteNumber(std::string_view name, int& midi) {
  // Semitones above the C of the same octave. Octaves turn over at C, so A and B hold the highest
  // values although they come first.
  static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  // The length test comes first, which makes name[0] and name[1] readable below.
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return false;
  int n = base[name[0] - 'A'];
  size_t i = 1;
  // A capital B is the note and a small b the flat sign, so case matters.
  if (name[i] == '#')
    ++n, ++i;
  else if (name[i] == 'b')
    --n, ++i;
  // After a sharp or flat sign the text may be used up: "C#" has no octave and is refused here.
  if (i >= name.size() || name.size() - i > 2) return false;  // octaves 0 to 10
  int octave = 0;
  for (; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return false;
    octave = octave * 10 + (name[i] - '0');
  }
  // Two digits can reach 99, so the value is tested as well as the length. Sharps and flats are
  // applied without wrapping, so results run from 11 for "Cb0" to 144 for "B#10".
  if (octave > 10) return false;
  midi = (octave + 1) * 12 + n;
  return true;
}

// Checks the size first, because the cost of the shapes is worked out from it. `work` may be null
// and is written only when the whole recipe passes.
bool checkSpriteRecipe(const Json& def, std::string& error, size_t* work) {
  Check c(error);
  if (!def.is_object()) return c.fail("", "a sprite is an object with \"size\" and \"shapes\"");
  auto size = def.find("size");
  int w = 0, h = 0;
  const Range side{1, static_cast<double>(limits::kMaxSpriteSide)};
  if (size == def.end() || !size->is_array() || size->size() != 2 ||
      !readInteger((*size)[0], side, w) || !readInteger((*size)[1], side, h))
    return c.fail("size", "a sprite needs \"size\": [width, height], each " +
                              limits::describe(side, "a whole number") + " pixels");
  if (!c.integer(def, "", "slice", {0, static_cast<double>(limits::kMaxSpriteSide)}) ||
      !c.flag(def, "", "wrap") || !c.number(def, "", "y_offset", limits::kSpriteCoordinate))
    return false;
  if (auto o = def.find("outline");
      o != def.end() && o->is_string() && !c.color(def, "", "outline"))
    return false;
  const size_t area = static_cast<size_t>(w) * static_cast<size_t>(h);
  // Starts at one test a pixel, so a sprite without shapes still has a cost. A 16 by 16 sprite
  // with one rect comes to 256 + 256 = 512.
  size_t cost = area;
  if (auto shapes = def.find("shapes"); shapes != def.end()) {
    if (!shapes->is_array() || shapes->size() > limits::kMaxSpriteShapes)
      return c.fail("shapes", "expected a list of at most " +
                                  std::to_string(limits::kMaxSpriteShapes) + " shapes");
    for (size_t i = 0; i < shapes->size(); ++i)
      if (!checkShape(c, (*shapes)[i], "shapes[" + std::to_string(i) + "]", area, cost))
        return false;
  }
  // Compared after all shapes are added, so the message can give the full cost.
  if (cost > limits::kMaxSpriteWork)
    return c.fail("shapes", "too much drawing for one sprite (" + std::to_string(cost) +
                                " pixel tests, at most " + std::to_string(limits::kMaxSpriteWork) +
                                "); use fewer or smaller shapes");
  if (work) *work = cost;
  return true;
}

// A clip is either music or an effect: when "music" is present, effect settings beside it are not
// looked at.
bool checkSoundRecipe(const Json& def, std::string& error) {
  Check c(error);
  if (!def.is_object()) return c.fail("", "a clip must be an object");
  SoundBudget b;
  if (auto m = def.find("music"); m != def.end()) {
    if (!checkMusic(c, *m, b)) return false;
  } else {
    if (!checkEffect(c, def, "", 0, b)) return false;
    // Only effects with a "wave" add seconds, so a clip of empty layers still stands at 0 here.
    if (b.rendered <= 0)
      return c.fail("", "the recipe makes no sound (give it a \"wave\" or \"layers\")");
  }
  // The earlier limits hold for a single effect or track; this one holds for their sum, which many
  // short layers could otherwise drive up.
  if (b.rendered > limits::kMaxRenderedSeconds)
    return c.fail("", "the clip renders more than " +
                          std::to_string(int(limits::kMaxRenderedSeconds)) +
                          " s of sound, layers and tracks together");
  return true;
}

}  // namespace ember
