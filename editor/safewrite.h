// Replacing a file without ever losing the old one: the new bytes go to a temporary file
// in the same folder, which is renamed over the target only once it is complete on disk.
// The temporary file has no name until it is complete where the file system allows it;
// elsewhere it is named `.tarnek-XXXXXX` and locked while its save runs, and the next
// save into that folder removes such files that no one holds. Signals that would end the
// program wait until the save is over.
#pragma once
#include <cstddef>
#include <cstdint>

// Writes size bytes to the file the DOS-style name opens for writing (platform host file
// names). An existing target keeps its permission bits, a symbolic link keeps pointing
// to the replaced file. Returns false, leaving the old file as it was and no temporary
// file behind, when the name is unusable, the target is not a writable regular file, a
// link on the way is another user's in a shared folder, or the folder cannot take the
// new file.
[[nodiscard]] bool WriteFileReplacing(const char* name, const uint8_t* data, size_t size);

// Makes saves use named temporary files even where unnamed ones work, as on file systems
// that lack them (for tests).
void UseNamedTemporaryFiles(bool named);
