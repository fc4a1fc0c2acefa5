// What the TMX and the JSON reader share: the files a map may name, layer data in every
// encoding and compression Tiled writes, colours, and how a group passes to its layers.
#pragma once
#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "tool/tiled_map.h"

// The XML file at path; refuses one that does not parse, naming the byte.
pugi::xml_document LoadXml(const std::string& path);

// The path of a tileset or image `source` named in from_file. With allow_outside false it
// must lie inside root (the map's folder) once links are followed: no absolute path and
// no `..` out of it; refuses otherwise, naming from_file.
std::string SourcePath(const std::string& root, const std::string& from_file,
                       const std::string& source, bool allow_outside);

// The gids of base64 layer data ("" or zlib, gzip, zstd compression), exactly `cells`.
std::vector<uint32_t> Base64Gids(const std::string& file, const std::string& layer,
                                 const std::string& compression, const std::string& text,
                                 size_t cells);
// The gids of CSV layer data, exactly `cells`.
std::vector<uint32_t> CsvGids(const std::string& file, const std::string& layer,
                              const std::string& text, size_t cells);
// One gid written as a decimal number.
uint32_t GidOf(const std::string& file, const std::string& layer, const std::string& text);

// "#RRGGBB" or "#AARRGGBB" (the # optional) into red, green, blue, alpha.
void ColourOf(const std::string& file, const std::string& text, uint8_t out[4]);
// A layer inside a group: hidden when the group is, opacity and tint multiplied, offsets
// added.
void InheritGroup(const TiledLayer& group, TiledLayer& layer);

// A TSX or a JSON tileset file into set (its firstgid already set); adds the count of
// its custom properties to properties.
void ReadTsxTileset(const std::string& root, const std::string& path, bool allow_outside,
                    TiledTileset& set, int& properties);
void ReadJsonTileset(const std::string& root, const std::string& path, bool allow_outside,
                     TiledTileset& set, int& properties);

// Refuses a map whose grid cannot become the editor's: not orthogonal, infinite, tiles not
// 16 or a multiple of 16 pixels on a side, more than 150 x 150 cells of 16 pixels.
void CheckGrid(const TiledMap& map);
