// A scratch assets folder for one test: the app's font and whatever files the test writes.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace wg::test {

class TempAssets {
 public:
  TempAssets() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wg-sdl-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    std::filesystem::create_directories(dir_ / "fonts");
    std::filesystem::copy_file(std::filesystem::path(WG_SOURCE_ASSETS) / "fonts/Andika-Regular.ttf",
                               dir_ / "fonts/Andika-Regular.ttf");
  }
  ~TempAssets() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  const std::filesystem::path& dir() const { return dir_; }

  void write(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories((dir_ / name).parent_path());
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }

 private:
  std::filesystem::path dir_;
};

}  // namespace wg::test
