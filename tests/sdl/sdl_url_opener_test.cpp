// The store page opens through xdg-open, started with its arguments and no shell, and an
// opener that is missing or fails is said on the log.
#include "platform/sdl/sdl_url_opener.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "lines_log.hpp"

namespace wg {
namespace {

namespace fs = std::filesystem;

class UrlOpener : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "wg-opener-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    fs::create_directories(dir / "bin");
    // Each test runs as a process of its own: PATH is this test's alone.
    setenv("PATH", (dir / "bin").c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // An xdg-open that runs this shell text.
  void opener(const std::string& body) {
    const fs::path file = dir / "bin" / "xdg-open";
    std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(file, fs::perms::owner_all);
  }
  std::string read(const std::string& name) {
    std::ifstream in(dir / name);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Opens `url` and waits for the opener to end; the log's lines.
  std::string open(const std::string& url, std::vector<std::string> environment = {}) {
    test::LinesLog log;
    SdlUrlOpener urls(log, std::move(environment));
    urls.open(url);
    EXPECT_TRUE(urls.wait_for_openers(std::chrono::seconds(20)));
    return log.text();
  }

  fs::path dir;
};

TEST_F(UrlOpener, TheAddressIsOneArgumentAndTheEnvironmentTheOneGiven) {
  opener("printf '%s|' \"$#\" \"$@\" \"$WG_MARK\" > " + (dir / "args").string());
  const std::string url = "https://x.org/?a=$(touch x)&b=`id`;c|d";
  EXPECT_EQ(open(url, {"WG_MARK=given"}), "");
  EXPECT_EQ(read("args"), "1|" + url + "|given|");
}

TEST_F(UrlOpener, AFailingOpenerIsSaidWithItsStatus) {
  opener("exit 4");
  EXPECT_EQ(open("https://x.org/"),
            "wordgarden: cannot open https://x.org/: xdg-open ended "
            "with status 4\n");
  opener("kill -9 $$");
  EXPECT_EQ(open("https://x.org/"),
            "wordgarden: cannot open https://x.org/: xdg-open was ended "
            "by signal 9\n");
}

TEST_F(UrlOpener, NoOpenerIsSaid) {
  EXPECT_EQ(open("https://x.org/"),
            "wordgarden: cannot open https://x.org/: xdg-open cannot be "
            "started (No such file or directory)\n");
}

// The frame loop goes on while the opener runs (a browser that xdg-open waits for, say); the
// opener's end is said when it comes, and nothing once the app's opener is gone.
TEST_F(UrlOpener, OpeningDoesNotWaitForTheOpener) {
  opener("read line < " + (dir / "go").string() + "; exit 3");
  mkfifo((dir / "go").c_str(), 0600);
  test::LinesLog log;
  {
    SdlUrlOpener urls(log, {});
    urls.open("https://x.org/");
    EXPECT_FALSE(urls.wait_for_openers(std::chrono::milliseconds(200)));
    EXPECT_EQ(log.text(), "");
    std::ofstream(dir / "go") << "go\n";
    EXPECT_TRUE(urls.wait_for_openers(std::chrono::seconds(20)));
    EXPECT_EQ(log.text(), "wordgarden: cannot open https://x.org/: xdg-open ended with status 3\n");
  }
}

}  // namespace
}  // namespace wg
