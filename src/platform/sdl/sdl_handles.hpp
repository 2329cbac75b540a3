// Owning handles for SDL objects, freed with their own functions.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <memory>

namespace wg {

struct SdlFree {
  void operator()(SDL_Window* p) const { SDL_DestroyWindow(p); }
  void operator()(SDL_Renderer* p) const { SDL_DestroyRenderer(p); }
  void operator()(SDL_Texture* p) const { SDL_DestroyTexture(p); }
  void operator()(SDL_Surface* p) const { SDL_FreeSurface(p); }
  void operator()(TTF_Font* p) const { TTF_CloseFont(p); }
  void operator()(Mix_Chunk* p) const { Mix_FreeChunk(p); }
  void operator()(SDL_RWops* p) const { SDL_RWclose(p); }
};

using WindowPtr = std::unique_ptr<SDL_Window, SdlFree>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlFree>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlFree>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlFree>;
using FontPtr = std::unique_ptr<TTF_Font, SdlFree>;
using ChunkPtr = std::unique_ptr<Mix_Chunk, SdlFree>;
using RwPtr = std::unique_ptr<SDL_RWops, SdlFree>;

}  // namespace wg
