// The headless backend: no window; the virtual clock moves only by the program's waits,
// and the script brings the input in at its polls.
#include "platform/headless/headless.h"
#include "platform/headless/script.h"
#include "platform/machine/backend.h"

namespace {

void HeadlessShutdown() {}

const Backend kHeadless = {"headless", false, ScriptPoll, MachineSetVirtualTime, HeadlessShutdown};

}  // namespace

void HeadlessStart() { MachineSetBackend(&kHeadless); }
