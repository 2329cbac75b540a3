// Bad data stops start-up with one message naming the file and the entry.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "app/app_data.hpp"
#include "app/sim_main.hpp"
#include "content/file_checks.hpp"
#include "content/folder_files.hpp"
#include "content/load_error.hpp"
#include "content/memory_files.hpp"
#include "load_error_of.hpp"
#include "runtime/component.hpp"

namespace wg {
namespace {

namespace fs = std::filesystem;

using test::load_error;

struct ScreenDataCase {
  const char* what;
  const char* json;
  const char* message;
};

TEST(ScreenData, RefusesBadFilesWithAMessageNamingTheEntry) {
  const ScreenDataCase cases[] = {
      {"not JSON", "{", "f.json: not valid JSON"},
      {"an integer beyond 64 bits", R"({"design":{"width":100000000000000000000000,"height":10}})",
       "f.json: cannot be read: Problem while parsing a number"},
      {"no design", R"({"pictures":{},"kinds":{},"screens":[]})", "f.json: missing field 'design'"},
      {"unknown kind", R"({"design":{"width":10,"height":10},"pictures":{},"kinds":{},
         "screens":[{"name":"s","components":[["nothing",0,0]]}]})",
       "f.json: screen 's' component 0: unknown kind 'nothing'"},
      {"kind without picture entry", R"({"design":{"width":10,"height":10},"pictures":{},"kinds":{},
         "screens":[{"name":"s","components":[["thing",0,0]]}]})",
       "screen 's' component 0: kind 'thing' has no entry"},
      {"ill-typed position",
       R"({"design":{"width":10,"height":10},"pictures":{},"kinds":{"thing":null},
         "screens":[{"name":"s","components":[["thing","0",0]]}]})",
       "screen 's' component 0: field 1 must be a number"},
      {"duplicate screen",
       R"({"design":{"width":10,"height":10},"pictures":{},"kinds":{"thing":null},
         "screens":[{"name":"s","components":[]},{"name":"s","components":[]}]})",
       "screen 's': the name stands twice"},
      {"unknown picture", R"({"design":{"width":10,"height":10},"pictures":{},"kinds":{"thing":"p"},
         "screens":[]})",
       "kinds: 'thing': no picture named 'p'"},
      {"missing image file", R"({"design":{"width":10,"height":10},
         "pictures":{"p":{"w":1,"h":1,"layers":[{"type":"image","image":"nope.svg","w":1,"h":1}]}},
         "kinds":{}, "screens":[]})",
       "picture 'p' layer 0: image file 'nope.svg' is missing"},
      {"image outside the assets", R"({"design":{"width":10,"height":10},
         "pictures":{"p":{"w":1,"h":1,"layers":[{"type":"image","image":"../x.svg","w":1,"h":1}]}},
         "kinds":{}, "screens":[]})",
       "must be a path inside the assets"},
      {"bad colour", R"({"design":{"width":10,"height":10},
         "pictures":{"p":{"w":1,"h":1,"layers":[{"type":"round_rect","fill":"red","w":1,"h":1}]}},
         "kinds":{}, "screens":[]})",
       "'red' is not a colour"},
  };
  for (const auto& c : cases) {
    KindRegistry kinds;
    kinds.define("thing", "", [](const std::vector<std::string>& p) {
      KindRegistry::Made m;
      if (p.empty()) m.factory = [](const Kind& k) { return std::make_unique<Component>(k); };
      return m;
    });
    const MemoryFiles no_files;
    std::string msg = load_error([&] { parse_screen_data(c.json, "f.json", no_files, kinds); });
    EXPECT_NE(msg.find(c.message), std::string::npos) << c.what << ": got " << msg;
  }
}

