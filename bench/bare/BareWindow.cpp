// The start-up benchmark's yardstick: a bare SDL2 program that does what the game's first frame
// needs at the least: opens the same window (540 x 960, the renderer the game asks for, falling back
// to software), decodes one picture, draws it on the backdrop colour, presents once and exits.
//
//   bench_bare_window PICTURE.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_bare_window PICTURE.png\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bench_bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Quobble", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  SDL_Surface* picture = IMG_Load(argv[1]);
  if (!renderer || !picture) {
    std::fprintf(stderr, "bench_bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
  SDL_SetRenderDrawColor(renderer, 0xff, 0xc4, 0x7a, 0xff);
  SDL_RenderClear(renderer);
  const SDL_Rect place{45, 75, 450, 170};
  SDL_RenderCopy(renderer, texture, nullptr, &place);
  SDL_RenderPresent(renderer);
  SDL_DestroyTexture(texture);
  SDL_FreeSurface(picture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
