"""The screen at the largest whole scale: in the window, with the working folder beside
or below it where it does not cost scale, and in full screen (Alt+Enter), centred on
black, with every click landing on the cell under the pointer."""
import page
import scripts

TILE, CELLS = 9, [(0, 0), (39, 0), (17, 13), (0, 20), (39, 20)]


class Screen(page.PageTest):
    def canvas_at(self, want, what):
        got = self.page.rect("screen")
        self.assertEqual([got["left"], got["top"], got["width"], got["height"]], list(want), what)

    def test_the_window_gives_the_largest_whole_scale_and_the_folder_goes_where_there_is_room(self):
        cases = [
            # viewport, the canvas's rectangle, the folder beside it
            ((1280, 1024), (0, 0, 1280, 960), False),
            ((1400, 800), (0, 0, 640, 480), True),
            ((1600, 1000), (0, 0, 1280, 960), True),
            ((1000, 500), (0, 0, 640, 480), True),
            ((900, 500), (0, 0, 640, 480), False),
        ]
        for viewport, want, beside in cases:
            with self.subTest(viewport):
                self.page.set_viewport(*viewport)
                self.page.load("")
                self.canvas_at(want, "the canvas")
                side = self.page.rect("side")
                if beside:
                    self.assertGreaterEqual(side["left"], want[2], "the folder beside")
                    self.assertLess(side["top"], want[3])
                else:
                    self.assertGreaterEqual(side["top"], want[3], "the folder below")

    def test_full_screen_keeps_a_whole_scale_centred_and_clicks_hit_their_cell(self):
        script = scripts.Script().start_with().pick("left", TILE)
        for cell in CELLS:
            script.cell("left", *cell)
        want = page.Native(script.end())
        self.addCleanup(want.close)
        want = want.file("end.raw")
        for screen, scale in [((1920, 1080), 2), ((1280, 1024), 2)]:
            with self.subTest(screen):
                p = self.full_screen(screen)
                try:
                    w, h = 640 * scale, 480 * scale
                    self.canvas_at_page(p, ((screen[0] - w) / 2, (screen[1] - h) / 2, w, h))
                    p.click(6 + 16 * TILE + 8, 342 + 8)
                    for i, j in CELLS:
                        p.click(16 * i + 8, 16 * j + 8)
                    self.assertSameScreen(p.wait_for_screen(want, 5), want, "painted in full screen")
                    p.keys((page.ALT, page.ENTER))
                    p.wait_until(lambda: p.call("return document.fullscreenElement === null"), "the window again")
                finally:
                    p.close()

    def full_screen(self, screen):
        """A browser on a display of that size, its page in full screen. Headless Chromium
        keeps a strip of its window from a full-screen page: its display is made that much
        taller, so that the page has the size asked for."""
        taller = 0
        for _ in range(2):
            p = page.Page(screen=(screen[0], screen[1] + taller))
            p.start_by_typing()
            p.keys((page.ALT, page.ENTER))
            p.wait_until(lambda: p.call("return document.fullscreenElement !== null"), "full screen")
            size = p.call("await new Promise((r) => setTimeout(r, 300)); return [innerWidth, innerHeight]")
            if size == list(screen):
                return p
            p.close()
            taller = screen[1] - size[1]
        self.fail("no full screen of %s: %s" % (screen, size))

    def canvas_at_page(self, p, want):
        got = p.rect("screen")
        self.assertEqual([got["left"], got["top"], got["width"], got["height"]], list(want), "centred")


if __name__ == "__main__":
    page.main()