// The checks run on several threads; the answer must still be the first fault in order, and
// every item must be checked exactly once.
// The parser of the screen data keeps its buffers itself and says when it cannot have them by
// an error code: that is memory running out, not a file that ends too soon. Run in a child
// process whose address space is then limited to a little more than it holds; not under the
// sanitizers, which reserve far more address space than they use.
TEST(ScreenData, ItsParserRunningOutOfMemoryIsNamedAsSuch) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' shadow memory needs an address space without a limit";
#endif
  // Valid JSON of 8 MiB, nearly all blanks. This parser asks for some 110 MiB of buffers for
  // it, the other JSON library (asked where it fails) some 30: 80 MiB beyond the text lets
  // the copy and the other library through and refuses the buffers.
  const std::string text = R"({"design":{"width":10,"height":10},"pictures":{},"kinds":{},)" +
                           std::string(std::size_t{8} << 20, ' ') + R"("screens":[]})";
  struct Case {
    const char* what;
    std::size_t headroom;  // bytes of address space beyond what the process holds
  };
  for (const Case c : {Case{"its padded copy of the text", std::size_t{1} << 20},
                       Case{"its buffers", std::size_t{80} << 20}}) {
    EXPECT_EXIT(
        {
          long pages = 0;
          std::ifstream("/proc/self/statm") >> pages;
          const auto held = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
          rlimit limit{};
          getrlimit(RLIMIT_AS, &limit);
          limit.rlim_cur = held + c.headroom;
          setrlimit(RLIMIT_AS, &limit);
          KindRegistry kinds;
          const MemoryFiles no_files;
          try {
            parse_screen_data(text, "f.json", no_files, kinds);
            std::_Exit(1);
          } catch (const std::bad_alloc&) {
            std::_Exit(0);
          } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            std::_Exit(2);
          }
        },
        testing::ExitedWithCode(0), "")
        << c.what;
  }
}

TEST(FileChecks, ReportTheFirstFaultInOrderAfterCheckingEachItemOnce) {
  const struct {
    std::size_t count;
    std::vector<std::size_t> faults;
    const char* first;
  } cases[] = {
      {0, {}, ""},
      {10, {}, ""},
      {10, {9, 3}, "3"},
      {1000, {999}, "999"},
      {1000, {5, 300, 999}, "5"},
      {901, {900, 899}, "899"},
  };
  for (const auto& c : cases) {
    std::vector<std::atomic<int>> calls(c.count);
    const auto first = first_failure(c.count, [&](std::size_t i) -> std::string {
      ++calls[i];
      for (auto f : c.faults)
        if (f == i) return std::to_string(i);
      return "";
    });
    EXPECT_EQ(first, c.first) << c.count;
    for (std::size_t i = 0; i < c.count; ++i) EXPECT_EQ(calls[i], 1) << c.count << " item " << i;
  }
}

TEST(Settings, StoreAddressMustBeHttpsAndEveryKeyPresent) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"store_url":"http://x.org","banner_id":"b","interstitial_id":"i"})",
       "s.json: setting 'store_url' must be an https address"},
      {R"({"store_url":"https://x.org/a b","banner_id":"b","interstitial_id":"i"})",
       "setting 'store_url' must be an https address"},
      {R"x({"store_url":"javascript:alert(1)","banner_id":"b","interstitial_id":"i"})x",
       "setting 'store_url' must be an https address"},
      {R"({"store_url":"https://x.org","interstitial_id":"i"})",
       "s.json: missing field 'banner_id'"},
      {R"({"store_url":"https://x.org","banner_id":"b"})", "missing field 'interstitial_id'"},
      {R"([1])", "s.json: expected an object"},
  };
  for (const auto& [text, message] : cases) {
    std::string msg = load_error([&] { Settings::parse(text, "s.json"); });
    EXPECT_NE(msg.find(message), std::string::npos) << text << ": got " << msg;
  }
  Settings ok = Settings::parse(
      R"({"store_url":"https://x.org/p?id=1","banner_id":"b","interstitial_id":"i"})", "s.json");
  EXPECT_EQ(ok.store_url, "https://x.org/p?id=1");
}

