"""Same program, same pixels: each script replayed on the page ends on the screen the
native headless run ends on (indices and DAC), and the files it saved are the native
run's, byte for byte."""
import page
import scripts


class SamePixels(page.PageTest):
    @staticmethod
    def split(raw):
        return raw[:page.SCREEN_BYTES], raw[page.SCREEN_BYTES:]

    def test_scripts(self):
        for name, (make, saved, cursor) in scripts.SAME_PIXELS.items():
            with self.subTest(name):
                script = make()
                native = page.Native(script)
                try:
                    want = native.file("end.raw")
                    self.assertIsNotNone(want, native.err)
                    got = self.page.run_script(script)
                    self.assertSameScreen(got, want, name, cursor)
                    # The page replays on the headless backend's timeline: its own shot is
                    # exact, a blinking cursor included.
                    self.assertSameScreen(self.split(self.page.read("end.raw")), want,
                                          name + ": the script's own shot")
                    for file in saved:
                        self.assertIsNotNone(native.file(file), file)
                        self.assertEqual(self.page.read(file), native.file(file), name + ": " + file)
                    self.assertEqual(self.page.list(), native.names(), name + ": the folder")
                    if not cursor:   # a still screen: the canvas shows it through the DAC
                        self.assertTrue(self.page.canvas() == page.rgb(*got), name + ": the canvas")
                finally:
                    native.close()


if __name__ == "__main__":
    page.main()
