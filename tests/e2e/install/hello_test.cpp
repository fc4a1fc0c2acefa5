// TOVLIB as another program uses it: the build installed into a prefix of its own, then
// examples/hello built out of the tree against it, with find_package and with pkg-config,
// and run headless: its screen once the fade is over is the picture, in its colours.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/run_program.h"

namespace {

// Installs the library into a temporary prefix, builds the hello example against it in two ways
// and checks the screen each program shows. PixelAt is the one definition of the picture: Pcx
// encodes it for the program to load, and CheckHello compares the screen with it. The install must
// come before both builds, and HELLO.PCX must be in run/ before either program starts there.
constexpr int kW = 640, kH = 480;

// Sixteen by sixteen blocks, one for each colour, with the low bits varied by column: (41, 30) is
// in block 1 + 16 = 17, and 17 ^ (41 % 3) = 19.
uint8_t PixelAt(int x, int y) { return uint8_t((x / 40 + y / 30 * 16) ^ (x % 3)); }

// Every row as runs of at most 63 equal pixels.
Bytes Pcx(const Bytes& palette) {
  Bytes f(128, 0);
  const uint8_t head[] = {0x0A, 5, 1, 8};
  std::copy(std::begin(head), std::end(head), f.begin());
  // The header holds the last column and row, not the size, low byte first: 639 is 0x7F, 0x02.
  f[8] = uint8_t((kW - 1) & 0xFF), f[9] = uint8_t((kW - 1) >> 8);
  f[10] = uint8_t((kH - 1) & 0xFF), f[11] = uint8_t((kH - 1) >> 8);
  f[65] = 1;
  f[66] = uint8_t(kW & 0xFF), f[67] = uint8_t(kW >> 8);
  for (int y = 0; y < kH; y++)
    for (int x = 0; x < kW;) {
      int n = 1;
      while (x + n < kW && n < 63 && PixelAt(x + n, y) == PixelAt(x, y)) n++;
      // The top two bits mark a count and leave six for it, hence the limit of 63. Single pixels
      // are written as runs as well: a bare 0xC5 would be read as a count of five.
      f.push_back(uint8_t(0xC0 | n));
      f.push_back(PixelAt(x, y));
      x += n;
    }
  f.push_back(0x0C);
  f.insert(f.end(), palette.begin(), palette.end());
  return f;
}

// Owns the temporary tree. The process id in its name keeps test processes running at once apart,
// and leftovers under the same name are cleared first.
struct Prefix {
  std::string dir =
      (std::filesystem::temp_directory_path() / ("tovlib-install-" + std::to_string(getpid())))
          .string();
  Prefix() {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/run");
  }
  ~Prefix() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  ProgramRun Shell(const std::string& command) const { return RunProgram(dir, "", command); }
};

// A failed ASSERT here leaves only this function, so the caller still goes on to its next build.
void CheckHello(const Prefix& p, const std::string& program, const Bytes& palette) {
  // The stream is a temporary, closed at the end of the statement, so the script is complete on
  // disk before the program reads it.
  std::ofstream(p.dir + "/run/script.txt") << "wait 250\nshot hello.raw\nscan 01\nwait 300\n";
  const ProgramRun run = RunProgram(
      p.dir + "/run", "TARNEK_VIDEO=headless TARNEK_SCRIPT=script.txt", "'" + program + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  const Bytes shot = ReadBytes(p.dir + "/run/hello.raw");
  ASSERT_EQ(shot.size(), size_t(kW * kH + 768));
  int wrong = 0;
  for (int y = 0; y < kH; y++)
    for (int x = 0; x < kW; x++) wrong += shot[y * kW + x] != PixelAt(x, y);
  EXPECT_EQ(wrong, 0);
  // The shot holds six-bit colour levels after the pixels: a palette byte of 252 comes back as 63.
  for (int k = 0; k < 768; k++) ASSERT_EQ(shot[kW * kH + k], palette[k] / 4) << k;
}

TEST(InstalledTovlib, HelloBuiltWithFindPackageAndWithPkgConfig) {
  Prefix p;
  ProgramRun r = p.Shell("cmake --install '" TARNEK_BUILD_DIR "' --prefix '" + p.dir + "/usr'");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(std::filesystem::exists(p.dir + "/usr/include/tovlib/start.h"));
  Bytes palette(768);
  for (int i = 0; i < 768; i++) palette[i] = uint8_t(i * 7);
  {
    // The block closes the file, and so flushes it, before a program loads it.
    std::ofstream out(p.dir + "/run/HELLO.PCX", std::ios::binary);
    const Bytes pcx = Pcx(palette);
    out.write(reinterpret_cast<const char*>(pcx.data()), long(pcx.size()));
  }
  const std::string flags = "'" EXAMPLE_FLAGS "'";
  r = p.Shell("cmake -S '" TARNEK_SOURCE_DIR "/examples/hello' -B cm -DCMAKE_PREFIX_PATH='" +
              p.dir + "/usr' -DCMAKE_CXX_COMPILER='" CXX_COMPILER "' -DCMAKE_CXX_FLAGS=" + flags +
              " && cmake --build cm");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  CheckHello(p, p.dir + "/cm/hello", palette);

  // The flags go to the linker too, since options such as sanitizers are needed at both stages.
  r = p.Shell("mkdir pc && cp '" TARNEK_SOURCE_DIR "/examples/hello/hello.cpp' '" TARNEK_SOURCE_DIR
              "/examples/hello/Makefile' pc/ && make -C pc CXX='" CXX_COMPILER "' CXXFLAGS=" +
              flags + " LDFLAGS=" + flags + " PKG_CONFIG_PATH='" + p.dir +
              "/usr/" INSTALL_LIBDIR "/pkgconfig'");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  CheckHello(p, p.dir + "/pc/hello", palette);
}

}  // namespace
