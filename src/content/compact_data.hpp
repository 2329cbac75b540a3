// The compact form of the data (compact_data.fbs, a FlatBuffers buffer): the settings, the
// menus, the lesson tables and the screen data as the JSON loaders read and checked them,
// written at build time and read at start-up in one read, without parsing any text.
// A buffer that is cut or corrupt stops the load with a message naming its file, and the entry
// where one is known: the FlatBuffers verifier checks every offset and length, and the reader
// checks every index and number the runtime relies on against the same bounds as the JSON.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/learn_content.hpp"
#include "content/menus.hpp"
#include "content/screen_data.hpp"
#include "content/settings.hpp"
#include "runtime/kind_registry.hpp"

namespace wg {

namespace compact {
struct Data;
}

// Where the compact form lies in an assets folder.
inline constexpr std::string_view compact_data_path = "app.data";

// What the compact form holds, as the loaders made it. `screens_file` is how the screen data
// file is named in `screen_data.images`, whose entries are kept without that name.
struct CompactSource {
  const Settings& settings;
  const Menus& menus;
  const LearnContent& learn;
  const ScreenData& screen_data;
  const KindRegistry& kinds;
  const std::string& screens_file;
};

// The buffer of the compact form. Throws LoadError when a kind or a placement is beyond what
// it can hold (more than 65,535 kinds or distinct places).
std::string write_compact_data(const CompactSource& source);

// Every screen's placements as the compact form holds them, 4 bytes a placement (a kind's and
// a place's index) where a made Placement takes 48, and 10 bytes a place (its numbers' indices)
// where five numbers take 40: made again when a screen is opened
// (ScreenList::make_placements_when_asked). Holds its own copy: the buffer can go.
class CompactPlacements {
 public:
  std::vector<Placement> of(std::size_t screen) const;

 private:
  friend class CompactData;
  struct Spot {
    std::uint16_t x, y, xscale, yscale, depth;  // in numbers_
  };
  std::vector<double> numbers_;
  struct Ref {
    std::uint16_t kind, spot;
  };
  std::vector<const Kind*> kinds_;
  std::vector<Spot> spots_;
  std::vector<std::uint32_t> starts_;  // screen i's refs are [starts_[i], starts_[i + 1])
  std::vector<Ref> refs_;
};

class CompactData {
 public:
  // Checks that `bytes` is a whole buffer of the compact form; throws LoadError naming `file`.
  CompactData(std::string bytes, std::string file);

  Settings settings() const;
  Menus menus() const;
  LearnContent learn() const;
  // Gives every kind its picture and reads the screens, as load_screen_data does. The image
  // files' entries are named as in `screens_file`, the file they were read from.
  // With `placements_when_asked`, the screens hold a copy of the placements in their compact
  // form, checked, and make a screen's when it is asked for
  // (ScreenList::make_placements_when_asked): none is made while the buffer is read, so that
  // the placements a later look at every screen makes lie together, not between the screens'
  // names, and go back to the system whole once forgotten (ScreenList::forget_placements).
  ScreenData screen_data(KindRegistry& kinds, const std::string& screens_file,
                         const DesignFound& found = {}, const FirstScreenFound& first_found = {},
                         bool placements_when_asked = false) const;

 private:
  std::string bytes_;
  std::string file_;
  const compact::Data* data_ = nullptr;
};

}  // namespace wg
