// One pass of the editor's loop without the retrace wait (compose, cursor, present), timed
// over many passes with the steady clock on the backend PlatformStart installs. The same
// program runs natively (TARNEK_VIDEO=headless with an empty script) and in the page's
// build (the browser backend, compiled as the page is), so bench/run-web-bench can put
// the two side by side. Prints the mean time of a pass in microseconds.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/editor_setup.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "lib/display.h"
#include "lib/font.h"
#include "lib/mouse.h"
#include "platform/machine/host.h"
#include "platform/start.h"

namespace {

constexpr int kWarmUp = 300;
constexpr int kPasses = 3000;

using bench::SetUpEditor;

// The mouse moves a pixel every pass, so that its read finds news and never waits: the
// pass alone is timed, not the machine's rest between passes.
void Pass() {
  static int step = 0;
  FeedMousePixel(320 + (step++ & 1), 200);
  bench::DrawPass();
}

}  // namespace

int main() {
  PlatformStart();
  SetUpEditor();
  for (int i = 0; i < kWarmUp; i++) Pass();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kPasses; i++) Pass();
  const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
  std::printf("pass: %.1f us (mean of %d)\n", took.count() / kPasses, kPasses);
  return 0;
}
