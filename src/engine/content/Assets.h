// The catalogue of named assets that scene data may refer to: sprites (content/art/sprites.json),
// sound clips (content/sound/clips.json) and shared templates (content/templates/). Names are
// checked here and the art and sound recipes validated when they are read; back ends that draw
// or play read the definitions.
//
// The art catalogue's shapes are kept packed (CBOR, about the file's size): as a tree of values
// they take about seven times that, megabytes held for the few sprites a scene bakes. A sprite's
// definition() is its recipe without "shapes" (size, slice, wrap: what laying out a picture
// needs); recipe() gives the whole of it.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace ember {

class Assets {
 public:
  using Table = std::map<std::string, nlohmann::json, std::less<>>;
  Assets();
  ~Assets();
  // Reads the sprite and clip catalogues under contentDir and checks every recipe; a missing
  // file is an empty catalogue. False with an error naming the file and the entry.
  bool load(const std::string& contentDir, std::string& error);
  bool has(std::string_view kind, std::string_view name) const;  // "sprite", "clip", "template"
  void add(std::string_view kind, std::string name);             // a name with no definition
  // `file`: where the definition was read (errors inside a template name it).
  void add(std::string_view kind, std::string name, nlohmann::json def, std::string file = {});
  // A template's or clip's definition; a sprite's without its "shapes" (see above).
  const nlohmann::json* definition(std::string_view kind, std::string_view name) const;
  // The whole definition, unpacked: what baking or playing it reads. False when there is none.
  bool recipe(std::string_view kind, std::string_view name, nlohmann::json& out) const;
  const std::string& fileOf(std::string_view kind, std::string_view name) const;  // "" if none
  const Table& all(std::string_view kind) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ember
