// The 256 colours of the tool's pictures: the tile group's colours 0..131 and
// STAND.PAL's 132..255.
#pragma once
#include <string>

#include "tool/png_io.h"

// STAND.PAL beside the input (the editor's case rule), else the one in data/ beside the
// program, else the installed one (PREFIX/share/tarnek); refuses when there is none.
Palette256 StandPalette(const std::string& input_path);
// The picture palette: colours 0..131 from the 396 bytes, the rest from stand.
Palette256 PicturePalette(const uint8_t* colours, const Palette256& stand);
