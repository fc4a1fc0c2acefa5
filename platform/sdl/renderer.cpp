// Which renderer draws the window. OpenGL is worth its start-up cost (a driver, its
// threads, tens of megabytes) only when a graphics card does the work; where OpenGL would
// run on the CPU (a virtual X server, a machine without a graphics driver), SDL's own
// software renderer on the window's framebuffer draws the same picture for far less.
// The choice is made before any OpenGL library is loaded.
#include "platform/sdl/renderer.h"
#include <SDL.h>
#include <SDL_syswm.h>
#include <dirent.h>
#include <cstdlib>
#include <cstring>

namespace {

bool SetAndNotZero(const char* name) {
  const char* value = std::getenv(name);
  return value && *value && std::strcmp(value, "0") != 0;
}

// A kernel graphics driver shows itself as /dev/dri/card* or renderD*.
bool GraphicsDriverPresent() {
  DIR* folder = opendir("/dev/dri");
  if (!folder) return false;
  bool found = false;
  while (const dirent* entry = readdir(folder)) {
    if (std::strncmp(entry->d_name, "card", 4) == 0 ||
        std::strncmp(entry->d_name, "render", 6) == 0)
      found = true;
  }
  closedir(folder);
  return found;
}

// An X server renders OpenGL on a graphics card for its clients only through its DRI2 or
// DRI3 extension; a virtual server has neither. libX11 is the one SDL already loaded.
bool XServerRendersDirect(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  void* x11 = SDL_LoadObject("libX11.so.6");
  if (!x11) return true;
  using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
  const auto query = reinterpret_cast<QueryExtension>(SDL_LoadFunction(x11, "XQueryExtension"));
  int opcode = 0, event = 0, error = 0;
  const bool direct = !query || query(info.info.x11.display, "DRI3", &opcode, &event, &error) ||
                      query(info.info.x11.display, "DRI2", &opcode, &event, &error);
  SDL_UnloadObject(x11);
  return direct;
}

bool HardwareOpenGlLikely(SDL_Window* window) {
  if (SetAndNotZero("LIBGL_ALWAYS_SOFTWARE")) return false;
#ifdef __linux__
  if (!GraphicsDriverPresent()) return false;
#endif
  return XServerRendersDirect(window);
}

// True when an OpenGL renderer turned out to run on the CPU after all.
bool SoftwareOpenGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strcmp(info.name, "opengl") != 0)
    return false;
  using GetString = const unsigned char* (*)(unsigned);
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned kGlRenderer = 0x1F01;
  const char* name = get_string ? reinterpret_cast<const char*>(get_string(kGlRenderer)) : nullptr;
  if (!name) return false;
  return std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") ||
         std::strstr(name, "Software");
}

SDL_Renderer* SoftwareRenderer(SDL_Window* window) {
  // The window's own framebuffer (shared memory on X), not a texture drawn by OpenGL.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

bool SoftwareRendererChosen(SDL_Window* window) {
  // A renderer the user names through SDL's own setting is SDL's to pick.
  if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return false;
  return !HardwareOpenGlLikely(window);
}

SDL_Renderer* OpenRenderer(SDL_Window* window) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (SoftwareRendererChosen(window)) return SoftwareRenderer(window);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && SoftwareOpenGl(renderer)) {
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
  }
  return renderer ? renderer : SoftwareRenderer(window);
}
