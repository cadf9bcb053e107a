/*
 * Renders a JSON sound recipe to mono float samples. synthesise clears the buffer, checks the
 * recipe, then passes it to music when it has a "music" key and to effect otherwise, and clamps
 * the result last. Both renderers add into the one buffer, so layers, tracks and notes mix by
 * summing, and both take samples from an Osc shaped by envelope.
 */
#include "engine/media/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>

#include "engine/content/Recipes.h"

namespace ember {

namespace {

using json = nlohmann::json;
constexpr double kTau = 6.283185307179586;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

bool parseWave(const std::string& s, Wave& w) {
  if (s == "sine")
    w = Wave::Sine;
  else if (s == "square")
    w = Wave::Square;
  else if (s == "triangle")
    w = Wave::Triangle;
  else if (s == "saw")
    w = Wave::Saw;
  else if (s == "noise")
    w = Wave::Noise;
  else
    return false;
  return true;
}

// A deterministic white-noise source (the same clip sounds the same every run).
struct Noise {
  // Must not become 0: the shifts and xors would keep it there, and next() would return -1 for
  // good.
  uint32_t s = 0x9e3779b9u;
  float next() {
    s ^= s << 13, s ^= s >> 17, s ^= s << 5;
    return (s & 0xffffff) / float(0x800000) - 1.0f;
  }
};

struct Osc {
  Wave wave = Wave::Sine;
  float duty = 0.5f;
  double phase = 0;  // 0..1
  float held = 0;    // noise sample-and-hold
  Noise noise;
  float step(double freq, int rate) {
    // Adding up the phase, rather than deriving it from the time, keeps the wave continuous while
    // freq changes between samples.
    phase += freq / rate;
    const bool wrapped = phase >= 1;
    phase -= std::floor(phase);
    switch (wave) {
      case Wave::Sine:
        return static_cast<float>(std::sin(kTau * phase));
      case Wave::Square:
        return phase < duty ? 0.8f : -0.8f;
      case Wave::Triangle:
        return static_cast<float>(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
      case Wave::Saw:
        return static_cast<float>(2 * phase - 1) * 0.8f;
      case Wave::Noise:
        // Draws once per cycle, so freq sets how coarse the noise is. Until the first wrap held is
        // 0: at 440 Hz and a rate of 44100, about 100 silent samples.
        if (wrapped) held = noise.next();
        return held;
    }
    return 0;
  }
};

// The lower ramp wins where attack and release overlap, and a length of 0 skips its ramp and the
// division. With dur 0.2 and release 0.05, t = 0.19 gives 0.2.
float envelope(double t, double dur, double attack, double release) {
  float e = 1;
  if (attack > 0 && t < attack) e = static_cast<float>(t / attack);
  if (release > 0 && t > dur - release) e = std::min(e, static_cast<float>((dur - t) / release));
  return std::max(e, 0.0f);
}

// Adds one effect to out, then calls itself for each layer. A layer takes neither the volume nor
// the delay of its parent: its own delay counts from the start of the clip.
bool effect(const json& r, int rate, std::vector<float>& out, std::string& error) {
  if (r.contains("wave")) {
    Osc osc;
    if (!r["wave"].is_string() || !parseWave(r["wave"].get<std::string>(), osc.wave)) {
      error = "\"wave\" must be sine, square, triangle, saw or noise";
      return false;
    }
    osc.duty = r.value("duty", 0.5f);
    double f0 = 440, f1 = 440;
    if (r.contains("freq")) {
      const json& f = r["freq"];
      // Both ends must be above 0 because the sweep below divides by f0 and raises f1 / f0 to a
      // power.
      if (!f.is_array() || f.size() != 2 || !f[0].is_number() || !f[1].is_number() ||
          f[0].get<double>() <= 0 || f[1].get<double>() <= 0) {
        error = "\"freq\" must be [start, end] in Hz above 0";
        return false;
      }
      f0 = f[0].get<double>(), f1 = f[1].get<double>();
    }
    const double dur = r.value("duration", 0.2), attack = r.value("attack", 0.005),
                 release = r.value("release", 0.05), delay = r.value("delay", 0.0);
    if (dur <= 0 || dur > 60) {
      error = "\"duration\" must be above 0 and at most 60 s";
      return false;
    }
    const float volume = r.value("volume", 0.5f), noiseMix = r.value("noise", 0.0f);
    std::vector<double> arp;
    if (r.contains("arp"))
      for (auto& a : r["arp"]) arp.push_back(a.get<double>());
    const double arpRate = r.value("arpRate", 10.0);
    double vibRate = 0, vibDepth = 0;
    if (r.contains("vibrato") && r["vibrato"].size() == 2)
      vibRate = r["vibrato"][0].get<double>(), vibDepth = r["vibrato"][1].get<double>();
    Noise white;
    const size_t start = static_cast<size_t>(delay * rate), n = static_cast<size_t>(dur * rate);
    // Only grows the buffer, with silence, so what earlier layers added stays.
    if (out.size() < start + n) out.resize(start + n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / rate;
      double semis = vibDepth * std::sin(kTau * vibRate * t);
      // Steps through the entries and starts over: at arpRate 10 with three entries, t = 0.35 is
      // step 3, so entry 0.
      if (!arp.empty()) semis += arp[static_cast<size_t>(t * arpRate) % arp.size()];
      // Equal times give equal ratios: a sweep from 880 to 220 Hz passes 440 halfway. 12 semitones
      // double the frequency.
      const double f = f0 * std::pow(f1 / f0, t / dur) * std::pow(2.0, semis / 12);
      float s = osc.step(f, rate);
      if (noiseMix > 0) s = s * (1 - noiseMix) + white.next() * noiseMix;
      out[start + i] += s * volume * envelope(t, dur, attack, release);
    }
  }
  if (r.contains("layers"))
    for (auto& l : r["layers"])
      if (!effect(l, rate, out, error)) return false;
  return true;
}

// Splits all tracks into tokens first, because the longest one sets the clip's length; shorter
// tracks stay silent to the end.
bool music(const json& m, int rate, std::vector<float>& out, std::string& error) {
  const double bpm = m.value("bpm", 120.0), steps = m.value("steps", 2.0);
  if (bpm <= 0 || steps <= 0 || !m.contains("tracks") || !m["tracks"].is_array()) {
    error = "music needs \"bpm\", \"steps\" above 0 and a list of \"tracks\"";
    return false;
  }
  const double stepDur = 60.0 / bpm / steps;
  size_t total = 0;
  std::vector<std::vector<std::string>> tokens;
  for (auto& t : m["tracks"]) {
    std::istringstream in(t.value("notes", std::string()));
    std::vector<std::string> v;
    for (std::string w; in >> w;) v.push_back(w);
    total = std::max(total, v.size());
    tokens.push_back(std::move(v));
  }
  const size_t len = static_cast<size_t>(std::llround(total * stepDur * rate));
  out.assign(len, 0.0f);
  for (size_t ti = 0; ti < tokens.size(); ++ti) {
    const json& t = m["tracks"][ti];
    Wave w;
    if (!parseWave(t.value("wave", std::string("square")), w)) {
      error = "track " + std::to_string(ti) + ": unknown wave";
      return false;
    }
    const auto& v = tokens[ti];
    for (size_t i = 0; i < v.size(); ++i) {
      // Holds that follow a note are counted into its length below; a hold with no note before it
      // is as silent as a rest.
      if (v[i] == "-" || v[i] == ".") continue;
      int midi;
      if (!parseNote(v[i], midi)) {
        error =
            "track " + std::to_string(ti) + ": '" + v[i] + "' is not a note (C4, F#3, Bb5, - or .)";
        return false;
      }
      // Counts the note and the holds right after it: "C4 - -" at 0.25 s a step lasts 0.75 s.
      size_t steps = 1;
      while (i + steps < v.size() && v[i + steps] == "-") ++steps;
      double dur = steps * stepDur;
      if (w == Wave::Noise) dur = std::min(dur, 0.06);  // drum hits stay short
      const double freq = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
      Osc osc;
      osc.wave = w;
      osc.duty = t.value("duty", 0.5f);
      // Shifts the seed by token index so hits at different steps differ; two noise tracks hitting
      // on the same step draw the same sequence.
      osc.noise.s += static_cast<uint32_t>(i * 7919);
      const float vol = t.value("volume", 0.2f);
      // Computed from the index, not by adding rounded steps, so rounding errors don't build up
      // and tracks stay aligned.
      const size_t s0 = static_cast<size_t>(std::llround(i * stepDur * rate));
      const size_t n = static_cast<size_t>(dur * rate);
      for (size_t k = 0; k < n && s0 + k < len; ++k) {
        const double tt = static_cast<double>(k) / rate;
        out[s0 + k] +=
            osc.step(freq, rate) * vol * envelope(tt, dur, 0.004, w == Wave::Noise ? 0.05 : 0.04);
      }
    }
  }
  return true;
}

}  // namespace

bool parseNote(const std::string& name, int& midi) {
  return noteNumber(name, midi);
}

// After a failure out may hold a partial, unclamped mix, so use it only when this returns true.
bool synthesise(const json& recipe, int rate, std::vector<float>& out, std::string& error) {
  out.clear();
  // The catalogue was checked when it was read; a recipe from anywhere else is checked here.
  if (!checkSoundRecipe(recipe, error)) return false;
  try {
    if (!recipe.is_object()) {
      error = "a clip must be an object";
      return false;
    }
    const bool ok = recipe.contains("music") ? music(recipe["music"], rate, out, error)
                                             : effect(recipe, rate, out, error);
    if (!ok) return false;
  } catch (const nlohmann::json::exception& e) {
    error = std::string("wrong value type (") + e.what() + ")";
    return false;
  }
  if (out.empty()) {
    error = "the recipe makes no sound (give it a \"wave\" or \"layers\")";
    return false;
  }
  // Clamped once, after all summing: two layers peaking at 0.7 together reach 1.4 and are cut to
  // 1.
  for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
  return true;
}

}  // namespace ember
