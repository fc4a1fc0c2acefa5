// The renderer of the window where a graphics card draws (accelerated); where OpenGL would
// only run on the CPU the window's framebuffer is drawn instead (framebuffer.h), or SDL's
// software renderer when the window has no framebuffer of 32-bit pixels.
#pragma once

struct SDL_Window;
struct SDL_Renderer;

// True when the picture is drawn in software without trying OpenGL: no graphics driver,
// an X server without direct rendering, or LIBGL_ALWAYS_SOFTWARE set.
bool SoftwareRendererChosen(SDL_Window* window);
// The renderer for the window, or null (SDL_GetError says why).
SDL_Renderer* OpenRenderer(SDL_Window* window);
