// The video BIOS with its VBE functions, 1 MB of video memory seen through the 64 KB
// window at A0000h, and the rest of the emulated first megabyte.
#include <algorithm>
#include <cstring>
#include "platform/machine/bios.h"
#include "platform/machine/devices.h"

namespace {

constexpr uint16_t kVbeOk = 0x004F;
constexpr uint16_t kVbeFailed = 0x014F;
constexpr uint16_t kMode = 0x101;
constexpr uint32_t kWindowBase = 0xA0000;
// Where the BIOS keeps the texts and lists its information blocks point to (C000:0100).
constexpr uint16_t kRomSegment = 0xC000;
constexpr uint16_t kOemOffset = 0x0100;
constexpr uint16_t kModeListOffset = 0x0120;

uint8_t g_video_memory[kVideoMemorySize];
uint8_t g_low_memory[kLowMemorySize];
bool g_graphics = false;
uint16_t g_window_position[2] = {0, 0};
// Video memory beyond this offset is still zero: no window position has reached it since
// it was last cleared. Clearing only up to here keeps untouched memory untouched (and out
// of the process's resident memory).
uint32_t g_video_reach = kVideoMemorySize;
bool g_memory_fresh = true;  // as the process started: all zero

void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

void PutFar(uint8_t* p, uint16_t segment, uint16_t offset) {
  Put16(p, offset);
  Put16(p + 2, segment);
}

bool VideoWindowExists(int window) {
  const MachineSettings& s = MachineCurrentSettings();
  return ((window == 0 ? s.window_a_attributes : s.window_b_attributes) & 1) != 0;
}

// The window writes go through: B when it is present and writable, else A.
int WriteWindow() { return (MachineCurrentSettings().window_b_attributes & 5) == 5 ? 1 : 0; }

uint32_t GranularityBytes() {
  const uint16_t kb = MachineCurrentSettings().granularity_kb;
  return (kb == 0 ? 64u : kb) * 1024u;
}

void ControllerInfo(uint16_t* ax, uint8_t* block) {
  std::memset(block, 0, 256);
  std::memcpy(block, "VESA", 4);
  Put16(block + 4, 0x0102);  // VBE 1.2
  PutFar(block + 6, kRomSegment, kOemOffset);
  PutFar(block + 14, kRomSegment, kModeListOffset);
  Put16(block + 18, kVideoMemorySize / 0x10000);  // in 64 KB blocks
  *ax = kVbeOk;
}

void ModeInfo(uint16_t* ax, uint16_t mode, uint8_t* block) {
  if ((mode & 0x1FF) != kMode) {
    *ax = kVbeFailed;
    return;
  }
  const MachineSettings& s = MachineCurrentSettings();
  std::memset(block, 0, 256);
  Put16(block + 0, 0x009B);  // supported, extended information, colour, graphics
  block[2] = s.window_a_attributes;
  block[3] = s.window_b_attributes;
  Put16(block + 4, s.granularity_kb);
  Put16(block + 6, s.window_kb);
  Put16(block + 8, 0xA000);
  Put16(block + 10, 0xA000);
  Put16(block + 16, kScreenWidth);  // bytes per scan line
  Put16(block + 18, kScreenWidth);
  Put16(block + 20, kScreenHeight);
  block[22] = 8;  // character cell
  block[23] = 16;
  block[24] = 1;                                    // planes
  block[25] = 8;                                    // bits per pixel
  block[26] = 1;                                    // banks
  block[27] = 4;                                    // packed pixel
  block[29] = kVideoMemorySize / kScreenBytes - 1;  // image pages
  block[30] = 1;
  *ax = kVbeOk;
}

void SetMode(uint16_t* ax, uint16_t bx) {
  if (MachineCurrentSettings().refuse_mode || (bx & 0x1FF) != kMode) {
    *ax = kVbeFailed;
    return;
  }
  if (!(bx & 0x8000)) {
    std::memset(g_video_memory, 0, g_video_reach);
    g_video_reach = kWindowSize;
  }
  g_window_position[0] = g_window_position[1] = 0;
  g_graphics = true;
  VideoEverythingWritten();
  *ax = kVbeOk;
}

void WindowControl(uint16_t* ax, uint16_t bx, uint16_t* dx) {
  const int window = bx & 0xFF;
  if (window > 1 || !VideoWindowExists(window)) {
    *ax = kVbeFailed;
    return;
  }
  if ((bx >> 8) == 1) {  // get position
    *dx = g_window_position[window];
    *ax = kVbeOk;
    return;
  }
  if (uint64_t{*dx} * GranularityBytes() + kWindowSize > kVideoMemorySize) {
    *ax = kVbeFailed;
    return;
  }
  g_window_position[window] = *dx;
  VideoWindowHandedOut(uint32_t{*dx} * GranularityBytes(), kWindowSize);
  g_video_reach =
      std::max<uint32_t>(g_video_reach, uint32_t(*dx * GranularityBytes() + kWindowSize));
  *ax = kVbeOk;
}

}  // namespace

// INT 10h. `buffer` is ES:DI for the two calls that fill one (256 bytes), or null.
void VideoBios(uint16_t* ax, uint16_t* bx, uint16_t* cx, uint16_t* dx, uint8_t* buffer) {
  if (*ax == 0x0003) {
    g_graphics = false;
    VideoEverythingWritten();
    return;
  }
  if ((*ax >> 8) != 0x4F || !MachineCurrentSettings().vesa) return;  // no VBE: unchanged
  switch (*ax & 0xFF) {
    case 0x00:
      if (buffer) ControllerInfo(ax, buffer);
      else *ax = kVbeFailed;
      return;
    case 0x01:
      if (buffer) ModeInfo(ax, *cx, buffer);
      else *ax = kVbeFailed;
      return;
    case 0x02: return SetMode(ax, *bx);
    case 0x05: return WindowControl(ax, *bx, dx);
    default: *ax = kVbeFailed;
  }
}

void VideoReset() {
  if (!g_memory_fresh) {
    std::memset(g_video_memory, 0, g_video_reach);
    std::memset(g_low_memory, 0, sizeof g_low_memory);
  }
  g_memory_fresh = false;
  g_video_reach = kWindowSize;
  static const char kOem[] = "TARNEK emulated VGA";
  std::memcpy(g_low_memory + kRomSegment * 16 + kOemOffset, kOem, sizeof kOem);
  uint8_t* modes = g_low_memory + kRomSegment * 16 + kModeListOffset;
  Put16(modes, kMode);
  Put16(modes + 2, 0xFFFF);
  g_graphics = false;
  g_window_position[0] = g_window_position[1] = 0;
}

uint8_t* VideoWindow() {
  return g_video_memory + uint64_t{g_window_position[WriteWindow()]} * GranularityBytes();
}

uint8_t* LowMemory() { return g_low_memory; }

uint8_t* LinearAddress(uint32_t linear) {
  if (linear >= kLowMemorySize) return nullptr;
  if (linear >= kWindowBase && linear < kWindowBase + kWindowSize) {
    uint8_t* const window = VideoWindow();
    VideoWindowHandedOut(uint32_t(window - g_video_memory), kWindowSize);  // it may be written
    return window + (linear - kWindowBase);
  }
  return g_low_memory + linear;
}

const uint8_t* VideoMemory() { return g_video_memory; }
bool GraphicsModeSet() { return g_graphics; }
