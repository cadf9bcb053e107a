/*
 * Turns argv into an Options and holds the texts shown to the user. parseCommandLine walks the
 * words once, writes each option's value straight into the caller's Options and notes the option
 * words in a set; optionsGoTogether then judges the combination from both. The first problem ends
 * the parse with a one-line error and false, leaving the Options partly filled, so they are meant
 * for use only after true. help() fills its command list from the script command table, while
 * usage() is fixed text. defaultDataDir stands apart and picks a folder from the platform and the
 * environment.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <set>
#include <string_view>

#include "engine/automation/Commands.h"

namespace emberstone::app {

// Written by hand, like the option part of help(): an option added to parseCommandLine shows up in
// neither text until its line is added to both.
const char* usage() {
  return "usage: emberstone [--headless] [--scene NAME] [--frames N] [--script FILE|-]\n"
         "                  [--data-dir DIR] [--seed N] [--dump FILE|-] [--list-scenes]\n"
         "                  [--content DIR] [--size WxH] [--screenshot FILE.png]\n"
         "                  [--autoplay [--bot touch|keys]] [--realtime] [--record FILE]\n"
         "                  [--progress-file FILE] [--help] [--help-script]\n"
         "       emberstone --replay FILE [--headless] [--speed N] [--replay-partial]\n"
         "                  [--replay-from FRAME]\n"
         "                  [--dump FILE|-] [--content DIR]\n";
}

std::string help() {
  std::string text =
      "Emberstone: a ninja runs, jumps and throws through an earth world and a fire world.\n"
      "The same binary serves players (a window) and automation (--headless).\n"
      "\n"
      "usage: emberstone [OPTION...]\n"
      "\n"
      "  --headless         run without a window or audio device, as fast as the machine\n"
      "                     allows (tests, bots, outside checks)\n"
      "  --scene NAME       the first scene (default: the splash screen); --list-scenes\n"
      "                     names them all\n"
      "  --frames N         run N logic frames of 1/60 s, then exit (0 to 10000000)\n"
      "  --script FILE      run automation commands from FILE, one a line ('-': standard\n"
      "                     input); checked whole before the first frame; see below\n"
      "  --data-dir DIR     where the preferences store (progress, coins, volumes) lives\n"
      "                     (default: $XDG_DATA_HOME/emberstone or ~/.local/share/emberstone)\n"
      "  --seed N           seed of the random numbers (default 1): the same inputs and\n"
      "                     seed replay the same game\n"
      "  --dump FILE        write the state as JSON at exit ('-': on one line to standard\n"
      "                     output)\n"
      "  --list-scenes      print the scene catalogue in build order, 'INDEX NAME' a line,\n"
      "                     and exit\n"
      "  --content DIR      play another content folder (scenes, templates, art, sound)\n"
      "  --size WxH         the window's size in screen points, or the screenshot's in\n"
      "                     pixels (default 1280x720)\n"
      "  --screenshot FILE  draw off-screen and save a PNG after the last frame (needs\n"
      "                     --frames N, or --autoplay for the picture at the level's end)\n"
      "  --autoplay         the bot plays the --scene level and prints\n"
      "                     'SCENE RESULT lives=N frames=N', RESULT being finished, gameover\n"
      "                     or unfinished (still playing after --frames N, by default 14400\n"
      "                     frames: 4 minutes of play); exit 0 when finished, 3 when not,\n"
      "                     2 when the scene is not a level\n"
      "  --bot touch|keys   with --autoplay: how the bot plays, by a phone's on-screen\n"
      "                     controls with the chosen weapon's fire control (touch, the\n"
      "                     default) or by the arrow keys and F (keys)\n"
      "  --realtime         headless: run 60 logic frames a second of real time, as a\n"
      "                     window does (for outside checks that time the game)\n"
      "  --record FILE      record the session (the start, then every input from outside\n"
      "                     the game with its frame) for --replay\n"
      "  --replay FILE      play a recording back (headless or in a window) and exit with\n"
      "                     the recorded run's code, after checking it ends in the same\n"
      "                     state; its seed, scene, store and inputs are the recording's\n"
      "  --speed N          with --replay in a window: N times as fast (up to 64)\n"
      "  --replay-partial   with --replay: play a recording cut short up to its last whole\n"
      "                     frame\n"
      "  --replay-from FRAME  with --replay in a window: the frames before FRAME run at once,\n"
      "                     undrawn (a shared run starts where its level loaded)\n"
      "  --progress-file FILE  the file the options board exports your progress to and\n"
      "                     imports it from (default: emberstone-progress.json in your\n"
      "                     documents folder, else in the data directory)\n"
      "  --help, -h         this text\n"
      "  --help-script      the script commands as a table: what each does and how a\n"
      "                     recording keeps it (as the README has it)\n"
      "\n"
      "Script commands (OBJ: a path like Canvas/LifeText, a name, or PATH#N for the N-th of\n"
      "several with one path; X Y: the 1280x720 picture's units, (0,0) at its centre, y up;\n"
      "--help-script prints what each does):\n"
      "@COMMANDS@"
      "A script error stops the run with FILE:LINE: what, and exit code 2.\n"
      "\n"
      "Exit codes: 0 done, 1 the content or a file could not be used (or a replay ended in\n"
      "another state), 2 a bad command line or script, 3 the bot did not finish the level.\n"
      "\n"
      "Controls: arrow keys or A/D move, Up, W or Space jumps, F throws; Escape in the\n"
      "main menu quits. F11 or Alt+Enter toggles fullscreen, F3 outlines colliders. The\n"
      "mouse and every finger work the on-screen controls. Gamepad: d-pad or left stick\n"
      "moves, south button jumps, west button throws, Start pauses, Back is Escape; the\n"
      "options board rebinds keys and buttons. SIGTERM or Ctrl+C quits as closing the\n"
      "window does: the store is saved.\n";
  // A command can have several argument forms, kept in args with a semicolon and a space between
  // them, and each form becomes a line of its own. Args of "A; B" for a command x give the lines
  // "x A" and "x B", both indented by two.
  std::string forms;
  for (const ember::Command& c : ember::scriptCommands()) {
    std::string_view rest = c.args;
    // Tested at the end so that a command with empty args still gets its line, holding just the
    // name.
    do {
      const size_t semi = rest.find("; ");
      forms += "  " + std::string(c.name);
      // Without a separator semi is npos, and substr(0, npos) is the whole remainder, so the last
      // form needs no case of its own.
      if (!rest.substr(0, semi).empty()) forms += " " + std::string(rest.substr(0, semi));
      forms += "\n";
      rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 2);
    } while (!rest.empty());
  }
  // 10 is the length of @COMMANDS@. The marker must stay in the text above: if find returned npos,
  // replace would throw std::out_of_range.
  return text.replace(text.find("@COMMANDS@"), 10, forms);
}

namespace {

// The options given together make one run: false with the one that does not belong.
bool optionsGoTogether(const Options& o, const std::set<std::string_view>& given,
                       std::string& error) {
  // Looks in the set rather than at the values, since a value typed equal to its default, such as
  // --seed 1, leaves no trace in Options. The first clash in the list's order is the one reported,
  // whatever the order on the command line.
  if (!o.replay.empty()) {
    // A replay's seed, first scene, store and inputs are the recording's.
    for (const char* other : {"--scene", "--seed", "--script", "--autoplay", "--frames", "--record",
                              "--data-dir", "--screenshot", "--list-scenes"})
      if (given.count(other))
        return error = std::string("--replay takes the run from the recording: leave out ") + other,
               false;
  } else if (given.count("--speed") || o.replayPartial || given.count("--replay-from")) {
    // With several of them present one is named: --speed before --replay-from before
    // --replay-partial.
    return error = std::string(given.count("--speed")         ? "--speed"
                               : given.count("--replay-from") ? "--replay-from"
                                                              : "--replay-partial") +
                   " goes with --replay FILE",
           false;
  }
  // frames stays -1 until --frames sets it, so --frames 0 counts as given and passes.
  if (!o.screenshot.empty() && o.frames < 0 && !o.autoplay)
    return error = "--screenshot needs --frames N (the frame to draw) or --autoplay", false;
  return true;
}

}  // namespace

bool parseCommandLine(int argc, char** argv, Options& o, std::string& error) {
  // The views point into argv, which outlives this call. Only words read as options get in:
  // value() steps past the word it takes, so in "--scene --seed" the second word is the scene's
  // name and does not count as an option.
  std::set<std::string_view> given;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    given.insert(a);
    // Takes the next word as it stands, even one that begins with a dash, and moves i on to it so
    // that the loop does not read it again. The comma in the return sets the error and then yields
    // false.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return error = std::string(a) + " needs a value", false;
      out = argv[++i];
      return true;
    };
    // Generic so that from_chars parses in the target's own type and range: the seed is a uint64_t
    // and takes no minus sign, while the frame counts are signed and have their range checked by
    // the caller.
    auto number = [&](auto& out) {
      std::string v;
      if (!value(v)) return false;
      auto r = std::from_chars(v.data(), v.data() + v.size(), out);
      // from_chars stops at the first character it cannot use, so the pointer test is what refuses
      // "12x": 12 is read and ptr is left at the x. Empty text and numbers too large for the type
      // come back through ec.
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
    } else if (a == "--bot") {
      if (!value(o.bot)) return false;
      if (o.bot != "touch" && o.bot != "keys")
        return error = "--bot takes touch or keys, not '" + o.bot + "'", false;
    } else if (a == "--help" || a == "-h") {
      // Only sets a flag: the remaining words are still checked, so --help followed by an unknown
      // option is an error.
      o.help = true;
    } else if (a == "--help-script") {
      o.helpScript = true;
    } else if (a == "--scene") {
      if (!value(o.scene)) return false;
    } else if (a == "--frames") {
      if (!number(o.frames)) return false;
      // Refusing negatives keeps -1 free to mean that no limit was given.
      if (o.frames < 0 || o.frames > kMaxFrames)
        return error = "--frames takes a count from 0 to " + std::to_string(kMaxFrames), false;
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
      // For "1280x720" x is 4, so w is read from characters 0 to 3 and h from character 5 on. The
      // npos test has to come first, because the pointer arithmetic after it is valid only once a
      // separator is found.
      if (x == std::string::npos || std::from_chars(v.data(), v.data() + x, w).ec != std::errc() ||
          std::from_chars(v.data() + x + 1, v.data() + v.size(), h).ec != std::errc() || w <= 0 ||
          h <= 0)
        return error = "--size takes WIDTHxHEIGHT, e.g. 1280x720", false;
      // Checked on the locals before anything is stored, so a refused size leaves width and height
      // as they were.
      if (w > 8192 || h > 8192) return error = "--size takes at most 8192 a side", false;
      o.width = w;
      o.height = h;
    } else if (a == "--record") {
      if (!value(o.record)) return false;
    } else if (a == "--replay") {
      if (!value(o.replay)) return false;
    } else if (a == "--progress-file") {
      if (!value(o.progressFile)) return false;
    } else if (a == "--replay-from") {
      if (!number(o.replayFrom)) return false;
      if (o.replayFrom < 0 || o.replayFrom > kMaxFrames)
        return error = "--replay-from takes a frame from 0 to " + std::to_string(kMaxFrames), false;
    } else if (a == "--replay-partial") {
      o.replayPartial = true;
    } else if (a == "--speed") {
      std::string v;
      if (!value(v)) return false;
      char* end = nullptr;
      o.speed = std::strtod(v.c_str(), &end);
      // end must have reached the terminating null, which refuses "2x". The range is a negated
      // "and" so that NaN, which strtod can return and which fails both comparisons, is refused as
      // well.
      if (v.empty() || *end != '\0' || !(o.speed > 0 && o.speed <= 64))
        return error = "--speed takes a number above 0 and up to 64, not '" + v + "'", false;
    } else {
      return error = "unknown option '" + std::string(a) + "'", false;
    }
  }
  // Waits until the loop is done because options may come in any order: --speed 2 may stand before
  // its --replay.
  return optionsGoTogether(o, given, error);
}

std::string defaultDataDir() {
#ifdef __EMSCRIPTEN__
  return "/data";  // the page's IndexedDB file system (web/pre.js)
#endif
  // An empty variable counts as unset; otherwise an empty XDG_DATA_HOME would give /emberstone, at
  // the root of the file system.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/emberstone";
  if (const char* h = std::getenv("HOME"); h && *h)
    return std::string(h) + "/.local/share/emberstone";
  // A relative path: with neither variable set, the store's place depends on the working
  // directory.
  return ".emberstone";
}

}  // namespace emberstone::app