// The store address goes to the system's opener: an https page on a named host, no
// credentials, printable ASCII only, at most 2048 characters. An empty reason: accepted.
TEST(Settings, StoreAddressIsAnHttpsPageOnANamedHostInPrintableAscii) {
  const std::pair<std::string, std::string> cases[] = {
      {"https://x.org", ""},
      {"https://x.org:443/a/b?c=d&e=f#g", ""},
      {"https://xn--bcher-kva.example/app", ""},
      {"https://x.org/mail@example.org", ""},
      {"https://x.org/" + std::string(2048 - 14, 'a'), ""},
      {"https://x.org/" + std::string(2048 - 13, 'a'), "2049 characters, more than 2048"},
      {"https://x.org/" + std::string(10 << 20, 'a'), "10485774 characters, more than 2048"},
      {"https://x.org/\u0085", "byte 14 (0xC2) is no printable ASCII character"},
      {"https://x.org/\u202Egpj.exe", "byte 14 (0xE2) is no printable ASCII character"},
      {"https://x.org/a\u00A0b", "byte 15 (0xC2) is no printable ASCII character"},
      {"https://b\u00FCcher.example/", "byte 9 (0xC3) is no printable ASCII character"},
      {"https://x.org/\\u001b[31m", "byte 14 (0x1B) is no printable ASCII character"},
      {"https://x.org/\\t", "byte 14 (0x09) is no printable ASCII character"},
      {"https://x.org/\\u007f", "byte 14 (0x7F) is no printable ASCII character"},
      {"https://x.org/ a", "byte 14 (0x20) is no printable ASCII character but a space"},
      {"https://user:pw@x.org/", "it names a user or password"},
      {"https://user@x.org/", "it names a user or password"},
      {"https://@x.org/", "it names a user or password"},
      {"https://", "it names no host"},
      {"https:///path", "it names no host"},
      {"https://:443/", "it names no host"},
      {"https://?q", "it names no host"},
      {"https://x_y.org/", "its host 'x_y.org' is not a name of letters, digits, '-' and '.'"},
      {"https://[::1]/", "its host '[' is not a name"},
      {"https://-x.org/", "its host '-x.org' is not a name"},
      {"https://x.org:/", "its port ':' is not a number from 1 to 65535"},
      {"https://x.org:0/", "its port ':0' is not"},
      {"https://x.org:65536/", "its port ':65536' is not"},
      {"https://x.org:99999999999999999999/", "its port ':99999999999999999999' is not"},
      {"https://x.org:1:2/", "its port ':1:2' is not"},
      {"HTTPS://x.org/", "it does not start with https://"},
      {"ftp://x.org/", "it does not start with https://"},
  };
  for (const auto& [url, reason] : cases) {
    const std::string text =
        R"({"store_url":")" + url + R"(","banner_id":"b","interstitial_id":"i"})";
    const std::string shown = url.substr(0, 40);
    if (reason.empty()) {
      EXPECT_EQ(Settings::parse(text, "s.json").store_url, url) << shown;
      continue;
    }
    const std::string msg = load_error([&] { Settings::parse(text, "s.json"); });
    EXPECT_EQ(msg.rfind("s.json: setting 'store_url' must be an https address: " + reason, 0), 0u)
        << shown << ": got " << msg.substr(0, 200);
  }
}

// Copies the source assets and breaks one thing in the copy.
class BrokenAssets : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("wg-assets-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::copy(WG_SOURCE_DIR "/assets", dir, fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(dir); }

  void edit(const std::string& file, const std::function<void(nlohmann::json&)>& change) {
    std::ifstream in(dir / file);
    auto j = nlohmann::json::parse(in);
    change(j);
    std::ofstream(dir / file) << j.dump();
  }
  std::string error() {
    const FolderFiles files(dir);
    return load_error([&] { AppData::load(files); });
  }

  fs::path dir;
};

TEST_F(BrokenAssets, TheSourceAssetsLoad) {
  EXPECT_EQ(error(), "(no error)");
}

TEST_F(BrokenAssets, MissingSoundNamesTheFile) {
  fs::remove(dir / "sounds" / "snd_alphabet_q.ogg");
  EXPECT_NE(error().find("snd_alphabet_q.ogg: missing"), std::string::npos) << error();
}

TEST_F(BrokenAssets, OfSeveralMissingFilesTheFirstIsNamed) {
  for (const char* sound : {"snd_zebra.ogg", "snd_alphabet_b.ogg", "snd_mango.ogg"})
    fs::remove(dir / "sounds" / sound);
  EXPECT_NE(error().find("snd_alphabet_b.ogg: missing"), std::string::npos) << error();
}

TEST_F(BrokenAssets, ScreenOutOfTheCatalogueOrder) {
  edit("screens.json", [](auto& j) { j["screens"][7]["name"] = "rmthreewords07"; });
  EXPECT_NE(error().find("screens.json: screen 7 is 'rmthreewords07'"), std::string::npos)
      << error();
}

