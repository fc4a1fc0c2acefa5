// A machine at power-on for every library test, with the display record back at its
// program-start state, and helpers to pick the device accesses out of the trace.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "lib/display.h"
#include "platform/machine/host.h"

class LibTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(MachineSettings{}); }
  void Reset(const MachineSettings& settings) {
    settings_ = settings;
    MachineReset(settings_);
    tov::Bank = BankInfo{};
    tov::BANK_SIZE = 65536;
  }
  // The events of one kind recorded since TraceStart, in order.
  static std::vector<TraceEvent> Events(TraceKind kind) {
    std::vector<TraceEvent> found;
    for (int i = 0; i < TraceCount(); i++) {
      if (TraceAt(i).kind == kind) found.push_back(TraceAt(i));
    }
    return found;
  }
  // The DX values of the VBE window position calls (INT 10h AX=4F05h) since TraceStart.
  static std::vector<int> WindowCalls() {
    std::vector<int> positions;
    for (const TraceEvent& e : Events(TraceKind::Interrupt)) {
      if (e.intno == 0x10 && e.regs.w.ax == 0x4F05) positions.push_back(e.regs.w.dx);
    }
    return positions;
  }
  MachineSettings settings_;
};
