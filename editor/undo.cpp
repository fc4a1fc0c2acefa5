// The history is two rings of fixed size: cell changes (the cell before and after) and
// steps (a run of changes with the map size before and after). Positions count up for
// ever and are taken modulo the ring sizes.
#include "editor/undo.h"

#include <algorithm>
#include <cstring>

#include "editor/state.h"
#include "lib/draw.h"

namespace {

#pragma pack(push, 1)
struct CellChange {
  uint16_t cell;  // x * MAP_SIZE + y
  _MAP before, after;
};
#pragma pack(pop)
static_assert(sizeof(CellChange) == 20);
static_assert(MAP_SIZE * MAP_SIZE <= 65536);

struct Step {
  uint64_t first, count;  // its changes
  uint16_t size_before[2], size_after[2];
  uint64_t id;
};

constexpr size_t kHistoryBytes = 16u << 20;
constexpr uint64_t kChangeRing = kHistoryBytes / sizeof(CellChange);
constexpr uint64_t kStepRing = 1u << 14;  // 16384 steps, 768 KB
// The cells a tool reaches from the view's origin: the mouse range is 0..640 x 0..480.
constexpr int kReachColumns = PAGE_WIDTH / 16 + 1, kReachRows = PAGE_HEIGHT / 16 + 1;

CellChange Changes[kChangeRing];
Step Steps[kStepRing];
uint64_t ChangeTail, ChangeHead;
uint64_t StepTail, StepPos, StepHead;  // [tail, pos) undoable, [pos, head) redoable
bool StepOpen;
uint64_t NextId = 1, TailId;  // TailId: the state before the oldest step
uint64_t ChangeCount;

_MAP Copy[MAP_SIZE][MAP_SIZE];
uint16_t CopySize[2];
int16_t CopyView[2];  // WorkX, WorkY after the last pass
bool PressSeen;       // a pass with a button down since the last whole compare

Step& StepAt(uint64_t n) { return Steps[n % kStepRing]; }
CellChange& ChangeAt(uint64_t n) { return Changes[n % kChangeRing]; }

void TakeCopy() {
  std::memcpy(Copy, Map, sizeof Map);
  CopySize[0] = MapHeader.MaxX;
  CopySize[1] = MapHeader.MaxY;
}

void KeepView() {
  CopyView[0] = WorkX;
  CopyView[1] = WorkY;
}

void DropOldestStep() {
  TailId = StepAt(StepTail).id;
  StepTail++;
  ChangeTail = StepTail < StepHead ? StepAt(StepTail).first : ChangeHead;
}

// A new step at the position: the redoable steps are gone.
void OpenStep() {
  StepHead = StepPos;
  ChangeHead =
      StepPos > StepTail ? StepAt(StepPos - 1).first + StepAt(StepPos - 1).count : ChangeTail;
  if (StepHead - StepTail == kStepRing) DropOldestStep();
  StepAt(StepHead) =
      Step{ChangeHead, 0, {CopySize[0], CopySize[1]}, {CopySize[0], CopySize[1]}, NextId++};
  StepPos = ++StepHead;
  StepOpen = true;
}

// Room for one more change: the oldest steps go; a step that fills the ring alone
// cannot be kept, and the history starts again from the map as it is.
bool MakeRoom() {
  while (ChangeHead - ChangeTail == kChangeRing) {
    if (StepTail + 1 == StepHead) return false;
    DropOldestStep();
  }
  return true;
}

void Record(int x, int y) {
  if (!MakeRoom()) {
    UndoForget();
    return;
  }
  ChangeAt(ChangeHead++) = CellChange{uint16_t(x * MAP_SIZE + y), Copy[x][y], Map[x][y]};
  ChangeCount++;
  StepAt(StepHead - 1).count++;
  Copy[x][y] = Map[x][y];
}

bool SizeChanged() { return CopySize[0] != MapHeader.MaxX || CopySize[1] != MapHeader.MaxY; }

// The cells of columns x1..x2-1, rows y1..y2-1 that differ from the copy, opening the
// step if there is none: recorded column by column.
void RecordCells(int x1, int x2, int y1, int y2) {
  x2 = std::min(x2, MAP_SIZE);
  y2 = std::min(y2, MAP_SIZE);
  if (x1 >= x2 || y1 >= y2) return;
  const size_t bytes = sizeof(_MAP) * size_t(y2 - y1);
  for (int x = x1; x < x2; x++) {
    if (std::memcmp(&Copy[x][y1], &Map[x][y1], bytes) == 0) continue;
    if (!StepOpen) OpenStep();
    for (int y = y1; y < y2 && StepOpen; y++)
      if (std::memcmp(&Copy[x][y], &Map[x][y], sizeof(_MAP)) != 0) Record(x, y);
    if (!StepOpen) return;  // the history started again
  }
}

// Where a pass with a button down can have changed cells: the cells a tool reaches from
// the view (a drag ends up to 40 columns and 30 rows from its origin) and those between
// the old and the new size. The whole grid is compared when the press ends.
void RecordReach() {
  RecordCells(CopyView[0], CopyView[0] + kReachColumns, CopyView[1], CopyView[1] + kReachRows);
  const int x1 = std::min(CopySize[0], MapHeader.MaxX), x2 = std::max(CopySize[0], MapHeader.MaxX);
  const int y1 = std::min(CopySize[1], MapHeader.MaxY), y2 = std::max(CopySize[1], MapHeader.MaxY);
  RecordCells(x1, x2, 0, MAP_SIZE);
  RecordCells(0, MAP_SIZE, y1, y2);
}

void RecordSize() {
  if (!SizeChanged()) return;
  if (!StepOpen) OpenStep();
  StepAt(StepHead - 1).size_after[0] = CopySize[0] = MapHeader.MaxX;
  StepAt(StepHead - 1).size_after[1] = CopySize[1] = MapHeader.MaxY;
  ChangeCount++;
}

bool InView(int x, int y) {
  return x >= WorkX && x < WorkX + VIEW_COLUMNS && y >= WorkY && y < WorkY + VIEW_ROWS;
}

// The view within its limits after the size changed, then on to the first changed cell
// of the step when none is in view.
void FollowView(const Step& s) {
  const int max_x = std::max(0, int(MapHeader.MaxX) - VIEW_COLUMNS);
  const int max_y = std::max(0, int(MapHeader.MaxY) - VIEW_ROWS);
  WorkX = int16_t(std::clamp<int>(WorkX, 0, max_x));
  WorkY = int16_t(std::clamp<int>(WorkY, 0, max_y));
  int first = -1;
  for (uint64_t n = s.first; n < s.first + s.count; n++) {
    const int x = ChangeAt(n).cell / MAP_SIZE, y = ChangeAt(n).cell % MAP_SIZE;
    if (InView(x, y)) return;
    if (first < 0 && x < MapHeader.MaxX && y < MapHeader.MaxY) first = ChangeAt(n).cell;
  }
  if (first < 0) return;
  const int x = first / MAP_SIZE, y = first % MAP_SIZE;
  if (x < WorkX) WorkX = int16_t(x);
  if (x >= WorkX + VIEW_COLUMNS) WorkX = int16_t(std::min(max_x, x - VIEW_COLUMNS + 1));
  if (y < WorkY) WorkY = int16_t(y);
  if (y >= WorkY + VIEW_ROWS) WorkY = int16_t(std::min(max_y, y - VIEW_ROWS + 1));
}

void SetCell(uint16_t cell, const _MAP& value) {
  Map[cell / MAP_SIZE][cell % MAP_SIZE] = value;
  Copy[cell / MAP_SIZE][cell % MAP_SIZE] = value;
}

void SetSize(const uint16_t (&size)[2]) {
  MapHeader.MaxX = CopySize[0] = size[0];
  MapHeader.MaxY = CopySize[1] = size[1];
}

}  // namespace

