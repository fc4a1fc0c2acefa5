// Night: the screen remapped through a colour table toward dark blue.
#pragma once
#include <cstdint>

// Builds the table for this palette (768 bytes, 8 bits a component) and starts by day.
void NightPrepare(const uint8_t* palette);
void NightToggle();
bool NightOn();
// Remaps the Page through the table when it is night.
void NightApply(uint8_t* page);
