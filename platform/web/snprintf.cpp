// snprintf for the page's build. The editor formats a few numbers on every pass (the view's
// corners, the map's size); the runtime's formatted output goes through its stream
// machinery for each of them. Formats of plain text, %d, %u and %% are written here
// directly; any other format goes to vsnprintf, so the result is the same either way.
#include <cstdarg>
#include <cstddef>
#include <cstdio>

namespace {

// Appends to out (size bytes, one kept for the terminator); `length` counts every byte,
// also those that do not fit.
struct Output {
  char* out;
  size_t size;
  size_t length;
};

void Put(Output* o, char c) {
  if (o->length + 1 < o->size) o->out[o->length] = c;
  ++o->length;
}

void PutNumber(Output* o, unsigned long long value, bool negative) {
  char digits[24];
  int n = 0;
  do {
    digits[n++] = char('0' + value % 10);
    value /= 10;
  } while (value);
  if (negative) Put(o, '-');
  while (n) Put(o, digits[--n]);
}

// False for a format with anything else than text, %d, %u and %% (nothing written then).
bool Simple(const char* format) {
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p != 'd' && *p != 'u' && *p != '%') return false;
  }
  return true;
}

}  // namespace

extern "C" int snprintf(char* out, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  if (!Simple(format)) {
    const int length = std::vsnprintf(out, size, format, args);
    va_end(args);
    return length;
  }
  Output o{out, size, 0};
  for (const char* p = format; *p; ++p) {
    if (*p != '%') {
      Put(&o, *p);
      continue;
    }
    ++p;
    if (*p == 'd') {
      const int value = va_arg(args, int);
      const bool negative = value < 0;
      PutNumber(&o, negative ? 0ull - static_cast<long long>(value) : value, negative);
    } else if (*p == 'u') {
      PutNumber(&o, va_arg(args, unsigned), false);
    } else {
      Put(&o, '%');
    }
  }
  va_end(args);
  if (size) out[o.length < size ? o.length : size - 1] = '\0';
  return static_cast<int>(o.length);
}
