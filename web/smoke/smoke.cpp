// Smoke test of the web libraries: every library the app links, used once in the browser on
// files preloaded into Emscripten's file system. Prints "smoke ok" when every check passed.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <simdjson.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

constexpr const char* kSvg = "assets/pictures/words/apple.svg";
constexpr const char* kPng = "smoke.png";  // 4x4: red, green, blue, transparent quadrants
constexpr const char* kFont = "assets/fonts/Andika-Regular.ttf";
constexpr const char* kSound = "assets/sounds/snd_apple.ogg";
constexpr const char* kJson = "assets/settings.json";

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Prints the outcome of one check; the library's error message only when it failed.
bool check(bool ok, const std::string& what, const char* error = "") {
  if (ok)
    std::printf("ok: %s\n", what.c_str());
  else
    std::printf("FAIL: %s%s%s\n", what.c_str(), *error ? ": " : "", error);
  return ok;
}

// The surface as 32-bit RGBA, whatever format the loader gave.
SurfacePtr as_rgba(SDL_Surface* s) {
  return SurfacePtr(s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
}

SDL_Color pixel(const SDL_Surface& rgba, int x, int y) {
  const auto* p = static_cast<const std::uint8_t*>(rgba.pixels) + y * rgba.pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

int opaque_pixels(const SDL_Surface& rgba) {
  int n = 0;
  for (int y = 0; y < rgba.h; ++y)
    for (int x = 0; x < rgba.w; ++x) n += pixel(rgba, x, y).a > 0 ? 1 : 0;
  return n;
}

bool same(SDL_Color a, SDL_Color b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Draws the surface at (x, y) on the renderer.
void blit(SDL_Renderer* r, SDL_Surface* s, int x, int y) {
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
  const SDL_Rect to{x, y, s->w, s->h};
  SDL_RenderCopy(r, t, nullptr, &to);
  SDL_DestroyTexture(t);
}

bool draws_rectangle(SDL_Renderer* r) {
  SDL_SetRenderDrawColor(r, 250, 245, 230, 255);
  SDL_RenderClear(r);
  SDL_SetRenderDrawColor(r, 40, 160, 70, 255);
  const SDL_Rect rect{10, 10, 300, 40};
  SDL_RenderFillRect(r, &rect);
  std::uint8_t rgba[4] = {};
  const SDL_Rect at{20, 20, 1, 1};
  const bool read = SDL_RenderReadPixels(r, &at, SDL_PIXELFORMAT_RGBA32, rgba, 4) == 0;
  return check(read && rgba[0] == 40 && rgba[1] == 160 && rgba[2] == 70,
               "rectangle drawn, pixel read back (" + std::to_string(rgba[0]) + "," +
                   std::to_string(rgba[1]) + "," + std::to_string(rgba[2]) + ")");
}

bool loads_svg(SDL_Renderer* r) {
  SurfacePtr svg(IMG_LoadSizedSVG_RW(SDL_RWFromFile(kSvg, "rb"), 128, 128));
  if (!check(svg != nullptr, "SVG loaded", IMG_GetError())) return false;
  const SurfacePtr rgba = as_rgba(svg.get());
  const int opaque = rgba ? opaque_pixels(*rgba) : 0;
  blit(r, svg.get(), 10, 60);
  return check(svg->w == 128 && svg->h == 128 && opaque > 128 * 128 / 4,
               "SVG rasterised at " + std::to_string(svg->w) + "x" + std::to_string(svg->h) + ", " +
                   std::to_string(opaque) + " pixels drawn");
}

bool loads_png(SDL_Renderer* r) {
  SurfacePtr png(IMG_Load(kPng));
  if (!check(png != nullptr, "PNG loaded", IMG_GetError())) return false;
  const SurfacePtr rgba = as_rgba(png.get());
  const bool pixels = rgba && rgba->w == 4 && rgba->h == 4 &&
                      same(pixel(*rgba, 0, 0), {255, 0, 0, 255}) &&
                      same(pixel(*rgba, 3, 0), {0, 255, 0, 255}) &&
                      same(pixel(*rgba, 0, 3), {0, 0, 255, 255}) && pixel(*rgba, 3, 3).a == 0;
  const SurfacePtr big(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_BlitScaled(png.get(), nullptr, big.get(), nullptr);
  blit(r, big.get(), 150, 60);
  return check(pixels, "PNG decoded to its four quadrants");
}

bool renders_glyph(SDL_Renderer* r) {
  if (!check(TTF_Init() == 0, "TTF_Init", TTF_GetError())) return false;
  TTF_Font* font = TTF_OpenFont(kFont, 64);
  if (!check(font != nullptr, "font opened", TTF_GetError())) return false;
  SurfacePtr glyph(TTF_RenderGlyph32_Blended(font, U'A', SDL_Color{30, 60, 160, 255}));
  const SurfacePtr rgba = as_rgba(glyph.get());
  const int opaque = rgba ? opaque_pixels(*rgba) : 0;
  if (glyph) blit(r, glyph.get(), 230, 60);
  TTF_CloseFont(font);
  return check(glyph && opaque > 100,
               "glyph 'A' rendered, " + std::to_string(opaque) + " pixels drawn");
}

bool decodes_ogg() {
  const int formats = Mix_Init(MIX_INIT_OGG);
  if (!check((formats & MIX_INIT_OGG) != 0, "Mix_Init(MIX_INIT_OGG)", Mix_GetError())) return false;
  if (!check(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0, "audio opened", Mix_GetError()))
    return false;
  int rate = 0;
  int channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(kSound, "rb"), 1);
  if (!check(chunk != nullptr, "Ogg loaded", Mix_GetError())) return false;
  const auto* samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
  int loud = 0;
  for (Uint32 i = 0; i < chunk->alen / 2; ++i) loud += (samples[i] > 256 || samples[i] < -256);
  const Uint32 bytes = chunk->alen;
  Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  const int frame = channels * 2;
  const int ms = rate > 0 ? static_cast<int>(1000LL * bytes / frame / rate) : 0;
  return check(format == AUDIO_S16SYS && ms > 100 && loud > 1000,
               "Ogg decoded to " + std::to_string(ms) + " ms at " + std::to_string(rate) + " Hz, " +
                   std::to_string(channels) + " channels, " + std::to_string(loud) +
                   " samples above the noise floor");
}

bool parses_json() {
  std::ifstream in(kJson);
  std::stringstream text;
  text << in.rdbuf();
  const auto tree = nlohmann::json::parse(text.str(), nullptr, false);
  simdjson::dom::parser parser;
  simdjson::dom::object object;
  const auto error = parser.parse(simdjson::padded_string(text.str())).get(object);
  return check(
      !tree.is_discarded() && !error && tree.size() == object.size() && tree.contains("banner_id"),
      "JSON read alike by nlohmann-json and simdjson (" + std::to_string(tree.size()) +
          " keys, simdjson kernel " + std::string(simdjson::get_active_implementation()->name()) +
          ")");
}

}  // namespace

int main(int, char**) {
  if (!check(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) == 0, "SDL_Init", SDL_GetError())) return 1;
  SDL_Window* window =
      SDL_CreateWindow("smoke", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 320, 200, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  SDL_RendererInfo info{};
  if (!check(renderer && SDL_GetRendererInfo(renderer, &info) == 0,
             std::string("window and renderer (") + (renderer ? info.name : "none") + ")",
             SDL_GetError()))
    return 1;

  bool ok = draws_rectangle(renderer);
  ok = loads_svg(renderer) && ok;
  ok = loads_png(renderer) && ok;
  ok = renders_glyph(renderer) && ok;
  ok = decodes_ogg() && ok;
  ok = parses_json() && ok;
  SDL_RenderPresent(renderer);
  std::puts(ok ? "smoke ok" : "smoke FAILED");
  return ok ? 0 : 1;
}
