// tovview on pictures with a known pattern and palette: what the screen shows once the
// fade-in is over, the exit on Escape, and the pictures it cannot show.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/run_program.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 640, kHeight = 480, kPage = kWidth * kHeight;

uint8_t PixelAt(int x, int y) { return uint8_t(x / 5 + y * 3 + (x * y) % 7); }

Bytes PicturePalette() {
  Bytes p(768);
  for (int i = 0; i < 256; i++) {
    p[3 * i] = uint8_t(i);
    p[3 * i + 1] = uint8_t(255 - i);
    p[3 * i + 2] = uint8_t(i * 3);
  }
  return p;
}

void PutLittle(Bytes& b, size_t at, uint32_t v, int size) {
  for (int i = 0; i < size; i++) b[at + i] = uint8_t(v >> (8 * i));
}

Bytes BmpPicture() {
  Bytes f(54, 0);
  f[0] = 'B';
  f[1] = 'M';
  PutLittle(f, 2, 1078 + kPage, 4);
  PutLittle(f, 10, 1078, 4);
  PutLittle(f, 14, 40, 4);
  PutLittle(f, 18, kWidth, 4);
  PutLittle(f, 22, kHeight, 4);
  PutLittle(f, 26, 1, 2);
  PutLittle(f, 28, 8, 2);
  const Bytes palette = PicturePalette();
  for (int i = 0; i < 256; i++)
    f.insert(f.end(), {palette[3 * i + 2], palette[3 * i + 1], palette[3 * i], 0});
  for (int y = kHeight - 1; y >= 0; y--)
    for (int x = 0; x < kWidth; x++) f.push_back(PixelAt(x, y));
  return f;
}

// Run-length encodes each row on its own: runs of equal pixels up to 63, single pixels
// below C0h as they are.
Bytes PcxPicture() {
  Bytes f(128, 0);
  f[0] = 0x0A;
  f[1] = 5;
  f[2] = 1;
  f[3] = 8;
  PutLittle(f, 8, kWidth - 1, 2);
  PutLittle(f, 10, kHeight - 1, 2);
  f[65] = 1;
  PutLittle(f, 66, kWidth, 2);
  for (int y = 0; y < kHeight; y++) {
    for (int x = 0; x < kWidth;) {
      const uint8_t v = PixelAt(x, y);
      int n = 1;
      while (x + n < kWidth && n < 63 && PixelAt(x + n, y) == v) n++;
      if (n > 1 || v >= 0xC0) f.push_back(uint8_t(0xC0 | n));
      f.push_back(v);
      x += n;
    }
  }
  f.push_back(0x0C);
  const Bytes palette = PicturePalette();
  f.insert(f.end(), palette.begin(), palette.end());
  return f;
}

class ViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = (fs::temp_directory_path() /
            ("tovview-e2e-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name()))
               .string();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  void Write(const std::string& name, const Bytes& bytes) const {
    std::ofstream(dir_ + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  // Runs tovview headless in the test folder with `arguments` and the script; returns
  // its exit status and keeps its standard error.
  int Run(const std::string& arguments, const std::string& script) {
    std::ofstream(dir_ + "/script.txt") << script;
    const ProgramRun run = RunProgram(dir_, "TARNEK_VIDEO=headless TARNEK_SCRIPT=script.txt",
                                      std::string("'") + TOVVIEW_BINARY + "' " + arguments);
    err_ = run.err;
    return run.status;
  }
  std::string dir_;
  std::string err_;
};

// At the first frame the picture is on the screen, every colour still black. The fade-in
// (101 steps of at least 1/35 s, each ending on a retrace: about 200 frames) is over well
// before frame 300; Escape is then held and let go, and the fade-out runs to its end.
const char kShowScript[] =
    "wait 1\n"
    "shot start.raw\n"
    "wait 299\n"
    "shot mid.raw\n"
    "scan 01\n"
    "wait 5\n"
    "scan 81\n"
    "wait 250\n";

void ExpectPixels(const Bytes& shot) {
  ASSERT_EQ(shot.size(), size_t(kPage + 768));
  for (int y = 0; y < kHeight; y++)
    for (int x = 0; x < kWidth; x++)
      ASSERT_EQ(shot[y * kWidth + x], PixelAt(x, y)) << x << "," << y;
}

void ExpectShowsPicture(const std::string& dir) {
  const Bytes start = ReadBytes(dir + "/start.raw");
  ExpectPixels(start);
  EXPECT_TRUE(std::all_of(start.begin() + kPage, start.end(), [](uint8_t v) { return v == 0; }));
  const Bytes mid = ReadBytes(dir + "/mid.raw");
  ExpectPixels(mid);
  const Bytes palette = PicturePalette();
  for (int k = 0; k < 768; k++) ASSERT_EQ(mid[kPage + k], palette[k] / 4) << k;
}

TEST_F(ViewerTest, ShowsBmpAndPcxAndEndsOnEscape) {
  const std::pair<const char*, Bytes> pictures[] = {{"PICTURE.BMP", BmpPicture()},
                                                    {"PICTURE.PCX", PcxPicture()}};
  for (const auto& [name, bytes] : pictures) {
    SCOPED_TRACE(name);
    Write(name, bytes);
    fs::remove(dir_ + "/start.raw");
    fs::remove(dir_ + "/mid.raw");
    EXPECT_EQ(Run(name, kShowScript), 0) << err_;
    ExpectShowsPicture(dir_);
  }
}

TEST_F(ViewerTest, KindFollowsTheContentNotTheName) {
  Write("picture.pcx", BmpPicture());
  EXPECT_EQ(Run("picture.pcx", kShowScript), 0) << err_;
  ExpectShowsPicture(dir_);
}

TEST_F(ViewerTest, PicturesItCannotShow) {
  Bytes four_bit = BmpPicture();
  four_bit[28] = 4;
  Write("FOURBIT.BMP", four_bit);
  for (const char* name : {"MISSING.PCX", "FOURBIT.BMP"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Run(name, "wait 1\n"), 1);
    EXPECT_NE(err_.find(name), std::string::npos) << err_;
  }
}

TEST_F(ViewerTest, UsageWithoutPicture) {
  EXPECT_EQ(Run("", "wait 1\n"), 1);
  EXPECT_NE(err_.find("usage"), std::string::npos) << err_;
}

}  // namespace
