// PlatformStart for the page: the settings come from the environment, which the page
// fills from its URL parameters (TARNEK_SCRIPT, TARNEK_NOMOUSE, TARNEK_NOVESA,
// TARNEK_LATCH); the backend is always the page's.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "platform/machine/host.h"
#include "platform/script/script.h"
#include "platform/start.h"
#include "platform/web/web_backend.h"

namespace {

bool Is(const char* value, const char* wanted) { return value && std::strcmp(value, wanted) == 0; }

}  // namespace

void PlatformStart() {
  MachineSettings settings;
  const char* novesa = std::getenv("TARNEK_NOVESA");
  if (Is(novesa, "1")) settings.vesa = false;
  if (Is(novesa, "mode")) settings.refuse_mode = true;
  if (Is(std::getenv("TARNEK_NOMOUSE"), "1")) settings.mouse = false;
  MachineReset(settings);

  const char* script = std::getenv("TARNEK_SCRIPT");
  const bool with_script = script && *script;
  if (with_script) {
    char error[512];
    if (!ScriptLoad(script, error, sizeof error)) {
      std::fprintf(stderr, "%s\n", error);
      std::exit(2);
    }
  }
  WebStart(with_script, !Is(std::getenv("TARNEK_LATCH"), "0"));
}
