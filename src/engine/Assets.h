// The catalogue of named assets that scene data may refer to: sprites (content/art/sprites.json),
// sound clips (content/sound/clips.json) and shared templates (content/templates/). Only names
// are checked here; back ends that draw or play read the definitions.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace ember {

class Assets {
 public:
  using Table = std::map<std::string, nlohmann::json, std::less<>>;
  // Reads the sprite and clip catalogues under contentDir; a missing file is an empty catalogue.
  bool load(const std::string& contentDir, std::string& error);
  bool has(std::string_view kind, std::string_view name) const;  // "sprite", "clip", "template"
  void add(std::string_view kind, std::string name, nlohmann::json def = {});
  const nlohmann::json* definition(std::string_view kind, std::string_view name) const;
  const Table& all(std::string_view kind) const;

 private:
  std::map<std::string, Table, std::less<>> kinds_;
};

}  // namespace ember
