// A machine at power-on for every test of the image, fade, keyboard and timer units, the
// library's own state back at program start, and helpers for files and traced ports.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "lib/keyboard.h"
#include "lib/timer.h"
#include "platform/machine/host.h"

using Bytes = std::vector<uint8_t>;
using PortWrite = std::pair<uint16_t, uint8_t>;

class LibExtraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MachineReset(MachineSettings{});
    tov::TimeCount.store(0);
    tov::TimeDelay = 0;
    tov::temp = 0;
    tov::old_timer = nullptr;
    InitKey();
    tov::press_key.store(0);
    tov::Org_KBD_Int = nullptr;
    folder_ = std::filesystem::temp_directory_path() /
              ("tarnek-libextra-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    TraceStop();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  // Writes `bytes` to a file of the test's own folder and returns its path.
  std::string WriteFile(const std::string& name, const Bytes& bytes) const {
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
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

  std::filesystem::path folder_;
};
