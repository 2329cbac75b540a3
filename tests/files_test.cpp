// The readers of the assets, a folder and a set in memory, read alike; the loaders read only
// through them, so a set of assets in memory loads as the folder does, and a fault in it is
// named by its file and its entry.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <new>
#include <nlohmann/json.hpp>

#include "app/app_data.hpp"
#include "content/folder_files.hpp"
#include "content/memory_files.hpp"
#include "files_fixture.hpp"
#include "load_error_of.hpp"

namespace wg {
namespace {

namespace fs = std::filesystem;

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "wg-files-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

TEST(Files, AFolderAndMemoryReadTheSameBytesAndRefuseWhatIsNoFile) {
  TempFolder folder;
  test::write_folder(folder.dir(), test::sample_files());
  const FolderFiles on_disk(folder.dir());
  test::expect_reads_samples(on_disk, "folder");
  EXPECT_EQ(on_disk.name("sounds/long.ogg"), (folder.dir() / "sounds/long.ogg").string());

  const MemoryFiles in_memory(test::sample_files());
  test::expect_reads_samples(in_memory, "memory");
  EXPECT_EQ(in_memory.name("sounds/long.ogg"), "sounds/long.ogg");
}

const MemoryFiles& source_in_memory() {
  static const MemoryFiles files = test::memory_copy(WG_SOURCE_DIR "/assets");
  return files;
}

TEST(LoadFromMemory, GivesTheSameDataAsTheFolder) {
  const FolderFiles folder(WG_SOURCE_DIR "/assets");
  const auto from_folder = AppData::load(folder);
  const auto from_memory = AppData::load(source_in_memory());
  EXPECT_EQ(from_memory->screens().size(), 1247u);
  EXPECT_EQ(test::summary(*from_memory), test::summary(*from_folder));
}

struct BrokenCase {
  const char* what;
  std::function<void(MemoryFiles&)> change;
  std::string message;  // the whole message
};

TEST(LoadFromMemory, TheFirstFaultNamesTheFileAndTheEntry) {
  const auto half = [](MemoryFiles& f, const char* path) {
    const std::string bytes = *f.read(path);
    f.put(path, bytes.substr(0, bytes.size() / 2));
  };
  const BrokenCase cases[] = {
      {"no settings", [](MemoryFiles& f) { f.erase("settings.json"); }, "settings.json: missing"},
      {"a settings file without a key",
       [](MemoryFiles& f) {
         f.put("settings.json", R"({"store_url":"https://x.org","interstitial_id":"i"})");
       },
       "settings.json: missing field 'banner_id'"},
      {"a store address that is not https",
       [](MemoryFiles& f) {
         f.put("settings.json", R"({"store_url":"http://x.org","banner_id":"b",)"
                                R"("interstitial_id":"i"})");
       },
       "settings.json: setting 'store_url' must be an https address: it does not start with "
       "https://"},
      {"no learn table of a category", [](MemoryFiles& f) { f.erase("content/learn/fruits.json"); },
       "content/learn/fruits.json: missing"},
      {"no screen data", [](MemoryFiles& f) { f.erase("screens.json"); }, "screens.json: missing"},
      {"a missing picture", [](MemoryFiles& f) { f.erase("pictures/words/cat.svg"); },
       "screens.json: picture 'card:cat' layer 1: image file 'pictures/words/cat.svg' is missing"},
      {"a truncated picture", [&](MemoryFiles& f) { half(f, "pictures/words/cat.svg"); },
       "screens.json: picture 'card:cat' layer 1: image file 'pictures/words/cat.svg' is not a "
       "whole SVG file (it does not end with </svg>)"},
      {"a PNG cut off after its signature",
       [](MemoryFiles& f) { f.put("pictures/words/cat.svg", "\x89PNG\r\n\x1a\n0123456789"); },
       "screens.json: picture 'card:cat' layer 1: image file 'pictures/words/cat.svg' is not a "
       "whole PNG file"},
      {"a missing sound", [](MemoryFiles& f) { f.erase("sounds/snd_alphabet_q.ogg"); },
       "sounds/snd_alphabet_q.ogg: missing: no recording for sound 'snd_alphabet_q'"},
      {"of three missing sounds, the first in order",
       [](MemoryFiles& f) {
         for (const char* s :
              {"sounds/snd_zebra.ogg", "sounds/snd_alphabet_b.ogg", "sounds/snd_mango.ogg"})
           f.erase(s);
       },
       "sounds/snd_alphabet_b.ogg: missing: no recording for sound 'snd_alphabet_b'"},
  };
  for (const auto& c : cases) {
    MemoryFiles files = source_in_memory();
    c.change(files);
    EXPECT_EQ(test::load_error([&] { AppData::load(files); }), c.message) << c.what;
  }
}

// Changes the JSON file at `path` in place.
void edit_json(MemoryFiles& f, const char* path,
               const std::function<void(nlohmann::json&)>& change) {
  auto j = nlohmann::json::parse(*f.read(path));
  change(j);
  f.put(path, j.dump());
}

// The offset of the first packet of an Ogg file's first page, the Vorbis identification header.
std::size_t first_packet(const std::string& ogg) {
  return 27 + static_cast<unsigned char>(ogg[26]);
}

// Writes `v` as `count` little-endian bytes at `at`.
void put_le(std::string& bytes, std::size_t at, std::uint64_t v, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

// The sound file at `path` changed by `patch`.
std::function<void(MemoryFiles&)> clip(const char* path,
                                       const std::function<void(std::string&)>& patch) {
  return [=](MemoryFiles& f) {
    std::string bytes = *f.read(path);
    patch(bytes);
    f.put(path, bytes);
  };
}

// A PNG of the given size in its header: signature, IHDR, one empty IDAT, IEND.
std::string png_of(std::uint32_t w, std::uint32_t h) {
  const auto be = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
  };
  return std::string("\x89PNG\r\n\x1a\n") + be(13) + "IHDR" + be(w) + be(h) +
         std::string("\x08\x06\x00\x00\x00", 5) + be(0) + be(0) + "IDAT" + be(0) + be(0) + "IEND" +
         "\xae\x42\x60\x82";
}

constexpr const char* quit_picture = "pictures/ui/quit.svg";

// The start-up bounds on what drawing and playing will cost, and the words every refusal
// uses: each case is a reproduction of data that once passed start-up and then crashed,
// stalled or took gigabytes, or was refused with a misleading message.
TEST(LoadFromMemory, BoundsOnDrawingAndPlayingAreCheckedAtStartUp) {
  const auto component = [](int screen, int index, nlohmann::json value) {
    return [=](MemoryFiles& f) {
      edit_json(f, "screens.json",
                [&](auto& j) { j["screens"][screen]["components"][index] = value; });
    };
  };
  const auto quit_layer = [](const char* key, double v) {
    return [=](MemoryFiles& f) {
      edit_json(f, "screens.json",
                [&](auto& j) { j["pictures"]["button:quit"]["layers"][0][key] = v; });
    };
  };
  const auto picture = [](std::string bytes) {
    return [=](MemoryFiles& f) { f.put(quit_picture, bytes); };
  };
  const std::string quit_svg = *source_in_memory().read(quit_picture);
  const std::string licence = "<!-- " + std::string(600, 'L') + " -->\n";
  const std::string root_late = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + licence +
                                "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
                                "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n" +
                                quit_svg;
  const std::string quit_where =
      "screens.json: picture 'button:quit' layer 1: image file "
      "'pictures/ui/quit.svg' ";
  const BrokenCase cases[] = {
      {"a main-menu button drawn at scale 100",
       component(1, 3, {"menu_button:rm_learn_menu", 530, 500, 100}),
       "screens.json: screen 'rm_main_menu' component 3: xscale must be a number from -16 to 16 "
       "(it is 100)"},
      {"a main-menu button drawn wider than twice the design",
       component(1, 3, {"menu_button:rm_learn_menu", 530, 500, 8}),
       "screens.json: screen 'rm_main_menu' component 3: at scale 8 x 8 its picture is drawn "
       "3360 x 3360, more than 2 times the design size (3200 x 2000)"},
      {"the intro's garden at scale 5", component(0, 1, {"picture:garden", 800, 460, 5}),
       "screens.json: screen 'rm_intro' component 1: at scale 5 x 5 its picture is drawn 2600 x "
       "2600, more than 2 times the design size (3200 x 2000)"},
      {"a negative scale as large", component(1, 1, {"quit_button", 95, 95, 1, -30}),
       "screens.json: screen 'rm_main_menu' component 1: yscale must be a number from -16 to 16 "
       "(it is -30)"},
      {"a position of 1e308", component(1, 1, {"quit_button", 1e308, 95}),
       "screens.json: screen 'rm_main_menu' component 1: x must be a number from -6400 to 6400 "
       "(it is 1e+308)"},
      {"a depth of -1e300", component(1, 1, {"quit_button", 95, 95, 1, 1, -1e300}),
       "screens.json: screen 'rm_main_menu' component 1: depth must be a number from -1e+06 to "
       "1e+06 (it is -1e+300)"},
      {"a layer size of 1e308", quit_layer("w", 1e308),
       "screens.json: picture 'button:quit' layer 0: field 'w' must be a number from 0 to 3200 "
       "(it is 1e+308)"},
      {"a negative layer height", quit_layer("h", -1),
       "screens.json: picture 'button:quit' layer 0: field 'h' must be a number from 0 to 2000 "
       "(it is -1)"},
      {"a stroke wider than the design", quit_layer("stroke_width", 4000),
       "screens.json: picture 'button:quit' layer 0: field 'stroke_width' must be a number from 0 "
       "to 3200 (it is 4000)"},
      {"a design of 1e308 units",
       [](MemoryFiles& f) {
         edit_json(f, "screens.json", [](auto& j) { j["design"]["width"] = 1e308; });
       },
       "screens.json: design: field 'width' must be a number from 1 to 8192 (it is 1e+308)"},
      {"a screen of 100,004 components",
       [](MemoryFiles& f) {
         edit_json(f, "screens.json", [](auto& j) {
           auto& list = j["screens"][1]["components"];
           while (list.size() < 100004) list.push_back({"quit_button", 95, 95});
         });
       },
       "screens.json: screen 'rm_main_menu': places 100004 components, more than the 100 a screen "
       "may have"},
      {"a picture of 17 layers",
       [](MemoryFiles& f) {
         edit_json(f, "screens.json", [](auto& j) {
           auto& layers = j["pictures"]["button:quit"]["layers"];
           while (layers.size() < 17) layers.push_back(layers[0]);
         });
       },
       "screens.json: picture 'button:quit': holds 17 layers, more than the 16 a picture may have"},
      // Messages show what the data holds, escaped and cut, never raw.
      {"a NUL in a kind's name", component(1, 1, {std::string("quit\0button", 11), 95, 95}),
       "screens.json: screen 'rm_main_menu' component 1: kind 'quit\\x00button' must be printable "
       "ASCII of at most 200 bytes"},
      {"an escape sequence in a screen's name",
       [](MemoryFiles& f) {
         edit_json(f, "screens.json", [](auto& j) { j["screens"][1]["name"] = "\x1b[2Jmenu"; });
       },
       "screens.json: screen 1: name '\\x1b[2Jmenu' must be printable ASCII of at most 200 bytes"},
      {"a name of 10 MB",
       [](MemoryFiles& f) {
         edit_json(f, "screens.json",
                   [](auto& j) { j["screens"][1]["name"] = std::string(10 << 20, 'm'); });
       },
       "screens.json: screen 1: name '" + std::string(60, 'm') +
           "...' (10485760 bytes) must be printable ASCII of at most 200 bytes"},
      {"a glyph text of 10 MB",
       [](MemoryFiles& f) {
         edit_json(f, "screens.json", [](auto& j) {
           j["pictures"]["button:quit"]["layers"][0] = {{"type", "glyph"},
                                                        {"text", std::string(10 << 20, 'a')},
                                                        {"fill", "#000000"},
                                                        {"w", 10},
                                                        {"h", 10}};
         });
       },
       "screens.json: picture 'button:quit' layer 0: text '" + std::string(60, 'a') +
           "...' (10485760 bytes) must hold 1 to 16 bytes"},
      {"a colour of control characters",
       [](MemoryFiles& f) {
         edit_json(f, "screens.json",
                   [](auto& j) { j["pictures"]["button:quit"]["layers"][0]["fill"] = "#\r\n\t"; });
       },
       "screens.json: picture 'button:quit' layer 0: '#\\x0d\\x0a\\x09' is not a colour "
       "\"#RRGGBB[AA]\""},
      {"a NUL in a word of the card sounds",
       [](MemoryFiles& f) {
         edit_json(f, "content/card_sounds.json",
                   [](auto& j) { j[std::string("ca\0t", 4)] = "snd_cat"; });
       },
       "content/card_sounds.json: word 'ca\\x00t': not a word of letters and '_'"},
      {"a JSON file cut in a string of 10 MB",
       [](MemoryFiles& f) { f.put("settings.json", "\"" + std::string(10 << 20, 'a')); },
       "settings.json: not valid JSON: " +
           ("[json.exception.parse_error.101] parse error at line 1, column 10485762: syntax "
            "error while parsing value - invalid string: missing closing quote; last read: '\"" +
            std::string(10 << 20, 'a'))
               .substr(0, 200) +
           "... (10485921 bytes)"},
      // A byte order mark is taken alike in every JSON file.
      {"a BOM before the screen data",
       [](MemoryFiles& f) { f.put("screens.json", "\xef\xbb\xbf" + *f.read("screens.json")); },
       "(no error)"},
      {"a BOM before the settings",
       [](MemoryFiles& f) { f.put("settings.json", "\xef\xbb\xbf" + *f.read("settings.json")); },
       "(no error)"},
      {"a BOM before a learn table",
       [](MemoryFiles& f) {
         f.put("content/learn/fruits.json", "\xef\xbb\xbf" + *f.read("content/learn/fruits.json"));
       },
       "(no error)"},
      // Pictures: the real size read from the file's header, the root element found after the
      // XML declaration, comments and the doctype.
      {"a PNG of 20000 x 20000 pixels", picture(png_of(20000, 20000)),
       quit_where + "is a PNG file of 20000x20000, more than the 2048 pixels a side a picture "
                    "may have"},
      {"a PNG of 2048 x 2048 pixels", picture(png_of(2048, 2048)), "(no error)"},
      {"a PNG of no pixels", picture(png_of(0, 16)), quit_where + "is a PNG file of no pixels"},
      {"an SVG whose root element follows a licence and a doctype", picture(root_late),
       "(no error)"},
      {"an SVG whose root element follows a comment of 10 KB",
       picture("<!--" + std::string(10 << 10, '-') + "  -->" + quit_svg), "(no error)"},
      {"an SVG with a BOM", picture("\xef\xbb\xbf" + quit_svg), "(no error)"},
      {"an <svg in a comment before another root",
       picture("<!-- <svg width=\"1\" height=\"1\"> --><html>x</html></svg>"),
       quit_where + "is not an SVG or PNG file"},
      {"plain text", picture(std::string(100, 'x')), quit_where + "is not an SVG or PNG file"},
      {"an SVG declaring 100000 x 100000 pixels",
       picture(R"(<svg xmlns="http://www.w3.org/2000/svg" width="100000" height="100000"></svg>)"),
       quit_where + "declares a size of 100000x100000, more than the 2048 pixels a side a picture "
                    "may have"},
      {"an SVG declaring its size in per cent",
       picture(R"(<svg xmlns="http://www.w3.org/2000/svg" width="100%" height="100%"></svg>)"),
       quit_where + "declares no size on its <svg> element: width and height (plain or px) or a "
                    "viewBox"},
      {"a picture file of more than 4 MiB",
       picture(quit_svg + std::string((4 << 20) - quit_svg.size() + 1, ' ')),
       quit_where + "is 4194305 bytes, more than the 4194304 a picture file may hold"},
      // Sounds: format and length from the Ogg Vorbis headers.
      {"a clip of one hour",
       clip("sounds/snd_cat.ogg",
            [](std::string& b) { put_le(b, b.rfind("OggS") + 6, 3600 * 16000, 8); }),
       "sounds/snd_cat.ogg: lasts 3600 s, longer than the 5 s a word or a letter needs"},
      {"a clip of six channels",
       clip("sounds/snd_cat.ogg", [](std::string& b) { b[first_packet(b) + 11] = 6; }),
       "sounds/snd_cat.ogg: has 6 channels; a clip has 1 or 2"},
      {"a clip at 96 kHz",
       clip("sounds/snd_cat.ogg",
            [](std::string& b) { put_le(b, first_packet(b) + 12, 96000, 4); }),
       "sounds/snd_cat.ogg: is sampled at 96000 Hz; a clip is sampled at 8000 to 48000 Hz"},
      {"an Ogg stream that is not Vorbis",
       clip("sounds/snd_cat.ogg", [](std::string& b) { b.replace(first_packet(b), 7, "OpusHea"); }),
       "sounds/snd_cat.ogg: is not an Ogg Vorbis file (no Vorbis identification header first)"},
      {"a picture in place of a clip",
       [&](MemoryFiles& f) { f.put("sounds/snd_cat.ogg", quit_svg); },
       "sounds/snd_cat.ogg: is not an Ogg file (it does not begin with the first page of a "
       "stream)"},
      {"a clip cut short",
       clip("sounds/snd_cat.ogg", [](std::string& b) { b.resize(b.size() - 100); }),
       "sounds/snd_cat.ogg: does not end with a whole Ogg page of its stream"},
      {"a clip of more than 1 MiB",
       clip("sounds/snd_cat.ogg", [](std::string& b) { b.resize((1 << 20) + 1); }),
       "sounds/snd_cat.ogg: is 1048577 bytes, more than the 1048576 a clip may hold"},
  };
  for (const auto& c : cases) {
    MemoryFiles files = source_in_memory();
    c.change(files);
    EXPECT_EQ(test::load_error([&] { AppData::load(files); }), c.message) << c.what;
  }
}

// Files that run out of memory when one file is looked at.
class OutOfMemoryFiles : public MemoryFiles {
 public:
  OutOfMemoryFiles(const MemoryFiles& files, std::string path)
      : MemoryFiles(files), path_(std::move(path)) {}
  std::optional<FileEnds> ends(std::string_view path, std::size_t head,
                               std::size_t tail) const override {
    if (path == path_) throw std::bad_alloc();
    return MemoryFiles::ends(path, head, tail);
  }
  std::optional<std::string> read(std::string_view path) const override {
    if (path == path_) throw std::bad_alloc();
    return MemoryFiles::read(path);
  }

 private:
  std::string path_;
};

TEST(LoadFromMemory, RunningOutOfMemoryIsNamedAsSuch) {
  // A data file read on the loader's thread, a picture and a sound looked at on the pool's.
  for (const char* path : {"content/menus.json", "pictures/ui/quit.svg", "sounds/snd_zebra.ogg"}) {
    const OutOfMemoryFiles files(source_in_memory(), path);
    EXPECT_EQ(test::load_error([&] { AppData::load(files); }),
              "out of memory while loading the assets")
        << path;
  }
}

TEST(LoadFromMemory, TextThatIsNoJsonIsNamedWithItsFile) {
  MemoryFiles files = source_in_memory();
  files.put("content/menus.json", "{\"intro\": ");
  const std::string msg = test::load_error([&] { AppData::load(files); });
  EXPECT_EQ(msg.rfind("content/menus.json: not valid JSON: ", 0), 0u) << msg;
}

}  // namespace
}  // namespace wg
