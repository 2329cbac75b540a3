// wordgarden-monkey --seed N --frames N [--data DIR] [--trace]: a seeded random run of the
// whole app with its invariants checked after every frame; --trace prints every action and
// trace line. Exit 0: no violation; 1: a violation, with the seed and the frame that replay
// it; 2: a bad command line or unusable assets.
#include <charconv>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/app_data.hpp"
#include "content/folder_files.hpp"
#include "monkey.hpp"

namespace {

template <typename T>
T whole(const std::string& flag, const std::string& text) {
  T v{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < 0)
    throw std::runtime_error(flag + " needs a whole number, not '" + text + "'");
  return v;
}

struct Options {
  std::optional<unsigned long> seed;
  std::optional<long> frames;
  std::string data;
  bool trace = false;
};

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--trace") {
      o.trace = true;
      continue;
    }
    if (i + 1 >= argc) throw std::runtime_error("'" + a + "' needs a value");
    const std::string v = argv[++i];
    if (a == "--seed") {
      o.seed = whole<unsigned long>(a, v);
    } else if (a == "--frames") {
      o.frames = whole<long>(a, v);
    } else if (a == "--data") {
      o.data = v;
    } else {
      throw std::runtime_error("unknown option '" + a + "'");
    }
  }
  if (!o.seed || !o.frames) throw std::runtime_error("--seed and --frames are needed");
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  try {
    options = parse(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "wordgarden-monkey: " << e.what() << '\n'
              << "usage: wordgarden-monkey --seed N --frames N [--data DIR] [--trace]\n";
    return 2;
  }
  const auto assets =
      options.data.empty() ? wg::default_assets_dir(argv[0]) : std::filesystem::path(options.data);
  const wg::FolderFiles files(assets);
  std::unique_ptr<wg::AppData> data;
  try {
    data = wg::AppData::load(files);
  } catch (const std::exception& e) {
    std::cerr << "wordgarden-monkey: " << e.what() << '\n';
    return 2;
  }
  wg::monkey::Monkey monkey(*data, *options.seed, options.trace ? &std::cout : nullptr);
  const std::string replay = options.data.empty() ? "" : " --data " + options.data;
  return monkey.run(*options.frames, std::cout, std::cerr, replay);
}
