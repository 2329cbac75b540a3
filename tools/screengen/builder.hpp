// Collects the screen data as it is generated: pictures, the picture of each kind, and the
// screens with their components, and writes it in a stable, diff-friendly form.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "content/folder_files.hpp"

namespace wg::gen {

struct Comp {
  std::string kind;
  double x = 0, y = 0, xscale = 1, yscale = 1, depth = 0;
};

class Builder {
 public:
  // Image files are looked for in `files`, which must outlive the builder.
  Builder(double width, double height, const FolderFiles& files, bool allow_missing)
      : width_(width), height_(height), files_(files), allow_missing_(allow_missing) {}

  double width() const { return width_; }
  double height() const { return height_; }

  // Pictures are JSON objects in the screen-data picture format.
  void picture(const std::string& name, nlohmann::ordered_json pic);
  bool has_picture(const std::string& name) const { return pictures_.count(name) > 0; }
  // The kind shows this picture; an empty name means it shows none.
  void kind(const std::string& kind, const std::string& picture);
  void screen(const std::string& name, std::vector<Comp> comps);

  // An image layer filling (x, y, w, h); the file must exist below the assets folder.
  nlohmann::ordered_json image(const std::string& file, double x, double y, double w, double h);

  void write(std::ostream& out) const;

 private:
  double width_, height_;
  const FolderFiles& files_;
  bool allow_missing_;
  std::map<std::string, nlohmann::ordered_json> pictures_;
  std::map<std::string, std::string> kinds_;
  std::vector<std::pair<std::string, std::vector<Comp>>> screens_;
};

}  // namespace wg::gen
