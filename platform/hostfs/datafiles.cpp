// The data-file lookup: the first folder, then beside the binary, then installed.
#include "platform/hostfs/datafiles.h"

#include <limits.h>
#include <unistd.h>

#include <cstring>

#include "platform/hostfs/names.h"

#ifndef TARNEK_INSTALL_DATADIR
#define TARNEK_INSTALL_DATADIR "/usr/local/share/tarnek"
#endif

namespace {

bool HasAny(const std::string& folder, std::initializer_list<const char*> names) {
  char found[PATH_MAX];
  for (const char* name : names)
    if (HostMatchIn(folder.empty() ? nullptr : folder.c_str(), name, 0, found, sizeof found))
      return true;
  return false;
}

// The folder of the running binary; "" when the host does not say.
std::string BinaryFolder() {
  char self[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "";
  self[n] = 0;
  char* slash = std::strrchr(self, '/');
  return slash ? std::string(self, slash) : "";
}

}  // namespace

std::string DataFolder(const char* first, std::initializer_list<const char*> names) {
  std::string start = first && first[0] ? first : "";
  if (!start.empty() && start.back() != '/') start += '/';
  if (HasAny(start, names)) return start;
  const std::string bin = BinaryFolder();
  if (!bin.empty()) {
    // data/ beside a binary in the build tree; share/tarnek beside an installed one
    // (wherever the installed tree was moved), then where it was installed to.
    for (const std::string& folder : {bin + "/data/", bin + "/../share/tarnek/"})
      if (HasAny(folder, names)) return folder;
  }
  const std::string installed = std::string(TARNEK_INSTALL_DATADIR) + "/";
  return HasAny(installed, names) ? installed : start;
}
