// The floor our programs are measured against: a bare SDL2 program that opens a window of
// 640x480, shows a black frame (again whenever it is uncovered) and
// otherwise waits for events, waking 60 times a second,
// until the window is closed. Not linked with anything of ours.
#include <SDL.h>

int main(int, char**) {
  // The window's framebuffer in shared memory, the cheapest way SDL shows a frame (left to
  // itself, SDL would draw it through OpenGL).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
  if (!window) return 1;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return 1;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  SDL_UpdateWindowSurface(window);
  for (;;) {
    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, 16)) continue;
    if (event.type == SDL_QUIT) break;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
      SDL_UpdateWindowSurface(window);  // what was drawn before the window showed is lost
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
