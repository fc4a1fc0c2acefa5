// Host file names for the DOS-style names a user types: '\' is taken as '/', and on a
// case-sensitive file system a name with no exact match stands for a file whose name
// matches ignoring case (its case twins: the exact name first, then the others in byte
// order). Only regular files open; a directory, FIFO or device never does, and is never
// opened to find out. The editor, the machine's file calls and tarnek-tool all take
// names this way, so they pick the same file.
#pragma once
#include <cstddef>
#include <cstdio>

// Writes the host path for `name` into `path` (size bytes). For reading, the file must
// exist and be a regular file; for writing, an existing entry must be a regular file and
// a new one is named in an existing folder. Returns false when there is no such file.
[[nodiscard]] bool HostFileName(const char* name, bool for_writing, char* path, size_t size);

// The regular file that case twin number `pick` of `name` is (0 the first), `name` taken
// within `folder` (the working folder when null; `folder` itself as it is written).
// False when there are fewer such files.
[[nodiscard]] bool HostMatchIn(const char* folder, const char* name, int pick, char* path,
                               size_t size);

// Opens for reading ("rb") the first of the case twins of `name` from number *next on that
// is a regular file, and sets *next past it, so a reader can go on to the next one when
// this one is no use to it; nullptr when none is left.
[[nodiscard]] FILE* HostOpenMatchIn(const char* folder, const char* name, int* next);

// fopen of a host path for what HostFileName found: nullptr unless what opened is a
// regular file (opened without blocking, checked before anything is truncated).
[[nodiscard]] FILE* OpenRegularFile(const char* path, const char* mode);

// True when `name` (as a map's header holds it) stays inside the folder it is taken in:
// not absolute, no drive letter, and no "..", through '\' or '/', that climbs out of it.
[[nodiscard]] bool NameStaysInside(const char* name);

// A host that cannot keep every name (the page's folder) refuses the others for writing:
// `storable` gets the name as the program typed it. Null: every name.
void SetHostNameRule(bool (*storable)(const char* name));
