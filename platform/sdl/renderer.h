// The renderer of the window: accelerated where a graphics card draws, SDL's software
// renderer where OpenGL would only run on the CPU.
#pragma once

struct SDL_Window;
struct SDL_Renderer;

// True when the software renderer is taken without trying OpenGL: no graphics driver,
// an X server without direct rendering, or LIBGL_ALWAYS_SOFTWARE set.
bool SoftwareRendererChosen(SDL_Window* window);
// The renderer for the window, or null (SDL_GetError says why).
SDL_Renderer* OpenRenderer(SDL_Window* window);
