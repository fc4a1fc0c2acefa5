// The presenter shared by the window and the page. It keeps a shadow of the screen (640x480
// palette indices), of the DAC and of the mode; once a display frame at most it compares
// with them only what the machine marked as written (VideoTakeWrites), and hands the
// backend the rows that changed to draw and then a moment to show them. Every call on the
// program's thread.
#pragma once
#include <cstdint>

// What a backend does with the picture.
struct PresentTarget {
  // The palette changed: 768 bytes, 6-bit red, green and blue per entry. Every row of the
  // picture is handed again after it.
  void (*palette)(const uint8_t* dac);
  // Rows [first, end) of `pixels` (640x480 indices) changed: to be drawn. Only while the
  // mode is graphics; coming back from text mode hands every row.
  void (*rows)(const uint8_t* pixels, int first, int end);
  // The moment to show what was drawn; `graphics` false: the screen is black (text mode).
  void (*show)(bool graphics);
};

// Starts presenting to `target` (null: stops). The first frame is whole: the palette, every
// row and a show, whatever the shadow held before.
void PresentOpen(const PresentTarget* target);
// Once per display frame at most, from the backend's poll: compares what is due, draws
// the rows that changed and shows them. A frame already looked at does nothing.
void PresentRefreshIfDue();
// Whether the refresh at the next frame start may show something: the machine marked a
// write since the last look, a repaint was asked for, or the periodic look at every row
// (for writes through a pointer kept past a poll) is due.
bool PresentRefreshWanted();
// Compares, draws and shows now, whatever the frame (the program is ending).
void PresentRefreshNow();
// Input arrived: after a still spell, the picture is looked at every frame again.
void PresentNoteInput();
// The backend lost its picture (a window resized or uncovered): every row again and a show
// at the next refresh.
void PresentRepaint();

// The steps of a refresh, for measuring them: take what was written into the shadow (true
// when anything differed), hand the changed rows and palette to the backend, show.
bool PresentTake();
void PresentDraw();
void PresentShow();
