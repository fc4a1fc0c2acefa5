// What every fuzz target shares: a private folder for the files it hands to the code
// under test, and the check that turns a broken invariant into a crash the fuzzer keeps.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The folder of this process, made on first use and removed when the process ends.
const std::string& FuzzFolder();
// Writes the bytes into FuzzFolder()/name (replacing it) and returns the full path.
std::string FuzzWrite(const char* name, const uint8_t* data, size_t size);
void FuzzRemove(const char* name);
// Makes FuzzFolder() the working folder (for names typed at a prompt, which are short and
// relative), and goes back to the folder the process started in.
void FuzzEnterFolder();
void FuzzLeaveFolder();

// Prints what went wrong and aborts, so the fuzzer records the input as a crash.
void FuzzFail(const char* what);
inline void FuzzCheck(bool ok, const char* what) {
  if (!ok) FuzzFail(what);
}
