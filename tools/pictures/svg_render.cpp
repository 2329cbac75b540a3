// Loads SVG pictures through SDL2_image exactly as the app does (IMG_LoadSizedSVG_RW) and checks
// that each comes out square and shows something; optionally saves the renderings as PNG.
//
//   svg_render [--out DIR] [--size N] FILE.svg...
//
// Prints one line per file: status, width, height, share of visible pixels, path.
// Exits 1 if any file fails to load, is not square, or is (nearly) empty.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Result {
  bool ok = false;
  int w = 0;
  int h = 0;
  double visible = 0.0;  // share of pixels with alpha above a small threshold
  std::string why;
};

constexpr double kMinVisible = 0.02;

Result Check(const std::string& file, int size, const std::string& out_dir) {
  Result r;
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (rw == nullptr) {
    r.why = SDL_GetError();
    return r;
  }
  SDL_Surface* loaded = IMG_LoadSizedSVG_RW(rw, size, size);
  SDL_RWclose(rw);
  if (loaded == nullptr) {
    r.why = IMG_GetError();
    return r;
  }
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (s == nullptr) {
    r.why = SDL_GetError();
    return r;
  }
  r.w = s->w;
  r.h = s->h;
  long visible = 0;
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                      static_cast<long>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      if ((row[x] >> 24) > 16) ++visible;
    }
  }
  SDL_UnlockSurface(s);
  r.visible = r.w * r.h > 0 ? static_cast<double>(visible) / (r.w * r.h) : 0.0;
  if (!out_dir.empty()) {
    std::string base = file.substr(file.find_last_of('/') + 1);
    base = base.substr(0, base.size() - 4);
    std::string parent = file.substr(0, file.find_last_of('/'));
    parent = parent.substr(parent.find_last_of('/') + 1);
    IMG_SavePNG(s, (out_dir + "/" + parent + "__" + base + ".png").c_str());
  }
  SDL_FreeSurface(s);
  if (r.w != size || r.h != size) {
    r.why = "not square at the requested size";
  } else if (r.visible < kMinVisible) {
    r.why = "almost nothing visible";
  } else {
    r.ok = true;
  }
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out_dir;
  int size = 256;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) {
      out_dir = argv[++i];
    } else if (a == "--size" && i + 1 < argc) {
      size = std::stoi(argv[++i]);
    } else {
      files.push_back(a);
    }
  }
  if (files.empty()) {
    std::fprintf(stderr, "usage: svg_render [--out DIR] [--size N] FILE.svg...\n");
    return 2;
  }
  int failures = 0;
  for (const auto& f : files) {
    const Result r = Check(f, size, out_dir);
    std::printf("%s %4d %4d %5.1f%% %s%s%s\n", r.ok ? "ok  " : "FAIL", r.w, r.h, r.visible * 100,
                f.c_str(), r.why.empty() ? "" : ": ", r.why.c_str());
    if (!r.ok) ++failures;
  }
  std::printf("%zu pictures, %d failed\n", files.size(), failures);
  return failures == 0 ? 0 : 1;
}
