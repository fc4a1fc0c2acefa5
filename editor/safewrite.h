// Replacing a file without ever losing the old one: the new bytes go to a temporary file
// in the same folder, which is renamed over the target only once it is complete on disk.
#pragma once
#include <cstddef>
#include <cstdint>

// Writes size bytes to the file the DOS-style name opens for writing (platform host file
// names). An existing target keeps its permission bits, a symbolic link keeps pointing
// to the replaced file. Returns false, leaving the old file as it was and no temporary
// file behind, when the name is unusable, the target is not a writable regular file, or
// the folder cannot take the new file.
[[nodiscard]] bool WriteFileReplacing(const char* name, const uint8_t* data, size_t size);
