// Programs start the machine from main: the backend and the settings come from the
// environment (TARNEK_VIDEO, TARNEK_SCRIPT, TARNEK_NOMOUSE, TARNEK_NOVESA,
// TARNEK_VIDEO_BANDWIDTH, TARNEK_LATCH, TARNEK_CLASSIC).
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "platform/headless/headless.h"
#include "platform/machine/host.h"
#include "platform/machine/hostfile.h"
#include "platform/script/script.h"
#include "platform/sdl/sdl_backend.h"

namespace {

bool SettingIs(const char* value, const char* wanted) { return value && std::strcmp(value, wanted) == 0; }

[[noreturn]] void StartFailure(const char* message) {
  std::fprintf(stderr, "%s\n", message);
  std::fflush(stderr);
  std::exit(2);
}

// A window shows what a display card of the design's time showed: writes to video memory
// at about 20 MB a second. Headless runs take only as long as the program's work.
constexpr uint32_t kWindowVideoBandwidth = 20000000;

// TARNEK_VIDEO_BANDWIDTH: bytes a second, 0 for unlimited; unset: the backend's default.
uint32_t VideoBandwidth(bool headless) {
  const char* value = std::getenv("TARNEK_VIDEO_BANDWIDTH");
  if (!value || !*value) return headless ? 0 : kWindowVideoBandwidth;
  char* end = nullptr;
  errno = 0;
  const unsigned long long bytes = std::strtoull(value, &end, 10);
  if (*value == '-' || *end != 0 || errno != 0 || bytes > UINT32_MAX) {
    char shown[256];
    std::fprintf(stderr, "TARNEK_VIDEO_BANDWIDTH: '%s' is not a number of bytes a second (0 for unlimited)\n",
                 PrintableText(value, shown, sizeof shown));
    std::exit(2);
  }
  return static_cast<uint32_t>(bytes);
}

// The host additions: on in a window, off headless unless TARNEK_LATCH asks for the
// short-click rule; TARNEK_CLASSIC=1 turns all of them off.
void AddHostAdditions(MachineSettings* settings, bool headless) {
  if (SettingIs(std::getenv("TARNEK_CLASSIC"), "1")) return;
  const char* latch = std::getenv("TARNEK_LATCH");
  settings->click_latch = headless ? SettingIs(latch, "1") : !SettingIs(latch, "0");
  settings->host_shortcuts = !headless;
  settings->drop_typeahead = !headless;
}

}  // namespace

void PlatformStart() {
  // A file-size limit makes a write fail, as a full disk does, instead of ending the
  // program with the user's unsaved work.
  std::signal(SIGXFSZ, SIG_IGN);
  const char* video = std::getenv("TARNEK_VIDEO");
  const bool headless = SettingIs(video, "headless");
  if (video && *video && !headless && !SettingIs(video, "sdl")) {
    char shown[256];
    std::fprintf(stderr, "TARNEK_VIDEO: unknown backend '%s' (sdl or headless)\n", PrintableText(video, shown, sizeof shown));
    std::exit(2);
  }
  MachineSettings settings;
  const char* novesa = std::getenv("TARNEK_NOVESA");
  if (SettingIs(novesa, "1")) settings.vesa = false;
  if (SettingIs(novesa, "mode")) settings.refuse_mode = true;
  if (SettingIs(std::getenv("TARNEK_NOMOUSE"), "1")) settings.mouse = false;
  settings.video_bandwidth = VideoBandwidth(headless);
  AddHostAdditions(&settings, headless);
  MachineReset(settings);

  const char* script = std::getenv("TARNEK_SCRIPT");
  const bool with_script = script && *script;
  if (headless && !with_script) StartFailure("TARNEK_VIDEO=headless needs an input script in TARNEK_SCRIPT");
  if (with_script) {
    char error[512];
    if (!ScriptLoad(script, error, sizeof error)) StartFailure(error);
  }
  if (headless) {
    HeadlessStart();
    return;
  }
  if (!SdlStart(with_script)) std::exit(1);
}
