// The headless backend: no window; the virtual clock moves only by the program's waits,
// and the script brings the input in at its polls.
#include "platform/headless/headless.h"
#include "platform/machine/backend.h"
#include "platform/script/script.h"

namespace {

void HeadlessShutdown() {}

const Backend kHeadless = {"headless", nullptr, ScriptPoll, MachineSetVirtualTime,
                           HeadlessShutdown};

}  // namespace

void HeadlessStart() { MachineSetBackend(&kHeadless); }
