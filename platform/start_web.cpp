// PlatformStart for the page: the settings come from the environment, which the page
// fills from its URL parameters (TARNEK_SCRIPT, TARNEK_NOMOUSE, TARNEK_NOVESA,
// TARNEK_LATCH, TARNEK_CLASSIC, TARNEK_VIDEO_BANDWIDTH); the backend is always the
// page's. The page is a window (its additions on) except while it replays a script,
// which runs as headless does.
#include <cstdio>
#include <cstdlib>
#include "platform/machine/host.h"
#include "platform/script/script.h"
#include "platform/settings.h"
#include "platform/start.h"
#include "platform/web/web_backend.h"

void PlatformStart() {
  MachineSettings settings;
  const char* novesa = std::getenv("TARNEK_NOVESA");
  if (SettingIs(novesa, "1")) settings.vesa = false;
  if (SettingIs(novesa, "mode")) settings.refuse_mode = true;
  if (SettingIs(std::getenv("TARNEK_NOMOUSE"), "1")) settings.mouse = false;
  // The page shows what a window shows; a script replays on the headless backend's
  // timeline, where writes to video memory take no time.
  const char* script = std::getenv("TARNEK_SCRIPT");
  const bool with_script = script && *script;
  settings.video_bandwidth = VideoBandwidthSetting(with_script ? 0 : kCardVideoBandwidth);
  AddHostAdditions(&settings, with_script);
  MachineReset(settings);
  if (with_script) {
    char error[512];
    if (!ScriptLoad(script, error, sizeof error)) {
      std::fprintf(stderr, "%s\n", error);
      std::exit(2);
    }
  }
  WebStart(with_script);
}
