"""The page's own input: keys typed on the page reach the program's prompt through the
emulated keyboard, and quick clicks (pressed and released between two of the program's
polls) each count once, unless the short-click rule is turned off."""
import time

import page
import scripts

X_PLUS = (190, 440)   # the map width's "X++": one more column per click


class Input(page.PageTest):
    def native(self, script):
        run = page.Native(script)
        self.addCleanup(run.close)
        self.assertIsNotNone(run.file("end.raw"), run.err)
        return run.file("end.raw")

    def start_by_typing(self, query):
        """Loads the page and types the tile group's name on it, as a user would."""
        started = self.native(scripts.Script().start_with().end())
        self.page.start_by_typing(query)
        got = self.page.wait_for_screen(started)
        self.assertSameScreen(got, started, "the editor after typing its tile group")

    def quick_clicks(self, count):
        x, y = X_PLUS
        self.page.mouse("mouseMoved", x, y)
        for _ in range(count):
            self.page.mouse("mousePressed", x, y)
            self.page.mouse("mouseReleased", x, y)
            time.sleep(0.1)

    def test_quick_clicks_count_once_each(self):
        clicked = scripts.Script().start_with()
        for _ in range(10):
            clicked.click("left", *X_PLUS)
        want = self.native(clicked.end())
        self.start_by_typing("")
        self.quick_clicks(10)
        self.assertSameScreen(self.page.wait_for_screen(want, 5), want, "ten quick clicks")

    def clicks_in_one_task(self, count, settle=False):
        """Presses and releases dispatched together, so that the program cannot poll
        between them (real events may each wake it in time, and then none is lost). With
        `settle`, each click waits until the screen has changed (at most 3 s): a program
        slowed by a loaded machine takes each before the next comes."""
        px, py = self.page.screen_point(*X_PLUS)
        self.page.mouse("mouseMoved", *X_PLUS)
        for _ in range(count):
            before = self.page.shot() if settle else None
            self.page.call("""
                const canvas = document.getElementById('screen');
                for (const type of ['mousedown', 'mouseup'])
                  canvas.dispatchEvent(new MouseEvent(type, {bubbles: true, button: 0,
                    buttons: type == 'mousedown' ? 1 : 0, clientX: args[0], clientY: args[1]}));""",
                           px, py)
            time.sleep(0.1)
            end = time.time() + 3
            while settle and self.page.shot() == before and time.time() < end:
                time.sleep(0.05)

    def test_without_the_short_click_rule_quick_clicks_are_lost(self):
        clicked = scripts.Script().start_with()
        for _ in range(10):
            clicked.click("left", *X_PLUS)
        want = self.native(clicked.end())
        pointed = self.native(scripts.Script().start_with().line("move %d %d" % X_PLUS)
                              .line("wait 2").end())
        self.start_by_typing("&latch=0")
        self.clicks_in_one_task(10)
        time.sleep(0.5)
        self.assertSameScreen(self.page.shot(), pointed, "every click lost")
        # The same clicks with the rule: each counts.
        self.start_by_typing("")
        self.clicks_in_one_task(10, settle=True)
        self.assertSameScreen(self.page.wait_for_screen(want, 5), want, "ten clicks in one task each")


    def test_undo_and_redo_keys_go_to_the_host_and_the_title_follows(self):
        painted = scripts.Script().start_with().pick("left", 5).cell("left", 3, 3)
        want = {name: self.native(painted.line(command).line("wait 2").end() if command else painted.end())
                for name, command in [("painted", None), ("undone", "host undo")]}
        redone = self.native(scripts.Script().start_with().pick("left", 5).cell("left", 3, 3)
                             .line("host undo").line("wait 2").line("host redo").end())
        self.start_by_typing("")
        self.assertEqual(self.page.title, "new map - TARNEK10")
        self.page.click(6 + 16 * 5 + 8, 342 + 8)
        self.page.click(16 * 3 + 8, 16 * 3 + 8)
        self.assertSameScreen(self.page.wait_for_screen(want["painted"]), want["painted"], "painted")
        self.page.wait_until(lambda: self.page.title == "*new map - TARNEK10", "the title's *")
        self.page.keys((page.CONTROL, "z"))
        self.assertSameScreen(self.page.wait_for_screen(want["undone"]), want["undone"], "Ctrl+Z")
        self.page.keys((page.CONTROL, page.SHIFT, "z"))
        self.assertSameScreen(self.page.wait_for_screen(redone), redone, "Ctrl+Shift+Z")

    def test_the_browsers_keys_reach_it_and_the_program_takes_keys_only_on_the_canvas(self):
        prompt = self.native(scripts.Script().line("wait 3").end())
        self.page.load("?fresh=1")
        # After every handler of the page: whether it kept the key from the browser.
        self.page.call("""
            window.kept = [];
            window.addEventListener('keydown', (e) => window.kept.push([e.code, e.ctrlKey, e.defaultPrevented]));""")
        browser_keys = [(page.CONTROL, "r"), (page.CONTROL, "l"), (page.CONTROL, "="), (page.CONTROL, "-"),
                        (page.CONTROL, "0"), (page.F11,), (page.F12,), (page.F5,)]
        for key in browser_keys:
            self.page.keys(key)
        kept = self.page.call("return window.kept.filter((k) => !k[0].startsWith('Control'))")
        self.assertEqual(len(kept), len(browser_keys), kept)
        self.assertEqual([k for k in kept if k[2]], [], "keys the page kept from the browser")
        self.assertSameScreen(self.page.shot(), prompt, "the prompt took none of them", (244, 28))
        # Focus elsewhere on the page: the program takes nothing, the browser has the keys.
        self.page.call("document.getElementById('upload-button').focus(); window.kept = [];")
        self.page.type("sample.til")
        self.page.keys((page.ENTER,))
        time.sleep(1)
        self.assertSameScreen(self.page.shot(), prompt, "typed beside the canvas", (244, 28))
        self.assertEqual([k for k in self.page.call("return window.kept") if k[2]], [])
        # A click on the canvas gives it the keys again.
        self.page.click(600, 470)
        self.page.type("sample.til")
        self.page.keys((page.ENTER,))
        started = self.native(scripts.Script().start_with().line("move 600 470").end())
        self.assertSameScreen(self.page.wait_for_screen(started), started, "typed on the canvas")

    def test_the_canvas_is_drawn_only_when_the_screen_changed_and_once_a_frame_at_most(self):
        self.start_by_typing("")
        self.page.call("""
            window.draws = 0;
            const put = CanvasRenderingContext2D.prototype.putImageData;
            CanvasRenderingContext2D.prototype.putImageData = function () {
              window.draws++;
              return put.apply(this, arguments);
            };""")
        count = """
            const before = window.draws;
            let frames = 0, counting = true;
            (function frame() { if (counting) { frames++; requestAnimationFrame(frame); } })();
            await new Promise((r) => setTimeout(r, 1000));
            counting = false;
            return [window.draws - before, frames];"""
        draws, _ = self.page.call(count)
        self.assertEqual(draws, 0, "the editor idles: its screen does not change")
        moving = self.page.call("""
            const canvas = document.getElementById('screen');
            const r = canvas.getBoundingClientRect();
            let i = 0;
            const timer = setInterval(() => canvas.dispatchEvent(new MouseEvent('mousemove',
                {clientX: r.left + 100 + (i++ % 200), clientY: r.top + 100, bubbles: true})), 2);
            try { COUNT } finally { clearInterval(timer); }""".replace("COUNT", count))
        draws, frames = moving
        self.assertGreater(draws, 0, "the cursor moves")
        self.assertLessEqual(draws, frames, "at most one draw an animation frame")


if __name__ == "__main__":
    page.main()
