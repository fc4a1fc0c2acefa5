// Following symbolic links to the file a save must replace.
#pragma once
#include <cstddef>

// Writes to `out` (size bytes) the absolute path `path` names once every symbolic link on
// the way is followed; its last component need not exist (a new file). A link in a
// shared folder (sticky and writable by everyone) is followed only when its owner is the
// folder's owner or the user, the kernel's rule for such folders: renaming onto the
// resolved path would otherwise get round it. False for such a link, a loop, a folder
// on the way that is missing, or a path too long; errno is EPERM for such a link.
bool FollowLinks(const char* path, char* out, size_t size);
