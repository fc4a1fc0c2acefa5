// Whole files in and out, and the names of the tool's inputs and outputs. Names inside
// files (a map's tile group) are taken as the editor takes them: platform/hostfs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// The whole regular file; refuses a missing one, a folder or a device.
Bytes ReadFileBytes(const std::string& path);
// Writes the file through the safe writer (platform/hostfs/safewrite.h): a temporary
// beside it, renamed over the target once complete, the target's permission bits kept.
void WriteFileBytes(const std::string& path, const Bytes& bytes);

std::string FolderOf(const std::string& path);    // "." when there is no folder part
std::string FileNameOf(const std::string& path);  // the last part
std::string StemOf(const std::string& path);      // the last part without its extension
bool HasExtension(const std::string& path, const char* extension);  // ignoring case, ".til"
std::string JoinPath(const std::string& folder, const std::string& name);
