// A machine at power-on for every test, on the virtual clock with no script.
#pragma once
#include <gtest/gtest.h>
#include "platform/machine/bios.h"
#include "platform/machine/host.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/ports.h"

class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override { MachineReset(settings_); }
  void Reset(const MachineSettings& settings) {
    settings_ = settings;
    MachineReset(settings_);
  }
  static CpuRegs Call(uint8_t intno, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0,
                      uint16_t dx = 0) {
    CpuRegs r{};
    r.w.ax = ax;
    r.w.bx = bx;
    r.w.cx = cx;
    r.w.dx = dx;
    MachineInterrupt(intno, &r);
    return r;
  }
  MachineSettings settings_;
};
