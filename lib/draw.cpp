// Drawing primitives on Pages. Coordinates are taken as ints inside so that no sum of
// 16-bit values wraps; every write is checked against the Page, and pixels outside it
// are dropped.
#include "lib/draw.h"

#include <algorithm>
#include <cstring>

namespace {

bool Inside(int x, int y) { return x >= 0 && x < PAGE_WIDTH && y >= 0 && y < PAGE_HEIGHT; }

void Plot(int x, int y, uint8_t color, uint8_t* page) {
  if (Inside(x, y)) page[y * PAGE_WIDTH + x] = color;
}

// One block fill of row y from x1 to x2 inclusive, cut to the Page.
void FillSpan(int x1, int x2, int y, uint8_t color, uint8_t* page) {
  if (y < 0 || y >= PAGE_HEIGHT) return;
  x1 = std::max(x1, 0);
  x2 = std::min(x2, PAGE_WIDTH - 1);
  if (x1 <= x2) std::memset(page + y * PAGE_WIDTH + x1, color, x2 - x1 + 1);
}

// One pixel per step of the major axis, which runs upwards from (major, minor); the
// minor axis moves by minor_step when the error passes half the major length.
void Bresenham(int major, int minor, int major_length, int minor_length, int minor_step,
               bool x_major, uint8_t color, uint8_t* page) {
  const int h = major_length / 2;
  int e = 0;
  for (int i = 0; i <= major_length; i++) {
    if (i > 0) {
      e += minor_length;
      if (e > h) {
        minor += minor_step;
        e -= major_length;
      }
    }
    if (x_major) {
      Plot(major + i, minor, color, page);
    } else {
      Plot(minor, major + i, color, page);
    }
  }
}

}  // namespace

void PutPixel(int16_t x, int16_t y, uint8_t color, uint8_t* page) { Plot(x, y, color, page); }

uint8_t GetPixel(int16_t x, int16_t y, const uint8_t* page) {
  return Inside(x, y) ? page[y * PAGE_WIDTH + x] : 0;
}

// Lines whose ends are ordered alike in x and y start from the smaller end. A line
// ordered oppositely runs upwards along its major axis from the end that is smaller
// there, the minor axis stepping down: the true line between its ends.
void PutLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t color, uint8_t* page) {
  int ax = x1, ay = y1, bx = x2, by = y2;
  const bool opposite = (ax < bx && ay > by) || (ax > bx && ay < by);
  const int dx = bx > ax ? bx - ax : ax - bx;
  const int dy = by > ay ? by - ay : ay - by;
  const int minor_step = opposite ? -1 : 1;
  if (dx > dy) {
    if (ax > bx) {
      std::swap(ax, bx);
      std::swap(ay, by);
    }
    Bresenham(ax, ay, dx, dy, minor_step, true, color, page);
  } else {
    if (ay > by) {
      std::swap(ax, bx);
      std::swap(ay, by);
    }
    Bresenham(ay, ax, dy, dx, minor_step, false, color, page);
  }
}

void PutBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t color, uint8_t* page) {
  FillSpan(x1, x2, y1, color, page);
  FillSpan(x1, x2, y2, color, page);
  for (int y = std::max<int>(y1, 0); y <= std::min<int>(y2, PAGE_HEIGHT - 1); y++) {
    Plot(x1, y, color, page);
    Plot(x2, y, color, page);
  }
}

void PutFillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t color, uint8_t* page) {
  for (int y = std::max<int>(y1, 0); y <= std::min<int>(y2, PAGE_HEIGHT - 1); y++) {
    FillSpan(x1, x2, y, color, page);
  }
}

void ClearPage(uint8_t color, uint8_t* page) { std::memset(page, color, PAGE_SIZE); }

// A checkerboard anchored to the Page: the pixels with x + y even.
void StockBlock(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t color, uint8_t* page) {
  const int left = std::max<int>(x1, 0), right = std::min<int>(x2, PAGE_WIDTH - 1);
  const int top = std::max<int>(y1, 0), bottom = std::min<int>(y2, PAGE_HEIGHT - 1);
  for (int x = left; x <= right; x++) {
    for (int y = top + ((x + top) & 1); y <= bottom; y += 2) page[y * PAGE_WIDTH + x] = color;
  }
}

void Selopan(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const uint8_t* table, uint8_t* page) {
  const int left = std::max<int>(x1, 0), right = std::min<int>(x2, PAGE_WIDTH - 1);
  const int top = std::max<int>(y1, 0), bottom = std::min<int>(y2, PAGE_HEIGHT - 1);
  for (int y = top; y <= bottom; y++) {
    uint8_t* row = page + y * PAGE_WIDTH;
    for (int x = left; x <= right; x++) row[x] = table[row[x]];
  }
}
