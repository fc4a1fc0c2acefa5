"""The page's build has its own memcmp and snprintf (quicker there than the runtime's):
their answers are the runtime's, checked in the browser by platform/web/libc_check.cpp,
which the page's build makes beside the page (build/wasm/platform)."""
import os
import shutil
import tempfile
import unittest

import page

BUILT = os.path.join(page.WEB_DIR, "..", "wasm", "platform")
NAMES = ("web_libc_check.js", "web_libc_check.wasm")


class Libc(page.PageTest):
    @classmethod
    def setUpClass(cls):
        if not all(os.path.isfile(os.path.join(BUILT, name)) for name in NAMES):
            raise unittest.SkipTest("no web_libc_check in " + BUILT)
        cls.site = tempfile.mkdtemp(prefix="tarnek-libc-")
        for name in NAMES:
            shutil.copy(os.path.join(BUILT, name), cls.site)
        with open(os.path.join(cls.site, "index.html"), "w") as f:
            f.write("""<!doctype html><script>
              window.lines = [];
              var Module = {print: (t) => window.lines.push(t), printErr: (t) => window.lines.push(t),
                            onExit: (status) => { window.status = status; }};
              </script><script src="web_libc_check.js"></script>""")
        cls.web_dir, page.WEB_DIR = page.WEB_DIR, cls.site
        super().setUpClass()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        page.WEB_DIR = cls.web_dir
        shutil.rmtree(cls.site, ignore_errors=True)

    def test_memcmp_and_snprintf_answer_as_the_runtimes(self):
        self.page.driver.get(self.page.base)
        self.page.wait_until(lambda: self.page.call(
            "return window.lines.some((l) => / (ok|\\d+ failures)$/.test(l))"),
            "the check's end", 60)
        self.assertEqual(self.page.call("return window.lines"), ["libc check: ok"])


if __name__ == "__main__":
    page.main()
