// The I/O port space: DAC (3C7h-3C9h), input status (3DAh), timer (40h, 43h), keyboard
// data (60h) and the interrupt controller's command port (20h), where the end of an
// interrupt needs nothing done: delivery waits for the handler to return instead.
#include "platform/machine/ports.h"
#include "platform/machine/devices.h"

namespace {

int g_last_retrace = -1;  // the retrace bit the previous status read returned

bool InRetrace(uint64_t t) { return t % kFrameUnits < kRetraceUnits; }

// The time the retrace bit changes next after t.
uint64_t NextRetraceChange(uint64_t t) {
  const uint64_t frame_start = t / kFrameUnits * kFrameUnits;
  return InRetrace(t) ? frame_start + kRetraceUnits : frame_start + kFrameUnits;
}

// Port 3DAh. A read that would find the same bit as the previous one waits until the
// bit changes: that is where a program busy-waits for retrace.
uint8_t InputStatus() {
  MachinePoll();
  const uint64_t now = MachineNow();
  int bit = InRetrace(now) ? 1 : 0;
  if (bit == g_last_retrace) {
    const uint64_t change = NextRetraceChange(now);
    MachineWaitUntil(change);
    bit = InRetrace(change) ? 1 : 0;
  }
  g_last_retrace = bit;
  return bit ? 0x08 : 0x00;
}

uint8_t Read(uint16_t port) {
  switch (port) {
    case 0x3DA: return InputStatus();
    case 0x3C7:
    case 0x3C8:
    case 0x3C9: return DacRead(port);
    case 0x40:
    case 0x43: return PitRead(port);
    case 0x60: return KeyboardPort();
    default: return 0xFF;
  }
}

void Write(uint16_t port, uint8_t value) {
  switch (port) {
    case 0x3C7:
    case 0x3C8:
    case 0x3C9: return DacWrite(port, value);
    case 0x40:
    case 0x43: return PitWrite(port, value);
    default: return;
  }
}

}  // namespace

uint8_t PortIn(uint16_t port) {
  const uint8_t value = Read(port);
  TracePort(TraceKind::PortIn, port, value);
  return value;
}

void PortOut(uint16_t port, uint8_t value) {
  TracePort(TraceKind::PortOut, port, value);
  Write(port, value);
}

void PortsReset() { g_last_retrace = -1; }
