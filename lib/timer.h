// Timer interrupt with a tick counter, and frame pacing by it.
#pragma once
#include <atomic>
#include <cstdint>
#include "platform/machine/interrupts.h"

namespace tov {
extern std::atomic<uint32_t> TimeCount;
extern uint32_t TimeDelay;
extern uint32_t temp;
extern InterruptHandler old_timer;
}  // namespace tov

void new_timer();
void InstallTimerInterrupt(uint32_t rate);
void UnInstallTimerInterrupt();
void InitClock();
void FrameDelay(uint32_t ticks);
uint32_t TimeFrame();
uint8_t FrameSkip(uint32_t frames_per_second);
