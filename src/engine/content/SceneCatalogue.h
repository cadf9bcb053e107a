// The scenes in build order, each with its data file under content/scenes/. A scene name only
// ever resolves through this table, never as a path.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ember {

class SceneCatalogue {
 public:
  struct Entry {
    std::string name;
    std::string file;  // relative to content/scenes/
  };
  // Reads content/scenes/catalogue.json; false with an error naming the entry.
  bool load(const std::string& contentDir, std::string& error);
  void add(std::string name, std::string file);
  int indexOf(std::string_view name) const;  // -1 when unknown
  const Entry* at(int index) const;
  const std::vector<Entry>& entries() const { return entries_; }
  std::string fileOf(int index) const;  // full path of the data file
  // The scene a plain start opens: the catalogue's "start" entry, else the first in build order.
  std::string startScene() const;

 private:
  std::string dir_;
  std::vector<Entry> entries_;
  std::string start_;
};

}  // namespace ember
