#include <SDL.h>

#include <iostream>

#include "shot.hpp"

int main(int argc, char** argv) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_Init(0) != 0) {
    std::cerr << "wordgarden-shot: cannot start SDL: " << SDL_GetError() << '\n';
    return 2;
  }
  const int status = wg::shot_main(argc, argv, std::cin, std::cout, std::cerr);
  SDL_Quit();
  return status;
}
