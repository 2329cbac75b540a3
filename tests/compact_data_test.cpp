// The compact form of the data (app.data): the same data as the JSON it is made from, in every
// field the app uses, and a cut or corrupt file refused with a message naming it.
#include "content/compact_data.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/app_data.hpp"
#include "compact_data_generated.h"
#include "content/folder_files.hpp"
#include "content/load_error.hpp"
#include "content/memory_files.hpp"
#include "files_fixture.hpp"
#include "load_error_of.hpp"
#include "runtime/component.hpp"
#include "runtime/kind.hpp"

namespace wg {
namespace {

using test::load_error;

// A number exactly, as its bits in hexadecimal.
std::string exact(double v) {
  char s[64];
  std::snprintf(s, sizeof s, "%a", v);
  return s;
}

void dump_picture(std::ostream& s, const Picture& p) {
  s << exact(p.w) << ' ' << exact(p.h) << ' ' << exact(p.ox) << ' ' << exact(p.oy);
  for (const Layer& l : p.layers)
    s << " [" << static_cast<int>(l.type) << ' ' << l.image << ' ' << l.text << ' ' << l.fill << ' '
      << l.stroke << ' ' << exact(l.stroke_width) << ' ' << exact(l.x) << ' ' << exact(l.y) << ' '
      << exact(l.w) << ' ' << exact(l.h) << ' ' << exact(l.radius) << ']';
}

// Every part of the loaded data that the app reads, in full.
std::string dump(const AppData& d) {
  std::ostringstream s;
  s << d.settings.store_url << '|' << d.settings.banner_id << '|' << d.settings.interstitial_id
    << "\nintro " << d.menus.intro << "\ncategories";
  for (const auto& c : d.menus.categories) s << ' ' << c;
  for (const Menu& m : d.menus.menus) {
    s << "\nmenu " << m.screen << ':';
    for (const MenuEntry& e : m.entries) s << ' ' << e.entry << '>' << e.target;
  }
  for (const auto& [word, sound] : d.learn.card_sounds()) s << "\ncard " << word << ' ' << sound;
  for (const LearnCategory& c : d.learn.categories()) {
    s << "\nlearn category " << c.name << ' ' << c.close << ':';
    for (const auto& g : c.groups) s << ' ' << g;
  }
  for (const LearnScreen& r : d.learn.screens())
    s << "\nlearn " << r.screen << ' ' << r.word << ' ' << r.sound << ' ' << r.category << ' '
      << r.group << ' ' << exact(r.target_scale) << ' ' << (d.learn.find(r.screen) == &r);
  s << "\norder";
  for (const auto& name : d.catalogue->order()) s << ' ' << name;
  s << "\ndesign " << exact(d.screen_data.width) << ' ' << exact(d.screen_data.height);
  for (const ImageFile& f : d.screen_data.images) s << "\nimage " << f.where << " = " << f.image;
  std::map<std::string, const Kind*> kinds;
  for (const auto& [name, kind] : d.kinds.made())
    if (kind->has_picture()) kinds[name] = kind.get();
  for (const auto& [name, kind] : kinds) {
    s << "\nkind " << name << ": ";
    dump_picture(s, kind->picture());
  }
  for (std::size_t i = 0; i < d.screens().size(); ++i) {
    const ScreenId id{static_cast<int>(i)};
    const Screen& screen = d.screens().at(id);
    s << "\nscreen " << screen.name << ' ' << (d.screens().find(screen.name) == id) << ':';
    for (const Placement& p : screen.placements)
      s << ' ' << p.kind->name() << '@' << exact(p.x) << ',' << exact(p.y) << ',' << exact(p.xscale)
        << ',' << exact(p.yscale) << ',' << exact(p.depth);
    s << " scale " << exact(d.learn_tables.scale_of(id));
  }
  for (const auto& [category, sounds] : d.learn_tables.speaker_sounds) {
    std::map<int, std::string> ordered(sounds.begin(), sounds.end());
    s << "\nspeaker " << category << ':';
    for (const auto& [screen, sound] : ordered) s << ' ' << screen << '=' << sound;
  }
  s << "\nsounds";
  for (const auto& name : d.sounds) s << ' ' << name;
  s << "\nunplaced";
  for (const auto& name : d.unplaced_images) s << ' ' << name;
  return s.str();
}

// The source assets in memory, with the compact form made from their JSON as app.data.
struct Both {
  MemoryFiles json = test::memory_copy(WG_SOURCE_DIR "/assets");
  std::unique_ptr<AppData> from_json = AppData::load_unchecked(json, {}, {}, DataForm::json);
  std::string bytes = compact_data_of(*from_json);
  MemoryFiles with_compact = [this] {
    MemoryFiles f = test::memory_copy(WG_SOURCE_DIR "/assets");
    f.put(std::string(compact_data_path), bytes);
    return f;
  }();
};

const Both& both() {
  static const Both b;
  return b;
}

TEST(CompactData, HoldsWhatTheJsonHoldsInEveryFieldTheAppReads) {
  const Both& b = both();
  const auto from_compact = AppData::load_unchecked(b.with_compact);
  EXPECT_EQ(from_compact->screens().size(), 1247u);
  const std::string json = dump(*b.from_json), compact = dump(*from_compact);
  EXPECT_EQ(json.size(), compact.size());
  EXPECT_TRUE(json == compact) << "the first difference at byte "
                               << std::mismatch(json.begin(), json.end(), compact.begin()).first -
                                      json.begin();
  // The same as the other readers' tests compare by, so that the two stay one check.
  EXPECT_EQ(test::summary(*from_compact), test::summary(*b.from_json));
}

// The build's file is the one its JSON makes now: made again at every change, the same bytes at
// every build.
TEST(CompactData, TheBuiltFileIsWhatTheJsonMakes) {
  std::ifstream in(WG_COMPACT_DATA, std::ios::binary);
  ASSERT_TRUE(in) << WG_COMPACT_DATA;
  std::ostringstream built;
  built << in.rdbuf();
  EXPECT_TRUE(built.str() == both().bytes) << WG_COMPACT_DATA << " is not what the JSON makes";
  EXPECT_TRUE(compact_data_of(*both().from_json) == both().bytes);
}

// The load with app.data replaced by `bytes`: its message, or "(no error)".
std::string compact_load_error(const std::string& bytes) {
  MemoryFiles files = both().with_compact;
  files.put(std::string(compact_data_path), bytes);
  return load_error([&] { AppData::load_unchecked(files); });
}

TEST(CompactData, ACutFileIsNamedAndRefused) {
  const std::string& bytes = both().bytes;
  const std::string whole = "app.data: is not a whole file of the compact data (cut or corrupt)";
  for (std::size_t keep : {std::size_t{0}, std::size_t{3}, std::size_t{8}, bytes.size() / 3,
                           bytes.size() / 2, bytes.size() - 1}) {
    const std::string msg = compact_load_error(bytes.substr(0, keep));
    EXPECT_EQ(msg.rfind(whole, 0), 0u) << keep << " bytes: " << msg;
  }
  const std::string longer = compact_load_error(bytes + std::string(8, '\0'));
  EXPECT_EQ(longer.rfind(whole, 0), 0u) << "longer: " << longer;
}

// A byte changed anywhere loads, or stops the load with a message naming the file; never a
// crash or a read out of the buffer (the sanitizer build runs this too).
TEST(CompactData, AChangedByteLoadsOrIsNamedNeverCrashes) {
  std::string bytes = both().bytes;
  const std::size_t step = bytes.size() / 200 + 1;
  int refused = 0;
  for (std::size_t at = 0; at < bytes.size(); at += step) {
    for (const unsigned char flip : {0x01, 0x80, 0xff}) {
      bytes[at] = static_cast<char>(bytes[at] ^ flip);
      const std::string msg = compact_load_error(bytes);
      bytes[at] = both().bytes[at];
      if (msg == "(no error)") continue;
      ++refused;
      EXPECT_EQ(msg.rfind("app.data", 0), 0u) << "byte " << at << " ^ " << int(flip) << ": " << msg;
    }
  }
  EXPECT_GT(refused, 0);
}

// A small buffer written directly, with one value the writer never makes.
struct Fault {
  const char* what;
  std::uint16_t kind = 0, spot = 0;
  double x = 1;
  std::uint16_t x_number = 0;  // the spot's x: an index in the numbers {x, 0, 1}
  compact::LayerType type = compact::LayerType::ellipse;
  const char* image = "";
  const char* name = "thing";
  const char* message;
};

std::string small_buffer(const Fault& f) {
  flatbuffers::FlatBufferBuilder b;
  const auto layer = compact::CreateLayerDirect(b, f.type, f.image, "", 0xff, 0, 0, 0, 0, 1, 1);
  const std::vector<flatbuffers::Offset<compact::Layer>> layers{layer};
  const std::vector<flatbuffers::Offset<compact::Kind>> kinds{
      compact::CreateKindDirect(b, f.name, 1, 1, 0, 0, &layers)};
  const std::vector<double> numbers{f.x, 0, 1};
  const std::vector<compact::Spot> spots{{f.x_number, 1, 2, 2, 1}};
  const std::vector<compact::Placement> placements{{f.kind, f.spot}};
  const std::vector<flatbuffers::Offset<compact::Screen>> screens{
      compact::CreateScreenDirect(b, "s", &placements)};
  // Every vector before the table that holds them: a table is built with nothing nested.
  const auto kind_vector = b.CreateVector(kinds);
  const auto spot_vector = b.CreateVectorOfStructs(spots);
  const auto number_vector = b.CreateVector(numbers);
  const auto screen_vector = b.CreateVector(screens);
  compact::DataBuilder data(b);
  data.add_design_width(10);
  data.add_design_height(10);
  data.add_kinds(kind_vector);
  data.add_spots(spot_vector);
  data.add_numbers(number_vector);
  data.add_screens(screen_vector);
  compact::FinishSizePrefixedDataBuffer(b, data.Finish());
  return std::string(reinterpret_cast<const char*>(b.GetBufferPointer()), b.GetSize());
}

TEST(CompactData, RefusesIndicesAndNumbersBeyondWhatTheRuntimeTakes) {
  const Fault cases[] = {
      {.what = "sound", .message = "(no error)"},
      {.what = "kind index", .kind = 1, .message = "f.data: screen 's' component 0: kind 1 of 1"},
      {.what = "place index", .spot = 7, .message = "f.data: screen 's' component 0: place 7 of 1"},
      {.what = "number index",
       .x_number = 3,
       .message = "f.data: screen 's' component 0: number 3 of 3"},
      {.what = "not a number",
       .x = std::nan(""),
       .message = "f.data: screen 's' component 0: x must be a number from -40 to 40 (it is nan)"},
      {.what = "far away",
       .x = 1e300,
       .message = "f.data: screen 's' component 0: x must be a number from -40 to 40"},
      {.what = "layer type",
       .type = static_cast<compact::LayerType>(9),
       .message = "f.data: kind 'thing' layer 0: unknown layer type 9"},
      {.what = "image outside",
       .type = compact::LayerType::image,
       .image = "../x.svg",
       .message =
           "f.data: kind 'thing' layer 0: image '../x.svg' must be a path inside the assets"},
      {.what = "unknown kind",
       .name = "nothing",
       .message = "f.data: kind 'nothing': unknown kind"},
      {.what = "name", .name = "a\x01", .message = "f.data: kind 0: name 'a\\x01' is not a name"},
  };
  for (const Fault& c : cases) {
    KindRegistry kinds;
    kinds.define("thing", "", [](const std::vector<std::string>& p) {
      KindRegistry::Made m;
      if (p.empty()) m.factory = [](const Kind& k) { return std::make_unique<Component>(k); };
      return m;
    });
    const std::string msg = load_error([&] {
      const CompactData data(small_buffer(c), "f.data");
      const ScreenData screens = data.screen_data(kinds, "f.json");
      ASSERT_EQ(screens.screens.size(), 1u);
      EXPECT_EQ(screens.screens.at(ScreenId{0}).placements.at(0).x, 1);
    });
    EXPECT_EQ(msg.substr(0, std::string(c.message).size()), c.message) << c.what << ": " << msg;
  }
}

// Once every file has passed the look, the lists it went through are given up; what the
// screens run on stays as it was.
TEST(CompactData, TheFileListsAreGivenUpAndWhatTheScreensRunOnStays) {
  const auto d = AppData::load_unchecked(both().with_compact);
  ASSERT_FALSE(d->screen_data.images.empty());
  ASSERT_FALSE(d->sounds.empty());
  const std::string before = test::summary(*d);
  d->forget_file_lists();
  EXPECT_TRUE(d->screen_data.images.empty());
  EXPECT_TRUE(d->sounds.empty());
  EXPECT_TRUE(d->unplaced_images.empty());
  // The summary ends with the sounds, after the screens' last line.
  EXPECT_TRUE(test::summary(*d) == before.substr(0, before.rfind('\n') + 1));
  EXPECT_EQ(d->screens().size(), 1247u);
}

// Where the assets hold no app.data the JSON is read; one that cannot be read is named.
TEST(CompactData, AbsentTheJsonIsReadUnreadableItIsNamed) {
  const auto from_json = AppData::load_unchecked(both().json);
  EXPECT_EQ(test::summary(*from_json), test::summary(*both().from_json));
  const auto dir = std::filesystem::path(testing::TempDir()) / "compact-unreadable";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "app.data");  // a folder where the file would be
  const FolderFiles folder(dir);
  const std::string msg = load_error([&] { AppData::load_unchecked(folder); });
  EXPECT_EQ(msg.rfind((dir / "app.data").string() + ": ", 0), 0u) << msg;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace wg

namespace wg {
namespace {

// A list whose placements are made when asked: each screen's once, on the first look from
// whichever thread, and the same as before they were freed.
TEST(ScreenList, MakesAScreensPlacementsOnceWhenFirstAsked) {
  ScreenList list;
  for (int i = 0; i < 50; ++i)
    list.add({"s" + std::to_string(i), {{nullptr, double(i), 1, 1, 1, 0}, {nullptr, 2, 2}}});
  std::atomic<int> made{0};
  list.make_placements_when_asked([&](std::size_t i) {
    ++made;
    return std::vector<Placement>{{nullptr, double(i), 1, 1, 1, 0}, {nullptr, 2, 2}};
  });
  EXPECT_EQ(made, 0);
  EXPECT_EQ(list.at(ScreenId{7}).placements.at(0).x, 7);
  EXPECT_EQ(list.at(ScreenId{7}).placements.size(), 2u);
  EXPECT_EQ(made, 1);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 49; i >= 0; --i) EXPECT_EQ(list.at(ScreenId{i}).placements.at(0).x, i);
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(made, 50);
  EXPECT_EQ(list.all().size(), 50u);
  EXPECT_EQ(made, 50);
  EXPECT_EQ(list.screens_holding_placements(), 50u);
  // Forgotten, they are made again on the next look, the same.
  list.forget_placements();
  EXPECT_EQ(list.screens_holding_placements(), 0u);
  EXPECT_EQ(list.at(ScreenId{3}).placements.at(0).x, 3);
  EXPECT_EQ(list.at(ScreenId{3}).placements.size(), 2u);
  EXPECT_EQ(made, 51);
  EXPECT_EQ(list.screens_holding_placements(), 1u);
}

// A name is found by its exact spelling whatever the order the screens were added in; a name
// that stands already is refused and leaves the list as it was.
TEST(ScreenList, FindsEachNameExactlyAndRefusesOneTwice) {
  ScreenList list;
  const char* added[] = {"rm_b", "rm_a", "rm_ab", "rm", "rmquizeasy10", "rmquizeasy1", "RM_A"};
  for (const char* name : added) ASSERT_TRUE(list.add({name, {}})) << name;
  EXPECT_FALSE(list.add({"rm_ab", {}}));
  EXPECT_FALSE(list.add({"rm", {}}));
  ASSERT_EQ(list.size(), 7u);
  const struct {
    const char* name;
    int index;  // -1: none
  } cases[] = {{"rm_b", 0},         {"rm_a", 1},        {"rm_ab", 2},       {"rm", 3},
               {"rmquizeasy10", 4}, {"rmquizeasy1", 5}, {"RM_A", 6},        {"rm_", -1},
               {"rm_abc", -1},      {"", -1},           {"rmquizeasy", -1}, {"zz", -1}};
  for (const auto& c : cases) {
    const auto id = list.find(c.name);
    EXPECT_EQ(id ? id->index : -1, c.index) << c.name;
    if (id) {
      EXPECT_EQ(list.at(*id).name, c.name);
    }
  }
}

// The learn rows are found by their screen's exact name; a screen in two rows is named as such
// at the second.
TEST(LearnContent, FindsARowByItsScreenAndRefusesAScreenTwice) {
  const auto row = [](const char* screen) {
    return LearnScreen{screen, "ant", "snd_ant", "three", "three", 1};
  };
  const std::map<std::string, std::string> sounds{{"ant", "snd_ant"}};
  const LearnContent c = LearnContent::from_rows(
      sounds, {}, {row("rm_b"), row("rm_a"), row("rmthreewords10"), row("rmthreewords1")},
      "f.data");
  const struct {
    const char* screen;
    int row;  // -1: none
  } cases[] = {
      {"rm_b", 0},          {"rm_a", 1}, {"rmthreewords10", 2}, {"rmthreewords1", 3}, {"rm_", -1},
      {"rmthreewords", -1}, {"", -1},    {"rm_c", -1}};
  for (const auto& k : cases) {
    const LearnScreen* found = c.find(k.screen);
    EXPECT_EQ(found ? static_cast<int>(found - c.screens().data()) : -1, k.row) << k.screen;
  }
  const std::string msg = load_error([&] {
    LearnContent::from_rows(sounds, {}, {row("rm_b"), row("rm_a"), row("rm_c"), row("rm_a")},
                            "f.data");
  });
  EXPECT_EQ(msg, "f.data: learn screen 'rm_a': screen already stands in a learn table");
}

// A list that makes no placements when asked holds every screen's.
TEST(ScreenList, WithoutMakingWhenAskedEveryScreenHoldsItsPlacements) {
  ScreenList list;
  for (int i = 0; i < 3; ++i) list.add({"s" + std::to_string(i), {{nullptr, double(i)}}});
  EXPECT_EQ(list.screens_holding_placements(), 3u);
  EXPECT_EQ(list.at(ScreenId{2}).placements.at(0).x, 2);
}

// The app's load holds the screens' placements in the compact form until a screen is asked
// for; they are then the JSON's, as the field-by-field test above compares.
TEST(CompactData, AScreensPlacementsAreMadeWhenFirstAsked) {
  const auto data = AppData::load_unchecked(both().with_compact);
  // The placements the load's checks made are given up: no screen holds any until asked.
  EXPECT_EQ(data->screens().screens_holding_placements(), 0u);
  const auto first = data->screens().find("rmthreewords1");
  ASSERT_TRUE(first);
  const Screen& json = both().from_json->screens().at(*first);
  const Screen& compact = data->screens().at(*first);
  EXPECT_EQ(data->screens().screens_holding_placements(), 1u);
  ASSERT_EQ(compact.placements.size(), json.placements.size());
  for (std::size_t i = 0; i < json.placements.size(); ++i) {
    EXPECT_EQ(compact.placements[i].kind->name(), json.placements[i].kind->name());
    EXPECT_EQ(compact.placements[i].x, json.placements[i].x);
    EXPECT_EQ(compact.placements[i].depth, json.placements[i].depth);
  }
}

}  // namespace
}  // namespace wg
