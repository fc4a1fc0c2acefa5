// The page's own memcmp and snprintf against the runtime's answers, in the browser (the
// page tests run it): equal and unequal blocks of every length up to a few SIMD steps with
// the difference at every place, and formats written here or passed on to vsnprintf, cut
// short at every size. Prints "libc check: ok", or the cases that differ (the first 20)
// and "libc check: N failures".
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

int g_failures = 0;

void Fail(const char* what) {
  if (++g_failures <= 20) std::printf("libc check: %s\n", what);
}

constexpr int kDeltas[] = {1, 200};  // a byte a little larger, and one that wraps past 255

int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// The answer byte by byte, through volatile reads so the compiler cannot call memcmp here.
int ByteCompare(const unsigned char* l, const unsigned char* r, size_t n) {
  const volatile unsigned char* a = l;
  const volatile unsigned char* b = r;
  for (size_t i = 0; i < n; i++)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

void CheckMemcmp() {
  static unsigned char left[600], right[600];
  for (size_t i = 0; i < sizeof left; i++) left[i] = right[i] = (unsigned char)(i * 7 + 3);
  char what[96];
  for (size_t start = 0; start < 3; start++)
    for (size_t n = 0; n <= 300; n++) {
      if (Sign(std::memcmp(left + start, right + start, n)) != 0) {
        std::snprintf(what, sizeof what, "memcmp of equal blocks, %zu bytes at %zu", n, start);
        Fail(what);
      }
      for (size_t at = 0; at < n; at++)
        for (const int delta : kDeltas) {
          right[start + at] = (unsigned char)(left[start + at] + delta);
          const int got = Sign(std::memcmp(left + start, right + start, n));
          const int want = ByteCompare(left + start, right + start, n);
          right[start + at] = left[start + at];
          if (got != want) {
            std::snprintf(what, sizeof what,
                          "memcmp %zu bytes at %zu, byte %zu differs: %d, not %d", n, start, at,
                          got, want);
            Fail(what);
          }
        }
    }
}

// snprintf against vsnprintf (the runtime's) for one format, at every size up to the whole.
void CheckFormat(const char* format, ...) {
  char want[128], got[128], what[160];
  for (size_t size = 0; size <= 40; size++) {
    std::memset(want, 'x', sizeof want);
    std::memset(got, 'x', sizeof got);
    va_list args, again;
    va_start(args, format);
    va_copy(again, args);
    const int want_length = std::vsnprintf(want, size, format, args);
    va_end(args);
    // The same arguments through snprintf: up to four ints.
    const int a = va_arg(again, int), b = va_arg(again, int), c = va_arg(again, int),
              d = va_arg(again, int);
    va_end(again);
    const int got_length = std::snprintf(got, size, format, a, b, c, d);
    if (got_length != want_length || std::memcmp(got, want, sizeof got) != 0) {
      std::snprintf(what, sizeof what, "snprintf \"%s\" in %zu bytes", format, size);
      Fail(what);
    }
  }
}

void CheckSnprintf() {
  CheckFormat("%d", 0, 0, 0, 0);
  CheckFormat("%d", INT_MIN, 0, 0, 0);
  CheckFormat("%d", INT_MAX, 0, 0, 0);
  CheckFormat("%d/%d", -1, 10, 0, 0);
  CheckFormat("%u", UINT_MAX, 0, 0, 0);
  CheckFormat("(%d,%d)-(%d,%d)", 1, 20, 40, 150);
  CheckFormat("100%% of %u", 7, 0, 0, 0);
  CheckFormat("plain text", 0, 0, 0, 0);
  CheckFormat("", 0, 0, 0, 0);
  CheckFormat("%5d|%-3u|%x", 42, 7, 255, 0);  // passed on to vsnprintf
  CheckFormat("%02d:%c", 5, 'A', 0, 0);
  CheckFormat("ends in %", 0, 0, 0, 0);
}

}  // namespace

int main() {
  CheckMemcmp();
  CheckSnprintf();
  if (g_failures == 0) std::printf("libc check: ok\n");
  else std::printf("libc check: %d failures\n", g_failures);
  return g_failures ? 1 : 0;
}
