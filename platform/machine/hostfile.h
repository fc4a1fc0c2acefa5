// Host file names for the DOS-style names a user types: '\' is taken as '/', and on a
// case-sensitive file system a name with no exact match opens the file whose name
// matches ignoring case. Only regular files open for reading.
#pragma once
#include <cstddef>
#include <cstdio>

// Writes the host path for `name` into `path` (size bytes). For reading, the file must
// exist and be a regular file; for writing, an existing entry must be a regular file and
// a new one is named in an existing folder. Returns false when there is no such file.
[[nodiscard]] bool HostFileName(const char* name, bool for_writing, char* path, size_t size);

// fopen through HostFileName: mode "rb" for reading, "wb" for writing.
[[nodiscard]] FILE* HostOpen(const char* name, const char* mode);
