// The Debian packages: cpack -G DEB from this build into a folder of the test's own, and
// what dpkg-deb says they hold and need.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/e2e/run_program.h"

namespace {

// Packs the finished build with cpack into a temporary folder, then has dpkg-deb list the files
// and the Depends field of the program package and of the development package. PackageDir empties
// that folder before use and removes it afterwards, so the file patterns can match only packages
// from this run. The second test needs no package: it runs outside validators on the desktop entry
// and the MIME description in the source tree.
struct PackageDir {
  std::string dir =
      (std::filesystem::temp_directory_path() / ("tarnek-deb-" + std::to_string(getpid())))
          .string();
  PackageDir() {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  ~PackageDir() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
};

TEST(DebianPackage, ProgramsDataDesktopMimeIconAndManPages) {
  PackageDir p;
  ProgramRun r = RunProgram(
      p.dir, "",
      "cpack -G DEB -B '" + p.dir + "' --config '" TARNEK_BUILD_DIR "/CPackConfig.cmake'");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // The star stands for the rest of the name, such as the architecture, and is expanded in p.dir.
  // The underscore after the name keeps other packages out.
  r = RunProgram(p.dir, "", "dpkg-deb -c tarnek_" TARNEK_VERSION "_*.deb");
  ASSERT_EQ(r.status, 0) << r.err;
  const char* wanted[] = {
      "./usr/bin/tarnek",
      "./usr/bin/tarnek-play",
      "./usr/bin/tarnek-tool",
      "./usr/bin/tovview",
      "./usr/share/tarnek/STAND.PAL",
      "./usr/share/tarnek/HFONT.FNT",
      "./usr/share/tarnek/EFONT.FNT",
      "./usr/share/tarnek/SAMPLE.MAP",
      "./usr/share/tarnek/SAMPLE.TIL",
      "./usr/share/tarnek/tiled/tarnek.js",
      "./usr/share/applications/tarnek.desktop",
      "./usr/share/mime/packages/tarnek.xml",
      "./usr/share/icons/hicolor/scalable/apps/tarnek.svg",
      "./usr/share/man/man1/tarnek.1.gz",
      "./usr/share/man/man1/tarnek-tool.1.gz",
      "./usr/share/man/man1/tarnek-play.1.gz",
      "./usr/share/man/man1/tovview.1.gz",
      "./usr/share/doc/tarnek/copyright",
  };
  // The space before and the line end after make it a match of the whole path; otherwise
  // tarnek-play in the list would satisfy the search for ./usr/bin/tarnek.
  for (const char* path : wanted)
    EXPECT_NE(r.out.find(std::string(" ") + path + "\n"), std::string::npos) << path;
  EXPECT_EQ(r.out.find("/include/"), std::string::npos) << "headers belong to libtovlib-dev";
  r = RunProgram(p.dir, "", "dpkg-deb -f tarnek_" TARNEK_VERSION "_*.deb Depends");
  // Only names are looked for, so version limits beside them may change freely.
  for (const char* need : {"libsdl2-2.0-0", "libpng16-16", "libc6"})
    EXPECT_NE(r.out.find(need), std::string::npos) << need << " in " << r.out;

  r = RunProgram(p.dir, "", "dpkg-deb -c libtovlib-dev_" TARNEK_VERSION "_*.deb");
  ASSERT_EQ(r.status, 0) << r.err;
  // Parts of paths, because the library folder above cmake and pkgconfig differs between systems.
  for (const char* part :
       {"/usr/include/tovlib/start.h", "/usr/include/tovlib/machine/regs.h",
        "/cmake/TOVLIB/TOVLIBConfig.cmake", "/pkgconfig/tovlib.pc", "/libtovlib.a"})
    EXPECT_NE(r.out.find(part), std::string::npos) << part;
  r = RunProgram(p.dir, "", "dpkg-deb -f libtovlib-dev_" TARNEK_VERSION "_*.deb Depends");
  EXPECT_NE(r.out.find("libsdl2-dev"), std::string::npos) << r.out;
}

TEST(DebianPackage, DesktopEntryAndMimeTypesAreValid) {
  const ProgramRun r =
      RunProgram("/tmp", "", "desktop-file-validate '" TARNEK_SOURCE_DIR "/editor/tarnek.desktop'");
  // 127 is the shell's status for a command it can't find, which says nothing about the desktop
  // entry.
  if (r.status == 127) GTEST_SKIP() << "desktop-file-validate is not installed";
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("error"), std::string::npos) << r.out;
  const ProgramRun x =
      RunProgram("/tmp", "", "xmllint --noout '" TARNEK_SOURCE_DIR "/packaging/tarnek-mime.xml'");
  // Without xmllint this half is left out quietly; a skip here would mark the whole test as
  // skipped although the desktop entry was checked.
  if (x.status != 127) {
    EXPECT_EQ(x.status, 0) << x.err;
  }
}

}  // namespace
