// Names and lines from outside (a command line, a file, a folder) as a message may show
// them, so that they cannot act on the terminal.
#pragma once
#include <cstddef>
#include <string>

// `text` with every byte outside printable ASCII (a control code, an escape sequence, a
// byte of another encoding) written as \xNN. Cut with "..." to fit `size` bytes; returns
// out.
const char* PrintableText(const char* text, char* out, size_t size);
// The same, whole.
std::string Printable(const std::string& text);
