// How tarnek-tool turns input it cannot take into exit status 1: the procedure that
// finds the fault throws a Refused naming the file and the reason, main prints it as one
// line and writes nothing.
#pragma once
#include <string>

struct Refused {
  std::string file, reason;
};

[[noreturn]] inline void Refuse(const std::string& file, const std::string& reason) {
  throw Refused{file, reason};
}

// A line on stderr that does not stop the work ("FILE: warning: ...").
void Warn(const std::string& file, const std::string& what);
// Progress for work that takes a while, on stderr and only when stderr is a terminal.
void Progress(const std::string& what);
