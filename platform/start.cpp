// Programs start the machine from main: the backend and the settings come from the
// environment (TARNEK_VIDEO, TARNEK_SCRIPT, TARNEK_NOMOUSE, TARNEK_NOVESA,
// TARNEK_VIDEO_BANDWIDTH, TARNEK_LATCH, TARNEK_CLASSIC).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "platform/headless/headless.h"
#include "platform/hostfs/printable.h"
#include "platform/machine/host.h"
#include "platform/script/script.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/settings.h"

namespace {

[[noreturn]] void StartFailure(const char* message) {
  std::fprintf(stderr, "%s\n", message);
  std::fflush(stderr);
  std::exit(2);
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
    std::fprintf(stderr, "TARNEK_VIDEO: unknown backend '%s' (sdl or headless)\n",
                 PrintableText(video, shown, sizeof shown));
    std::exit(2);
  }
  MachineSettings settings;
  const char* novesa = std::getenv("TARNEK_NOVESA");
  if (SettingIs(novesa, "1")) settings.vesa = false;
  if (SettingIs(novesa, "mode")) settings.refuse_mode = true;
  if (SettingIs(std::getenv("TARNEK_NOMOUSE"), "1")) settings.mouse = false;
  // A window shows what a display card of the design's time showed; headless runs take
  // only as long as the program's work.
  settings.video_bandwidth = VideoBandwidthSetting(headless ? 0 : kCardVideoBandwidth);
  AddHostAdditions(&settings, headless);
  MachineReset(settings);

  const char* script = std::getenv("TARNEK_SCRIPT");
  const bool with_script = script && *script;
  if (headless && !with_script)
    StartFailure("TARNEK_VIDEO=headless needs an input script in TARNEK_SCRIPT");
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
