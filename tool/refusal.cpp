// Warnings and progress on stderr.
#include "tool/refusal.h"

#include <unistd.h>

#include <cstdio>

// Prints messages to stderr and returns, so the caller carries on with its work, unlike after
// Refuse.
void Warn(const std::string& file, const std::string& what) {
  std::fprintf(stderr, "%s: warning: %s\n", file.c_str(), what.c_str());
}

void Progress(const std::string& what) {
  if (isatty(STDERR_FILENO)) std::fprintf(stderr, "%s...\n", what.c_str());
}
