// Host file names for the DOS-style names a user types: '\' is taken as '/', and on a
// case-sensitive file system a name with no exact match opens a file whose name matches
// ignoring case. Only regular files open.
#pragma once
#include <cstddef>
#include <cstdio>

// Writes the host path for `name` into `path` (size bytes). For reading, the file must
// exist and be a regular file; for writing, an existing entry must be a regular file and
// a new one is named in an existing folder. Returns false when there is no such file.
[[nodiscard]] bool HostFileName(const char* name, bool for_writing, char* path, size_t size);

// fopen through HostFileName: mode "rb" for reading, "wb" for writing.
[[nodiscard]] FILE* HostOpen(const char* name, const char* mode);

// The files a name may stand for when several in its folder differ only in case: the
// exact name first, then the others in byte order. Opens for reading ("rb") the first of
// them from number *next on that is a regular file and sets *next past it, so a reader
// can go on to the next match when one is no use to it; nullptr when none is left.
// HostOpen(name, "rb") opens the first.
[[nodiscard]] FILE* HostOpenMatch(const char* name, int* next);

// `text` as a message may show it: every byte outside printable ASCII (a control code, an
// escape sequence, a byte of another encoding) written as \xNN, so that a name or a line
// from a file cannot act on the terminal. Cut with "..." to fit `size` bytes; returns out.
const char* PrintableText(const char* text, char* out, size_t size);