void UndoForget() {
  TakeCopy();
  KeepView();
  ChangeTail = ChangeHead = 0;
  StepTail = StepPos = StepHead = 0;
  StepOpen = PressSeen = false;
  TailId = NextId++;
  ChangeCount++;
}

void UndoAfterPass(bool held, bool released) {
  if (held) {
    PressSeen = true;
    RecordReach();
  }
  if (!held || released) {
    if (PressSeen) RecordCells(0, MAP_SIZE, 0, MAP_SIZE);
    PressSeen = false;
  }
  RecordSize();
  if (!held || released) StepOpen = false;
  KeepView();
}

void UndoSync() {
  RecordCells(0, MAP_SIZE, 0, MAP_SIZE);
  RecordSize();
  StepOpen = PressSeen = false;
  KeepView();
}

bool Undo() {
  UndoSync();
  if (StepPos == StepTail) return false;
  const Step& s = StepAt(--StepPos);
  for (uint64_t n = s.first + s.count; n-- > s.first;)
    SetCell(ChangeAt(n).cell, ChangeAt(n).before);
  SetSize(s.size_before);
  FollowView(s);
  KeepView();
  ChangeCount++;
  return true;
}

bool Redo() {
  UndoSync();
  if (StepPos == StepHead) return false;
  const Step& s = StepAt(StepPos++);
  for (uint64_t n = s.first; n < s.first + s.count; n++)
    SetCell(ChangeAt(n).cell, ChangeAt(n).after);
  SetSize(s.size_after);
  FollowView(s);
  KeepView();
  ChangeCount++;
  return true;
}

uint64_t UndoStateId() { return StepPos > StepTail ? StepAt(StepPos - 1).id : TailId; }
uint64_t UndoChangeCount() { return ChangeCount; }
size_t UndoMemory() {
  return size_t(ChangeHead - ChangeTail) * sizeof(CellChange) +
         size_t(StepHead - StepTail) * sizeof(Step);
}
int UndoSteps() { return int(StepHead - StepTail); }
