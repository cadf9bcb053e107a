#include "app/CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <set>
#include <string_view>

namespace emberstone::app {

const char* usage() {
  return "usage: emberstone [--headless] [--scene NAME] [--frames N] [--script FILE|-]\n"
         "                  [--data-dir DIR] [--seed N] [--dump FILE] [--list-scenes]\n"
         "                  [--screenshot FILE.png --frames N [--size WxH]] [--autoplay]\n"
         "                  [--content DIR] [--realtime] [--record FILE]\n"
         "       emberstone --replay FILE [--headless] [--speed N] [--replay-partial]\n"
         "                  [--dump FILE] [--content DIR]\n"
         "  --realtime   headless: run 60 logic frames a second of real time, as a window does\n";
}

bool parseCommandLine(int argc, char** argv, Options& o, std::string& error) {
  std::set<std::string_view> given;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    given.insert(a);
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return error = std::string(a) + " needs a value", false;
      out = argv[++i];
      return true;
    };
    auto number = [&](auto& out) {
      std::string v;
      if (!value(v)) return false;
      auto r = std::from_chars(v.data(), v.data() + v.size(), out);
      if (r.ec != std::errc() || r.ptr != v.data() + v.size())
        return error = std::string(a) + " takes a whole number, not '" + v + "'", false;
      return true;
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--list-scenes") {
      o.listScenes = true;
    } else if (a == "--realtime") {
      o.realtime = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--scene") {
      if (!value(o.scene)) return false;
    } else if (a == "--frames") {
      if (!number(o.frames)) return false;
      if (o.frames < 0) return error = "--frames takes a count of at least 0", false;
    } else if (a == "--script") {
      if (!value(o.script)) return false;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return false;
      o.dataDirGiven = true;
    } else if (a == "--seed") {
      if (!number(o.seed)) return false;
    } else if (a == "--dump") {
      if (!value(o.dump)) return false;
    } else if (a == "--content") {
      if (!value(o.contentDir)) return false;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return false;
    } else if (a == "--size") {
      std::string v;
      if (!value(v)) return false;
      const size_t x = v.find('x');
      int w = 0, h = 0;
      if (x == std::string::npos || std::from_chars(v.data(), v.data() + x, w).ec != std::errc() ||
          std::from_chars(v.data() + x + 1, v.data() + v.size(), h).ec != std::errc() || w <= 0 ||
          h <= 0)
        return error = "--size takes WIDTHxHEIGHT, e.g. 1280x720", false;
      o.width = w;
      o.height = h;
    } else if (a == "--record") {
      if (!value(o.record)) return false;
    } else if (a == "--replay") {
      if (!value(o.replay)) return false;
    } else if (a == "--replay-partial") {
      o.replayPartial = true;
    } else if (a == "--speed") {
      std::string v;
      if (!value(v)) return false;
      char* end = nullptr;
      o.speed = std::strtod(v.c_str(), &end);
      if (v.empty() || *end != '\0' || !(o.speed > 0 && o.speed <= 64))
        return error = "--speed takes a number above 0 and up to 64, not '" + v + "'", false;
    } else {
      return error = "unknown option '" + std::string(a) + "'", false;
    }
  }
  if (!o.replay.empty()) {
    // A replay's seed, first scene, store and inputs are the recording's.
    for (const char* other : {"--scene", "--seed", "--script", "--autoplay", "--frames", "--record",
                              "--data-dir", "--screenshot", "--list-scenes"})
      if (given.count(other))
        return error = std::string("--replay takes the run from the recording: leave out ") + other,
               false;
  } else if (given.count("--speed") || o.replayPartial) {
    return error = std::string(given.count("--speed") ? "--speed" : "--replay-partial") +
                   " goes with --replay FILE",
           false;
  }
  if (!o.screenshot.empty() && o.frames < 0)
    return error = "--screenshot needs --frames N (the frame to draw)", false;
  return true;
}

std::string defaultDataDir() {
#ifdef __EMSCRIPTEN__
  return "/data";  // the page's IndexedDB file system (web/pre.js)
#endif
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/emberstone";
  if (const char* h = std::getenv("HOME"); h && *h)
    return std::string(h) + "/.local/share/emberstone";
  return ".emberstone";
}

}  // namespace emberstone::app
