// Read before every source of the page's build. Its C library's <limits.h> defines
// PAGE_SIZE (the size of a memory page), the name the library gives the size of a Page:
// the macro is taken out once, and the header's guard keeps it out.
#pragma once
#include <limits.h>
#undef PAGE_SIZE
