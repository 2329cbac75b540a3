// Finding the data folder from the environment and the executable's folder.
#include "app/data_dir.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

namespace wg {
namespace {

namespace fs = std::filesystem;

// Executable folders laid out as a build tree, an installed prefix, both, and neither.
class DataDir : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "wg-datadir-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    folder("build/assets");
    folder("linked");
    fs::create_directory_symlink(root / "build/assets", root / "linked/assets");
    folder("prefix/bin");
    folder("prefix/share/wordgarden");
    folder("both/bin/assets");
    folder("both/share/wordgarden");
    folder("files/bin");
    file("files/bin/assets");
    folder("files/share");
    file("files/share/wordgarden");
    folder("empty/bin");
  }
  void TearDown() override { fs::remove_all(root); }

  void folder(const char* p) { fs::create_directories(root / p); }
  void file(const char* p) { std::ofstream(root / p) << "x"; }

  fs::path root;
};

TEST_F(DataDir, TheEnvironmentThenTheBuildTreeThenThePrefix) {
  struct Case {
    const char* env;
    const char* exe_dir;               // under root
    std::optional<std::string> found;  // under root unless absolute; none: an error
  };
  const Case cases[] = {
      {nullptr, "build", "build/assets"},
      {nullptr, "linked", "linked/assets"},
      {nullptr, "prefix/bin", "prefix/share/wordgarden"},
      {nullptr, "prefix/bin/", "prefix/share/wordgarden"},
      {nullptr, "both/bin", "both/bin/assets"},
      {"", "prefix/bin", "prefix/share/wordgarden"},
      // Named in the environment: taken as it is, even when it does not exist.
      {"/elsewhere/assets", "build", "/elsewhere/assets"},
      {"/elsewhere/assets", "empty/bin", "/elsewhere/assets"},
      // Files of those names are not data folders.
      {nullptr, "files/bin", std::nullopt},
      {nullptr, "empty/bin", std::nullopt},
      {nullptr, "no-such/bin", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.env ? c.env : "(unset)") + ", " + c.exe_dir);
    if (c.found) {
      const fs::path want = c.found->front() == '/' ? fs::path(*c.found) : root / *c.found;
      EXPECT_EQ(find_data_dir(c.env, root / c.exe_dir), want);
    } else {
      EXPECT_THROW(find_data_dir(c.env, root / c.exe_dir), std::runtime_error);
    }
  }
}

TEST_F(DataDir, TheErrorNamesWhereItLooked) {
  try {
    find_data_dir(nullptr, root / "empty/bin");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    const std::string msg = e.what();
    EXPECT_NE(msg.find("WORDGARDEN_ASSETS"), std::string::npos) << msg;
    EXPECT_NE(msg.find((root / "empty/bin/assets").string()), std::string::npos) << msg;
    EXPECT_NE(msg.find((root / "empty/share/wordgarden").string()), std::string::npos) << msg;
  }
}

TEST_F(DataDir, AnUnknownExecutableFolderIsNotTheWorkingFolder) {
  const fs::path here = fs::current_path();
  fs::current_path(root / "build");
  EXPECT_THROW(find_data_dir(nullptr, ""), std::runtime_error);
  fs::current_path(here);
}

}  // namespace
}  // namespace wg