TEST_F(BrokenAssets, MissingScreen) {
  edit("screens.json", [](auto& j) { j["screens"].erase(j["screens"].size() - 1); });
  EXPECT_NE(error().find("screens.json: holds 1246 screens, must hold 1247"), std::string::npos)
      << error();
}

TEST_F(BrokenAssets, LearnRunWithAWrongCount) {
  edit("content/learn/hospital.json", [](auto& j) { j["groups"][0]["screens"].erase(10); });
  EXPECT_NE(error().find("learn run 'hospital': holds 10 screens, must hold 11"), std::string::npos)
      << error();
}

TEST_F(BrokenAssets, NumberedNameWithALeadingZero) {
  edit("content/learn/three.json",
       [](auto& j) { j["groups"][0]["screens"][6]["screen"] = "rmthreewords07"; });
  EXPECT_NE(error().find("screen 'rmthreewords07' breaks the naming rules"), std::string::npos)
      << error();
}

TEST_F(BrokenAssets, WordWithoutACardSound) {
  edit("content/learn/fruits.json", [](auto& j) { j["groups"][0]["screens"][1]["word"] = "plum"; });
  EXPECT_NE(error().find("fruits.json: screen '"), std::string::npos) << error();
  EXPECT_NE(error().find("word 'plum' has no row"), std::string::npos) << error();
}

TEST_F(BrokenAssets, UnknownLetterTile) {
  edit("screens.json", [](auto& j) { j["screens"][10]["components"][2][0] = "letter_tile:A"; });
  EXPECT_NE(error().find("component 2: bad kind 'letter_tile:A'"), std::string::npos) << error();
}

TEST_F(BrokenAssets, TruncatedPictureIsRefusedAtStartUp) {
  const auto file = dir / "pictures" / "words" / "cat.svg";
  std::string svg;
  {
    std::ifstream in(file);
    svg.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::ofstream(file, std::ios::trunc) << svg.substr(0, svg.size() / 2);
  EXPECT_NE(error().find("image file 'pictures/words/cat.svg' is not a whole SVG file"),
            std::string::npos)
      << error();
}

// "cannot be read" is for what cannot be read, with the system's reason; "missing" for what is
// not there; a picture or a clip that can be read but is of another kind is named so.
TEST_F(BrokenAssets, WhatCannotBeReadIsNamedWithTheReason) {
  const struct {
    const char* file;  // replaced by a folder, or made the folder of another file
    bool file_inside;  // true: a file stands where a folder of the path should be
    const char* message;
  } cases[] = {
      {"settings.json", false, "/settings.json: cannot be read: it is a folder"},
      {"content/menus.json", false, "/content/menus.json: cannot be read: it is a folder"},
      {"screens.json", false, "/screens.json: cannot be read: it is a folder"},
      {"pictures/ui/quit.svg", false,
       "/screens.json: picture 'button:quit' layer 1: image file 'pictures/ui/quit.svg' cannot "
       "be read: it is a folder"},
      {"sounds/snd_button.ogg", false, "/sounds/snd_button.ogg: cannot be read: it is a folder"},
      {"pictures/ui", true,
       "/screens.json: picture 'button:close_animals' layer 1: image file "
       "'pictures/ui/close_animals.svg' cannot be read: Not a directory"},
  };
  for (const auto& c : cases) {
    fs::remove_all(dir);
    fs::copy(WG_SOURCE_DIR "/assets", dir, fs::copy_options::recursive);
    fs::remove_all(dir / c.file);
    if (c.file_inside)
      std::ofstream(dir / c.file) << "a file";
    else
      fs::create_directories(dir / c.file / "inside");
    const std::string msg = error();
    EXPECT_EQ(msg, dir.string() + c.message) << c.file;
  }
}

TEST_F(BrokenAssets, RunnerExitsTwoWithTheMessage) {
  fs::remove(dir / "settings.json");
  const std::string data = dir.string();
  const char* argv[] = {"wordgarden-sim", "--data", data.c_str()};
  std::istringstream in;
  std::ostringstream out, err;
  EXPECT_EQ(sim_main(3, argv, in, out, err), 2);
  EXPECT_NE(err.str().find("settings.json: missing"), std::string::npos) << err.str();
  EXPECT_TRUE(out.str().empty());
}

}  // namespace
}  // namespace wg
