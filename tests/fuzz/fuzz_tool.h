// What the fuzz targets of tarnek-tool share: the folder of tilesets a TMX under test
// refers to, and the seeds of the TMX and PNG sheet targets.
#pragma once
#include <string>
#include <vector>

#include "tool/hostfiles.h"

// Writes SEED.tmx and the tilesets beside it (tarnek-attribute and G, a group of 12
// tiles) into folder, as to-tmx writes them for a 5 x 4 map with attributes and events.
void WriteTmxFolder(const std::string& folder);
// TMX seeds: SEED.tmx and variants of it (CSV, XML tiles, uncompressed base64, an
// embedded tileset, a map made from scratch with one tileset).
std::vector<std::pair<std::string, std::string>> TmxSeeds(const std::string& folder);
// PNG seeds: indexed sheets (8-bit and 4-bit), an RGBA sheet of few and one of many
// colours, a grey one.
std::vector<std::pair<std::string, Bytes>> PngSeeds();
