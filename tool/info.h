// What tarnek-tool tells about a file: `info` (text or JSON) and `check`.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

// Facts about a map or tile group file (kind chosen by its extension, .til a tile group;
// a file that is no map but a usable tile group is shown as one).
nlohmann::ordered_json FileInfo(const std::string& path);
// Prints FileInfo as "key: value" lines.
void PrintInfo(const nlohmann::ordered_json& info);
// What the editor's load would refuse (thrown as Refused) and warnings (on stderr);
// returns the line to print when the editor loads it.
std::string CheckFile(const std::string& path, const std::string& tiles_path);
// A tile group file name is one the editor's prompt can take: 1..12 printable bytes,
// no lower-case letter (the prompt turns letters into capitals).
bool TypeableName(const std::string& name);
