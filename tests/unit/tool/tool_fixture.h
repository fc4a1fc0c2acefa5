// A temporary folder for the files a tool test writes.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tool/png_io.h"

struct ToolFolder : ::testing::Test {
  std::string dir;
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = (std::filesystem::temp_directory_path() /
           ("tarnek-tool-" + std::string(info->name()) + "-" + std::to_string(getpid())))
              .string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string Path(const std::string& name) const { return dir + "/" + name; }
};

// STAND.PAL stand-in: colour i is (i, 255 - i, i / 2).
inline Palette256 TestStand() {
  std::array<uint8_t, 768> p{};
  for (int i = 0; i < 256; i++)
    p[3 * i] = uint8_t(i), p[3 * i + 1] = uint8_t(255 - i), p[3 * i + 2] = uint8_t(i / 2);
  return p;
}
