// Replacing a file without ever losing the old one: the new bytes go to a temporary file
// in the same folder, which is renamed over the target only once it is complete on disk.
// The temporary file has no name until it is complete where the file system allows it;
// elsewhere it gets an unpredictable name `.tarnek-XXXXXX`, created exclusively (never
// through a link) and locked while its save runs, and the next save into that folder
// removes such files that no live process holds. Signals that would end the program wait
// until the save is over; SIGXFSZ is ignored, so a file-size limit fails the save as a
// full disk does. A symbolic link is followed only as links.h allows.
#pragma once
#include <cstddef>
#include <cstdint>

struct WriteHow {
  // Keep the old file, if there is one, as NAME.BAK beside it (beside the file a link
  // points to) before it is replaced: a second name for it where the file system has
  // them, else a streamed copy. The save fails, changing nothing, when it cannot be kept.
  bool backup = false;
  // When not null: the new file's descriptor, locked (flock), is kept open and given back
  // here instead of being closed, so the file is held from before it has its name.
  int* hold = nullptr;
};

// Writes size bytes to the host path `path`. An existing target keeps its permission
// bits, a symbolic link keeps pointing to the replaced file. Returns false, leaving the
// old file as it was and no temporary file behind, when the target is not a writable
// regular file, a link on the way is another user's in a shared folder, or the folder
// cannot take the new file; WriteProblem() then says why.
[[nodiscard]] bool WriteHostFile(const char* path, const uint8_t* data, size_t size,
                                 const WriteHow& how = {});

// WriteHostFile for the file the DOS-style name opens for writing (names.h).
[[nodiscard]] bool WriteFileReplacing(const char* name, const uint8_t* data, size_t size,
                                      const WriteHow& how = {});

// Why the last write failed, as a message may end: "not a regular file", "another user's
// link in a shared folder", or the system's reason.
const char* WriteProblem();

// Makes saves use named temporary files even where unnamed ones work, as on file systems
// that lack them (for tests).
void UseNamedTemporaryFiles(bool named);
// Makes backups streamed copies even where a second name would do (for tests and the
// benchmark).
void UseCopiedBackups(bool copied);
