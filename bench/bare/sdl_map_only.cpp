// A window that is mapped and never drawn: the window benchmark's check that its watcher
// counts only a program's own picture as a frame. Not linked with anything of ours.
#include <SDL.h>

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("map only", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
  if (!window) return 1;
  for (;;) {
    SDL_Event event;
    if (SDL_WaitEvent(&event) && event.type == SDL_QUIT) break;
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
