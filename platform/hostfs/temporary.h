// The temporary files of a save, in the folder of the file they become: unnamed until
// complete where the file system allows it, else named `.tarnek-XXXXXX` (an unpredictable
// name, created exclusively, never through a link) and locked while in use.
#pragma once
#include <limits.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>

constexpr size_t kTempPathSize = PATH_MAX + 16;

// What a temporary file is filled with: `size` bytes at `data`, or when `from` is not -1
// everything that descriptor reads until its end.
struct TempSource {
  const uint8_t* data = nullptr;
  size_t size = 0;
  int from = -1;
};

// The folder part of an absolute path ("/" for a file in the root).
void FolderOfPath(const char* path, char* folder, size_t size);

// A complete temporary file in `folder` holding what `source` gives, with permission bits
// `mode`, synced to disk and locked, under the name written to `temp`. Returns its
// descriptor, or -1 (nothing left behind; errno says why). `named` skips the unnamed kind.
int CompleteTemporary(const char* folder, mode_t mode, const TempSource& source, bool named,
                      char* temp);

// A fresh unpredictable temporary name in `folder`, not yet created.
bool PickTempName(const char* folder, char* temp);

// Removes the temporary files of `folder` that a killed save left: those no live
// process holds a lock on.
void RemoveStaleTemporaries(const char* folder);

// Makes a rename in the folder durable; a folder that cannot be synced is not an error.
void SyncFolder(const char* folder);
