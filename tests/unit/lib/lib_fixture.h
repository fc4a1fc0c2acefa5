// A machine at power-on for every library test, the library's own state (display record,
// timer and keyboard tables) back at its program-start state, a folder of the test's own
// for files, and helpers to pick the device accesses out of the trace.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "lib/display.h"
#include "lib/keyboard.h"
#include "lib/timer.h"
#include "platform/machine/host.h"

using Bytes = std::vector<uint8_t>;
using PortWrite = std::pair<uint16_t, uint8_t>;

class LibTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset(MachineSettings{});
    folder_ = std::filesystem::temp_directory_path() /
              ("tarnek-lib-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    TraceStop();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  void Reset(const MachineSettings& settings) {
    settings_ = settings;
    MachineReset(settings_);
    tov::Bank = BankInfo{};
    tov::BANK_SIZE = 65536;
    tov::TimeCount.store(0);
    tov::TimeDelay = 0;
    tov::temp = 0;
    tov::old_timer = nullptr;
    InitKey();
    tov::press_key.store(0);
    tov::Org_KBD_Int = nullptr;
  }
  // Writes `bytes` to a file of the test's own folder and returns its path.
  std::string WriteFile(const std::string& name, const Bytes& bytes) const {
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
  }
  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

  // The port writes recorded since TraceStart, in order.
  static std::vector<PortWrite> PortWrites() {
    std::vector<PortWrite> writes;
    for (int i = 0; i < TraceCount(); i++) {
      const TraceEvent& e = TraceAt(i);
      if (e.kind == TraceKind::PortOut) writes.push_back({e.port, e.value});
    }
    return writes;
  }
  static Bytes Dac() { return Bytes(DacTable(), DacTable() + 768); }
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
  std::filesystem::path folder_;
};
