// The history is two rings of fixed size: cell changes (the cell before and after) and
// steps (a run of changes with the map size before and after). Positions count up for
// ever and are taken modulo the ring sizes.
#include "editor/undo.h"

#include <algorithm>
#include <cstring>

#include "editor/state.h"

namespace {

#pragma pack(push, 1)
struct CellChange {
  uint16_t cell;    // x * MAP_SIZE + y
  _MAP before, after;
};
#pragma pack(pop)
static_assert(sizeof(CellChange) == 20);
static_assert(MAP_SIZE * MAP_SIZE <= 65536);

struct Step {
  uint64_t first, count;     // its changes
  uint16_t size_before[2], size_after[2];
  uint64_t id;
};

constexpr size_t kHistoryBytes = 16u << 20;
constexpr uint64_t kChangeRing = kHistoryBytes / sizeof(CellChange);
constexpr uint64_t kStepRing = 1u << 16;

CellChange Changes[kChangeRing];
Step Steps[kStepRing];
uint64_t ChangeTail, ChangeHead;
uint64_t StepTail, StepPos, StepHead;   // [tail, pos) undoable, [pos, head) redoable
bool StepOpen;
uint64_t NextId = 1, TailId;            // TailId: the state before the oldest step
uint64_t ChangeCount;

_MAP Copy[MAP_SIZE][MAP_SIZE];
uint16_t CopySize[2];

Step& StepAt(uint64_t n) { return Steps[n % kStepRing]; }
CellChange& ChangeAt(uint64_t n) { return Changes[n % kChangeRing]; }

void TakeCopy() {
  std::memcpy(Copy, Map, sizeof Map);
  CopySize[0] = MapHeader.MaxX;
  CopySize[1] = MapHeader.MaxY;
}

void DropOldestStep() {
  TailId = StepAt(StepTail).id;
  StepTail++;
  ChangeTail = StepTail < StepHead ? StepAt(StepTail).first : ChangeHead;
}

// A new step at the position: the redoable steps are gone.
void OpenStep() {
  StepHead = StepPos;
  ChangeHead = StepPos > StepTail ? StepAt(StepPos - 1).first + StepAt(StepPos - 1).count : ChangeTail;
  if (StepHead - StepTail == kStepRing) DropOldestStep();
  StepAt(StepHead) = Step{ChangeHead, 0, {CopySize[0], CopySize[1]}, {CopySize[0], CopySize[1]}, NextId++};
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
  StepAt(StepHead - 1).count++;
  Copy[x][y] = Map[x][y];
}

// The cells the pass changed, column by column.
void RecordCells() {
  for (int x = 0; x < MAP_SIZE && StepOpen; x++) {
    if (std::memcmp(Copy[x], Map[x], sizeof Map[x]) == 0) continue;
    for (int y = 0; y < MAP_SIZE && StepOpen; y++)
      if (std::memcmp(&Copy[x][y], &Map[x][y], sizeof(_MAP)) != 0) Record(x, y);
  }
}

bool SizeChanged() { return CopySize[0] != MapHeader.MaxX || CopySize[1] != MapHeader.MaxY; }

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
  ChangeTail = ChangeHead = 0;
  StepTail = StepPos = StepHead = 0;
  StepOpen = false;
  TailId = NextId++;
  ChangeCount++;
}

void UndoAfterPass(bool held, bool released) {
  const bool sized = SizeChanged();
  if (sized || std::memcmp(Copy, Map, sizeof Map) != 0) {
    if (!StepOpen) OpenStep();
    RecordCells();
    if (StepOpen && sized) {
      StepAt(StepHead - 1).size_after[0] = CopySize[0] = MapHeader.MaxX;
      StepAt(StepHead - 1).size_after[1] = CopySize[1] = MapHeader.MaxY;
    }
    ChangeCount++;
  }
  if (!held || released) StepOpen = false;
}

bool Undo() {
  UndoAfterPass(false, true);
  if (StepPos == StepTail) return false;
  const Step& s = StepAt(--StepPos);
  for (uint64_t n = s.first + s.count; n-- > s.first;) SetCell(ChangeAt(n).cell, ChangeAt(n).before);
  SetSize(s.size_before);
  FollowView(s);
  ChangeCount++;
  return true;
}

bool Redo() {
  UndoAfterPass(false, true);
  if (StepPos == StepHead) return false;
  const Step& s = StepAt(StepPos++);
  for (uint64_t n = s.first; n < s.first + s.count; n++) SetCell(ChangeAt(n).cell, ChangeAt(n).after);
  SetSize(s.size_after);
  FollowView(s);
  ChangeCount++;
  return true;
}

uint64_t UndoStateId() { return StepPos > StepTail ? StepAt(StepPos - 1).id : TailId; }
uint64_t UndoChangeCount() { return ChangeCount; }
size_t UndoMemory() { return size_t(ChangeHead - ChangeTail) * sizeof(CellChange) + size_t(StepHead - StepTail) * sizeof(Step); }
int UndoSteps() { return int(StepHead - StepTail); }
