// The app's exit status and first words, run as its own program beside this test binary.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/app_data.hpp"
#include "content/folder_files.hpp"
#include "content/pack_index.hpp"
#include "content/shown.hpp"

namespace wg {
namespace {

struct Outcome {
  int status = -1;
  std::string err;
};

std::filesystem::path app() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "wordgarden";
}

// Runs the program with these environment settings in front of it and these arguments after
// it; stderr is kept.
Outcome run_program(const std::filesystem::path& program, const std::string& env,
                    const std::string& wrapper, const std::string& args = "") {
  const auto err_file =
      std::filesystem::temp_directory_path() / ("wg-app-exit-" + std::to_string(getpid()) + ".err");
  const std::string command = "env " + env + " " + wrapper + " '" + program.string() + "' " + args +
                              " 2> '" + err_file.string() + "' > /dev/null";
  const int raw = std::system(command.c_str());
  Outcome o;
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(err_file);
  std::ostringstream text;
  text << in.rdbuf();
  o.err = text.str();
  std::filesystem::remove(err_file);
  return o;
}

Outcome run_app(const std::string& env, const std::string& wrapper = "") {
  return run_program(app(), env, wrapper);
}

class AppExit : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(app())) GTEST_SKIP() << app() << " is not built";
  }
};

TEST_F(AppExit, WithNoDisplayItSaysSoAndExitsWithOne) {
  const Outcome o = run_app("SDL_VIDEODRIVER=no-such-display SDL_AUDIODRIVER=dummy");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err.rfind("wordgarden: no display", 0), 0u) << o.err;
}

// Without a display SDL would fall back to a driver that shows nothing, and the app run unseen
// for ever; a display named but not to be opened (no server there, or no file handle left for
// the connection) is said as such, not as no display at all. Either is the one line on
// standard error: the Wayland library, which says a word of its own where XDG_RUNTIME_DIR is
// not set, says nothing. The timeout only bounds a run that went wrong.
TEST_F(AppExit, WithNoDisplayToBeHadItSaysSoInOneLineAndExitsWithOne) {
  const std::string runtime = std::filesystem::temp_directory_path().string();
  struct Case {
    std::string unset, set, start;
  };
  const Case cases[] = {
      {"-u DISPLAY -u XDG_RUNTIME_DIR", "",
       "wordgarden: no display to open a window on (SDL found none and chose its '"},
      {"-u DISPLAY", "XDG_RUNTIME_DIR=" + runtime,
       "wordgarden: no display to open a window on (SDL found none and chose its '"},
      {"-u XDG_RUNTIME_DIR", "DISPLAY=:987",
       "wordgarden: the display ':987' cannot be opened (SDL chose its '"},
  };
  for (const Case& c : cases) {
    const std::string env =
        "-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + c.unset + " SDL_AUDIODRIVER=dummy " + c.set;
    const Outcome o = run_app(env, "timeout 10");
    EXPECT_EQ(o.status, 1) << env;
    EXPECT_EQ(o.err.rfind(c.start, 0), 0u) << env << ": " << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << env << ": " << o.err;
  }
}

TEST_F(AppExit, BadAssetsAreNamedAndExitWithOne) {
  const Outcome o =
      run_app("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy WORDGARDEN_ASSETS=/nonexistent-assets");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err.rfind("wordgarden: ", 0), 0u) << o.err;
  EXPECT_NE(o.err.find("/nonexistent-assets"), std::string::npos) << o.err;
}

// The build's assets folder beside this test binary: links to the source assets, and the pack
// of their pictures and sounds that the app reads.
std::filesystem::path build_assets() {
  return app().parent_path() / "assets";
}

