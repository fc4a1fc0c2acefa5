// F5 in the editor: the player run on the editor's own map, in the same machine and window.
#include "editor/playmap.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "editor/autosave.h"
#include "editor/state.h"
#include "editor/undo.h"
#include "lib/mouse.h"
#include "lib/palette.h"
#include "platform/machine/hostlink.h"
#include "play/play.h"

namespace {

uint8_t WalkerImage[256];

// The middle of the cells the view shows (fewer than a whole view at the map's far edges).
int Middle(int first, int view, int size) {
  return first + std::max(0, std::min(view, size - first)) / 2;
}

}  // namespace

void PlayFromEditor() {
  UndoSync();
  AutosaveWrite();  // a failure is told on stderr; the walk itself needs no file
  if (!ReadMouseCursor("PLAYER.CUR", WalkerImage))
    std::memcpy(WalkerImage, PLAY_WALKER, sizeof WalkerImage);
  const PlayWorld world{Map,     MapHeader.MaxX, MapHeader.MaxY, TileImage, TileHeader.MaxTile,
                        Palette, WalkerImage};
  int x = Middle(WorkX, VIEW_COLUMNS, MapHeader.MaxX);
  int y = Middle(WorkY, VIEW_ROWS, MapHeader.MaxY);
  if (!PlayNearestStart(world, &x, &y)) {
    std::fprintf(stderr, "tarnek: nothing to walk: every cell of the map is a wall\n");
    return;
  }
  Play(world, x, y);
  // Requests made while the walk had the screen (F5 again, the undo keys) were the
  // player's to ignore: none of them is replayed on the editor.
  while (HostTakeRequest() != HostRequest::None) {
  }
  SetPalette(Palette);
}
