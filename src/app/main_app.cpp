// SDL.h renames main to SDL_main where the platform needs it (Android's SDL activity calls it).
#include <SDL.h>

#include "app/app_main.hpp"

int main(int, char**) {
  return wg::app_main(nullptr);
}