std::string file_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// A copy of the source assets (links to its files) with one file replaced by `bytes`, or
// removed when `bytes` is empty, and the build's pack linked in; removed with the fixture.
class BrokenAssets {
 public:
  BrokenAssets(const std::string& path, const std::string& bytes)
      : root_(std::filesystem::temp_directory_path() /
              ("wg-app-exit-assets-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(root_);
    const std::filesystem::path source(WG_SOURCE_ASSETS);
    std::filesystem::create_directories(root_);
    for (const auto& e : std::filesystem::recursive_directory_iterator(source)) {
      const auto to = root_ / e.path().lexically_relative(source);
      if (e.is_directory())
        std::filesystem::create_directory(to);
      else
        std::filesystem::create_symlink(e.path(), to);
    }
    std::filesystem::create_symlink(build_assets() / "media.pack", root_ / "media.pack");
    replace(path, bytes);
  }
  ~BrokenAssets() { std::filesystem::remove_all(root_); }
  const std::filesystem::path& root() const { return root_; }

  // The file at `path` holding `bytes`, or missing when they are empty.
  void replace(const std::string& path, const std::string& bytes) const {
    std::filesystem::remove(root_ / path);
    if (!bytes.empty()) std::ofstream(root_ / path, std::ios::binary) << bytes;
  }
  // The pack made again from this copy's pictures and sounds, as the build makes it.
  Outcome pack() const {
    std::filesystem::remove(root_ / "media.pack");
    return run_program(app().parent_path() / "wordgarden-pack", "", "",
                       "'" + root_.string() + "' '" + (root_ / "media.pack").string() + "'");
  }

 private:
  std::filesystem::path root_;
};

// The first half of the source assets' file at `path`: a file cut short in a copy.
std::string first_half(const std::string& path) {
  const std::string bytes = file_bytes(std::filesystem::path(WG_SOURCE_ASSETS) / path);
  return bytes.substr(0, bytes.size() / 2);
}

// The file at `path` holding `bytes` (missing when they are empty), and what the app then says.
struct BrokenCase {
  std::string path, bytes, says;
};

Outcome run_on(const BrokenAssets& assets) {
  return run_app(
      "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy WORDGARDEN_ASSETS=" + assets.root().string(),
      "timeout 10");
}

void expect_named(const Outcome& o, const std::string& what, const std::string& prefix,
                  const std::string& says) {
  // The message is the first line (a sanitizer build may add its own report after it).
  const std::string first = o.err.substr(0, o.err.find('\n'));
  EXPECT_EQ(o.status, 1) << what << ": " << o.err;
  EXPECT_EQ(first.rfind(prefix, 0), 0u) << what << ": " << o.err;
  EXPECT_NE(first.find(says), std::string::npos) << what << ": " << o.err;
}

// The app, run on the assets with that one file broken, ends with 1 and one line naming it;
// the timeout only bounds a run that went wrong.
void expect_named_exit(const BrokenCase& c) {
  const BrokenAssets assets(c.path, c.bytes);
  expect_named(run_on(assets), c.path, "wordgarden: ", c.says);
}

// A picture or sound missing from the pack, whether one the intro shows or one looked at while
// the intro is already shown, ends the app with its name and exit 1; the timeout only bounds a
// run that went wrong.
TEST_F(AppExit, PicturesAndSoundsMissingFromThePackAreNamedAndExitWithOne) {
  const BrokenCase cases[] = {
      {"pictures/intro/garden.svg", "", "image file 'pictures/intro/garden.svg' is missing"},
      {"pictures/words/cat.svg", "", "image file 'pictures/words/cat.svg' is missing"},
      {"sounds/snd_cat.ogg", "",
       "media.pack, entry sounds/snd_cat.ogg: missing: no recording for sound 'snd_cat'"},
  };
  for (const BrokenCase& c : cases) {
    const BrokenAssets assets(c.path, c.bytes);
    const Outcome packed = assets.pack();
    ASSERT_EQ(packed.status, 0) << packed.err;
    expect_named(run_on(assets), c.path, "wordgarden: ", c.says);
  }
}

// A cut, missing or broken picture or sound fails the packing, which the build runs, with its
// name and exit 1, and leaves no pack behind.
TEST_F(AppExit, BrokenPicturesAndSoundsFailThePackingWithTheirNames) {
  const BrokenCase cases[] = {
      {"pictures/intro/garden.svg", first_half("pictures/intro/garden.svg"),
       "pictures/intro/garden.svg: is not a whole SVG file"},
      {"pictures/intro/garden.svg", "<svg", "pictures/intro/garden.svg: is not an SVG or PNG file"},
      {"pictures/words/cat.svg", first_half("pictures/words/cat.svg"),
       "pictures/words/cat.svg: is not a whole SVG file"},
      {"sounds/snd_cat.ogg", first_half("sounds/snd_cat.ogg"),
       "sounds/snd_cat.ogg: does not end with a whole Ogg page of its stream"},
      {"pictures/words/zebra.svg", "<svg width='9000' height='10'></svg>",
       "pictures/words/zebra.svg: declares a size of 9000x10"},
      {"sounds/snd_zebra.ogg", "OggS", "sounds/snd_zebra.ogg: is not an Ogg file"},
  };
  for (const BrokenCase& c : cases) {
    const BrokenAssets assets(c.path, c.bytes);
    expect_named(assets.pack(), c.path, "wordgarden-pack: " + assets.root().string() + "/", c.says);
    EXPECT_FALSE(std::filesystem::exists(assets.root() / "media.pack")) << c.path;
    EXPECT_FALSE(std::filesystem::exists(assets.root() / "media.pack.part")) << c.path;
  }
}

// The pack missing, cut short, or not the pack its index describes stops the start with its
// name and exit 1. A pack cut short names the first entry past its end.
TEST_F(AppExit, AMissingCutOrCorruptPackIsNamedAndExitsWithOne) {
  const std::string pack = file_bytes(build_assets() / "media.pack");
  const std::size_t half = pack.size() / 2;
  std::string fault;
  const auto index = PackIndex::parse(pack, pack.size(), "media.pack", fault);
  ASSERT_TRUE(index) << fault;
  const auto past = std::find_if(index->entries().begin(), index->entries().end(),
                                 [&](const PackEntry& e) { return e.offset + e.length > half; });
  ASSERT_NE(past, index->entries().end());
  const std::string first_line = pack.substr(0, pack.find('\n') + 1);
  // The second entry's offset, one digit changed.
  std::string moved = pack;
  moved[pack.find('\n', first_line.size()) + 1] = '7';
  std::string unsorted = pack;
  const std::size_t second = pack.find('\n', first_line.size()) + 1;
  unsorted.replace(unsorted.find("pictures/", second), 9, "pictureS/");
  const BrokenCase cases[] = {
      {"media.pack", "", "/media.pack: missing: the pictures and sounds are read from it"},
      {"media.pack", pack.substr(0, half),
       "/media.pack: is cut short: entry " + quoted_value(past->path) + " ends at byte " +
           std::to_string(past->offset + past->length) + ", past the pack's end at " +
           std::to_string(half)},
      {"media.pack", pack.substr(0, first_line.size() + 10), "/media.pack: is cut short within"},
      {"media.pack", pack + "x", " bytes, 1 more than its entries end at"},
      {"media.pack", "<svg></svg>", "/media.pack: is not a pack of pictures and sounds"},
      {"media.pack", "wordgarden-pack 2 1 30\n", "/media.pack: is a pack of version 2"},
      {"media.pack", moved, "/media.pack: entry "},
      {"media.pack", unsorted, "(the paths are sorted, each once)"},
  };
  for (const BrokenCase& c : cases) expect_named_exit(c);
}

// The window opens as soon as the loader has read the design size, and the first screen's
// rasters are made as soon as it has read that screen: a fault of the data before the design (a
// table read first), after it (the screens past the design) or after the first screen is named
// all the same, and the app ends with 1.
TEST_F(AppExit, BrokenDataBeforeOrAfterTheDesignSizeIsNamedAndExitsWithOne) {
  const BrokenCase cases[] = {
      {"content/menus.json", "{", "content/menus.json"},
      {"screens.json", R"({"design": {"width": 1600, "height": 1000}, "pictures": 5})",
       "screens.json"},
      {"screens.json", R"({"design": {"width": 0, "height": 1000}})", "screens.json: design"},
      {"screens.json",
       R"({"design": {"width": 1600, "height": 1000}, "pictures": {}, "kinds": {},)"
       R"( "screens": [{"name": "first", "components": []}, {"name": 5}]})",
       "screens.json: screen 1"},
  };
  for (const BrokenCase& c : cases) expect_named_exit(c);
}

// The compact form of the data, which a build's assets hold, cut short or changed: the app ends
// with 1 and a line naming it.
TEST_F(AppExit, ACutOrChangedCompactDataIsNamedAndExitsWithOne) {
  std::ifstream in(WG_COMPACT_DATA, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  const std::string bytes = all.str();
  ASSERT_GT(bytes.size(), 100u) << WG_COMPACT_DATA;
  std::string changed = bytes;
  changed[4] = 'X';  // its identifier
  const BrokenCase cases[] = {
      {"app.data", bytes.substr(0, bytes.size() / 2), "app.data: is not a whole file"},
      {"app.data", changed, "app.data: is not a whole file"},
  };
  for (const BrokenCase& c : cases) expect_named_exit(c);
}

// SDL turns an interrupt into a quit event, as when the window is closed.
TEST_F(AppExit, ClosingTheWindowEndsWithZero) {
  try {
    const FolderFiles files(WG_SOURCE_ASSETS);
    AppData::load(files);
  } catch (const std::exception& e) {
    GTEST_SKIP() << "the source assets do not load yet: " << e.what();
  }
  const Outcome o = run_app(
      "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy WORDGARDEN_ASSETS=" + build_assets().string(),
      "timeout --preserve-status -s INT 2");
  EXPECT_EQ(o.status, 0) << o.err;
}

// The X server destroys the window (a window manager's "destroy", `xdotool windowclose`) or
// drops the app's connection (xkill, `xdotool windowkill`): the app ends as after a close,
// with 0 and none of Xlib's words. In a window under an Xvfb of the test's own.
TEST_F(AppExit, AWindowClosedFromOutsideEndsWithZero) {
  if (std::system("command -v Xvfb >/dev/null && command -v xdotool >/dev/null") != 0)
    GTEST_SKIP() << "needs Xvfb and xdotool";
  for (const char* how : {"windowclose", "windowkill"}) {
    const std::string script = std::string(R"sh(
      dir=$(mktemp -d)
      Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/display" 2>/dev/null &
      server=$!
      for _ in $(seq 50); do [ -s "$dir/display" ] && break; sleep 0.1; done
      export DISPLAY=":$(cat "$dir/display")"
      timeout 30 "$0" >/dev/null &
      app=$!
      window=$(timeout 20 xdotool search --sync --onlyvisible --name "^Word Garden$" | head -1)
      sleep 1
      xdotool )sh") + how + R"sh( "$window"
      wait "$app"
      status=$?
      kill "$server"
      rm -rf "$dir"
      exit "$status")sh";
    const Outcome o = run_app(
        "-u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy WORDGARDEN_ASSETS=" + build_assets().string(),
        "bash -c '" + script + "'");
    EXPECT_EQ(o.status, 0) << how << ": " << o.err;
    EXPECT_EQ(o.err.find("X Error"), std::string::npos) << how << ": " << o.err;
    EXPECT_EQ(o.err.find("X connection"), std::string::npos) << how << ": " << o.err;
  }
}

// The measuring build's window opens at the size its harness asks for, although the window is
// made before the harness is attached to the loop.
TEST(BenchApp, OpensItsWindowAtTheSizeAskedFor) {
  const auto bench = app().parent_path() / "wordgarden-bench";
  if (!std::filesystem::exists(bench)) GTEST_SKIP() << bench << " is not built";
  const Outcome o = run_program(bench,
                                "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy WORDGARDEN_BENCH=1 "
                                "WORDGARDEN_BENCH_STEPS=1 WORDGARDEN_BENCH_WINDOW=1000x700 "
                                "WORDGARDEN_ASSETS=" +
                                    build_assets().string(),
                                "timeout 30");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.err.find(" size=1000x700 "), std::string::npos) << o.err;
}

}  // namespace
}  // namespace wg
