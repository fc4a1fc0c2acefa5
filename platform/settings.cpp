// Start-up settings from the environment, read alike by every PlatformStart.
#include "platform/settings.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "platform/hostfs/printable.h"

// Turns environment variables into settings by exact string match or a checked decimal number; an
// unset variable matches nothing and so leaves the default of its caller in force.
bool SettingIs(const char* value, const char* wanted) {
  return value && std::strcmp(value, wanted) == 0;
}

uint32_t VideoBandwidthSetting(uint32_t unset) {
  const char* value = std::getenv("TARNEK_VIDEO_BANDWIDTH");
  if (!value || !*value) return unset;
  char* end = nullptr;
  errno = 0;
  const unsigned long long bytes = std::strtoull(value, &end, 10);
  // strtoull negates a number after a minus sign instead of failing, hence the separate test;
  // "20x" stops at the x, so *end is not 0.
  if (*value == '-' || *end != 0 || errno != 0 || bytes > UINT32_MAX) {
    char shown[256];
    std::fprintf(
        stderr,
        "TARNEK_VIDEO_BANDWIDTH: '%s' is not a number of bytes a second (0 for unlimited)\n",
        PrintableText(value, shown, sizeof shown));
    std::exit(2);
  }
  return static_cast<uint32_t>(bytes);
}

void AddHostAdditions(MachineSettings* settings, bool headless) {
  if (SettingIs(std::getenv("TARNEK_CLASSIC"), "1")) return;
  const char* latch = std::getenv("TARNEK_LATCH");
  // Unset or any other text keeps the mode's default: off headless, on in a window.
  settings->click_latch = headless ? SettingIs(latch, "1") : !SettingIs(latch, "0");
  settings->host_shortcuts = !headless;
  settings->drop_typeahead = !headless;
}
