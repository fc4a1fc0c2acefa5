// memcmp for the page's build. The runtime's own compares a word at a time; the screen
// copy compares the whole back page with video memory on every pass, so here 64 bytes
// are compared at a time with SIMD, and the bytes of the block that differs one by one.
#include <wasm_simd128.h>

#include <cstddef>

extern "C" int memcmp(const void* left, const void* right, size_t n) {
  const unsigned char* l = static_cast<const unsigned char*>(left);
  const unsigned char* r = static_cast<const unsigned char*>(right);
  for (; n >= 64; n -= 64, l += 64, r += 64) {
    const v128_t a = wasm_v128_xor(wasm_v128_load(l), wasm_v128_load(r));
    const v128_t b = wasm_v128_xor(wasm_v128_load(l + 16), wasm_v128_load(r + 16));
    const v128_t c = wasm_v128_xor(wasm_v128_load(l + 32), wasm_v128_load(r + 32));
    const v128_t d = wasm_v128_xor(wasm_v128_load(l + 48), wasm_v128_load(r + 48));
    if (wasm_v128_any_true(wasm_v128_or(wasm_v128_or(a, b), wasm_v128_or(c, d)))) break;
  }
  for (; n >= 16; n -= 16, l += 16, r += 16)
    if (wasm_v128_any_true(wasm_v128_xor(wasm_v128_load(l), wasm_v128_load(r)))) break;
  for (; n && *l == *r; n--, l++, r++) {
  }
  return n ? *l - *r : 0;
}
