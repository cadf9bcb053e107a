// The tables of contents stand on their own: the game's (src/Components.h) names every component
// the game registers, so a newcomer finds any component there by the name scene data uses; the
// engine's view for the game (engine/Services.h) brings every header it lists.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "Components.h"
#include "engine/Services.h"

namespace {

// The class behind a registered type, as "namespace::Class".
std::string className(const ember::Component& c) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status), std::free);
  return status == 0 ? name.get() : typeid(c).name();
}

TEST(GameComponents, TheTableOfContentsNamesEveryOne) {
  std::ifstream in(std::string(EMBER_SOURCE_DIR) + "/src/Components.h");
  ASSERT_TRUE(in) << "src/Components.h is missing";
  std::stringstream text;
  text << in.rdbuf();
  const std::string toc = text.str();
  int game = 0;
  for (const ember::TypeInfo* t : ember::TypeRegistry::global().all()) {
    // The tests' own probes live outside the game's namespace.
    if (className(*t->create()).rfind("emberstone::", 0) != 0) continue;
    ++game;
    // Families are listed by their ends ("StarL1..StarL28").
    const std::string family = std::regex_replace(t->name, std::regex("[0-9]+$"), "");
    const bool listed =
        std::regex_search(toc, std::regex("[ .]" + t->name + "\\b")) ||
        (family != t->name && std::regex_search(toc, std::regex(family + "1\\.\\." + family)));
    EXPECT_TRUE(listed) << t->name << " (" << className(*t->create())
                        << ") is not in src/Components.h";
  }
  EXPECT_GT(game, 100);
}

}  // namespace
