// Start-up settings from the environment that every PlatformStart reads the same way.
#pragma once
#include <cstdint>
#include "platform/machine/host.h"

// True when the setting `value` (null when unset) is exactly `wanted`.
bool SettingIs(const char* value, const char* wanted);

// What a display card of the design's time moved into video memory: about 20 MB a second.
constexpr uint32_t kCardVideoBandwidth = 20000000;

// TARNEK_VIDEO_BANDWIDTH: bytes a second, 0 for unlimited; `unset` when it is not set.
// Ends the program with a message and status 2 for anything else.
uint32_t VideoBandwidthSetting(uint32_t unset);

// The host additions: on in a window, off headless (and wherever a program runs on the
// headless backend's timeline) unless TARNEK_LATCH=1 asks for the short-click rule;
// TARNEK_CLASSIC=1 turns all of them off.
void AddHostAdditions(MachineSettings* settings, bool headless);
