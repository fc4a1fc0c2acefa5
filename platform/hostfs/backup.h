// NAME.BAK: the old file kept before a save replaces it, at the cost of a rename.
#pragma once
#include <cstddef>

// NAME.BAK for the file at `path`: its extension (if any) replaced; lower case when the
// name's extension is. False when the path is NAME.BAK itself or too long.
bool BackupPath(const char* path, char* out, size_t size);

// Makes `backup` (a resolved path, whose entry if any is a regular file) the file now at
// `target` (a resolved path of a regular file), replacing what was there at once: a
// second name for the same file where the file system has them, else a streamed copy
// with its permission bits, never the whole file in memory. False, changing nothing,
// when it cannot be made; errno says why.
bool KeepOldFile(const char* target, const char* backup, bool copy_only, bool named_only);
