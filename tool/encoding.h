// Text and compressed forms of bytes in TMX files: base64, and zlib or gzip streams.
#pragma once
#include <string>

#include "tool/hostfiles.h"

std::string Base64(const uint8_t* data, size_t size);
inline std::string Base64(const Bytes& bytes) { return Base64(bytes.data(), bytes.size()); }
// Decodes base64 text, ignoring white space; refuses anything else, naming file and what.
Bytes FromBase64(const std::string& file, const std::string& what, const std::string& text);

Bytes ZlibCompress(const Bytes& bytes);
// Inflates a zlib or gzip stream that must give exactly `size` bytes.
Bytes Inflate(const std::string& file, const std::string& what, const Bytes& bytes, size_t size);
