// Before a save over an existing file: the old file stays, as NAME.BAK beside it (beside
// the file a symbolic link points to).
#pragma once

// Copies the file the DOS-style name opens (if there is one) to NAME.BAK through the
// safe writer. False when there was a file and it could not be kept.
bool KeepBackup(const char* name);
