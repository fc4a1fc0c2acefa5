"""One working folder for every tab: each tab's saves kept whatever the others store,
and seen by the others at once; and nothing lost when a tab is closed: the browser asks
first while the map is unsaved, the unsaved map is in AUTOSAVE.MAP, and the page says so
truthfully on the next start."""
import time

import page
import scripts

TILE, CELL = 9, (5, 6)


class Tabs(page.PageTest):
    def native(self, script, env=None):
        run = page.Native(script, env=env)
        self.addCleanup(run.close)
        self.assertIsNotNone(run.file("end.raw"), run.err)
        return run

    def paint(self, tile=TILE, cell=CELL):
        self.page.click(6 + 16 * tile + 8, 342 + 8)
        self.page.click(16 * cell[0] + 8, 16 * cell[1] + 8)

    def save_as(self, name):
        self.page.click(300, 345)
        time.sleep(0.5)
        self.page.type(name)
        self.page.keys((page.ENTER,))
        self.page.wait_for_file(name, 20)

    def start_in_new_tab(self, query=""):
        handle = self.page.new_tab()
        self.page.load(query)
        self.page.type("sample.til")
        self.page.keys((page.ENTER,))
        time.sleep(1)
        return handle

    def close_tab(self, back_to):
        self.page.close_tab()
        self.page.switch_to(back_to)

    def test_two_tabs_saving_in_turn_keep_every_file(self):
        self.page.start_by_typing()
        first = self.page.tab()
        second = self.start_in_new_tab()
        saved = []
        for i, (tab, name) in enumerate([(first, "ONE.MAP"), (second, "TWO.MAP"),
                                         (first, "THREE.MAP"), (second, "FOUR.MAP")]):
            self.page.switch_to(tab)
            self.paint(tile=i + 1)
            self.save_as(name)
            saved.append(name)
            other = second if tab == first else first
            self.page.switch_to(other)
            self.page.wait_until(lambda: set(saved) <= set(self.page.list()),
                                 "the other tab sees " + ", ".join(saved), 5)
        maps = {name: self.page.read(name) for name in saved}
        self.page.switch_to(second)
        self.close_tab(first)
        self.page.load("")
        self.assertEqual(self.page.list(), sorted(page.DEFAULTS + saved))
        self.assertEqual({name: self.page.read(name) for name in saved}, maps)

    def test_a_change_is_kept_when_its_tab_is_closed_two_seconds_later(self):
        painted = self.native(scripts.Script().start_with().pick("left", TILE).cell("left", *CELL)
                              .save_as("P.MAP").end())
        self.page.load("?fresh=1")
        first = self.page.tab()
        self.start_in_new_tab()
        self.paint()
        self.page.wait_until(lambda: self.page.title.startswith("*"), "the map changed")
        time.sleep(2)
        self.close_tab(first)
        self.page.wait_until(lambda: "AUTOSAVE.MAP" in self.page.list(), "AUTOSAVE.MAP in the other tab", 10)
        self.page.load("")
        self.assertEqual(self.page.read("AUTOSAVE.MAP"), painted.file("P.MAP"))
        self.page.type("sample.til")
        self.page.keys((page.ENTER,))
        self.page.wait_until(lambda: "AUTOSAVE.MAP holds changes" in self.page.console(), "the message")
        self.assertNotIn("/work", self.page.console(), "no path of the runtime's")

    def hide(self):
        """What the page sees when its tab is hidden (the window minimised, another tab
        shown): the test's browser shows every tab it drives."""
        self.page.call("Object.defineProperty(document, 'visibilityState', "
                       "{value: 'hidden', configurable: true});"
                       "document.dispatchEvent(new Event('visibilitychange'));")

    def test_two_live_tabs_with_unsaved_work_autosave_to_two_files(self):
        painted = [self.native(scripts.Script().start_with().pick("left", tile)
                               .cell("left", *CELL).save_as("P.MAP").end()).file("P.MAP")
                   for tile in (1, 2)]
        self.page.load("?fresh=1")
        home = self.page.tab()
        first = self.start_in_new_tab()
        second = self.start_in_new_tab()
        for tab, tile in ((first, 1), (second, 2)):
            self.page.switch_to(tab)
            self.paint(tile=tile)
            self.page.wait_until(lambda: self.page.title.startswith("*"), "the map changed")
        self.page.switch_to(first)
        self.hide()
        self.page.wait_for_file("AUTOSAVE.MAP", 10)
        self.page.switch_to(second)
        self.page.wait_until(lambda: "AUTOSAVE.MAP" in self.page.list(), "the first tab's file", 10)
        time.sleep(0.5)
        self.hide()
        self.page.wait_for_file("AUTOSAV1.MAP", 10)
        self.assertIn("this one autosaves to AUTOSAV1.MAP", self.page.console())
        self.page.close_tab()
        self.page.switch_to(first)
        self.close_tab(home)
        self.page.load("")
        self.assertEqual([self.page.read("AUTOSAVE.MAP"), self.page.read("AUTOSAV1.MAP")], painted)

    def slow_lock_manager(self, ms):
        """Every answer of the browser's lock manager in this tab comes ms late, as on a
        busy machine: what one tab holds reaches the others' lists of held names late."""
        self.page.call("""
            const locks = navigator.locks, request = locks.request.bind(locks), query = locks.query.bind(locks);
            const later = (f) => new Promise((r) => setTimeout(r, args[0])).then(f);
            locks.request = (...a) => later(() => request(...a));
            locks.query = () => later(query);""", ms)

    def test_two_tabs_autosaving_at_once_write_two_files(self):
        """Two tabs autosave within a moment of each other, before either has heard what
        the other holds: each still writes a file of its own."""
        painted = [self.native(scripts.Script().start_with().pick("left", tile)
                               .cell("left", *CELL).save_as("P.MAP").end()).file("P.MAP")
                   for tile in (1, 2)]
        self.page.load("?fresh=1")
        home = self.page.tab()
        tabs = []
        for _ in range(2):
            tabs.append(self.page.new_tab())
            self.page.load("?autosave=1")
            self.slow_lock_manager(2000)
        for tab in tabs:
            self.page.switch_to(tab)
            self.page.type("sample.til")
            self.page.keys((page.ENTER,))
        for tab in tabs:
            self.page.switch_to(tab)
            self.page.wait_until(lambda: self.page.title.endswith("new map - TARNEK10"), "the editor")
        for tab, tile in zip(tabs, (1, 2)):   # each autosaves a second after its change
            self.page.switch_to(tab)
            self.paint(tile=tile)
        self.page.wait_for_file("AUTOSAV1.MAP", 20)
        self.page.switch_to(tabs[0])
        self.page.wait_for_file("AUTOSAVE.MAP", 20)
        self.page.wait_until(lambda: "AUTOSAV1.MAP" in self.page.list(), "the other tab's file", 10)
        def autosaved():
            return sorted(self.page.read(name) or b"" for name in ("AUTOSAVE.MAP", "AUTOSAV1.MAP"))

        self.assertEqual(autosaved(), sorted(painted), "each tab's work in a file of its own")
        for tab in tabs:
            self.page.switch_to(tab)
            self.page.close_tab()
        self.page.switch_to(home)
        self.page.load("")
        self.assertEqual(autosaved(), sorted(painted))

    def leave_prompt(self):
        """Whether the page asks the browser to ask before leaving it."""
        return not self.page.call(
            "return window.dispatchEvent(new Event('beforeunload', {cancelable: true}))")

    def test_saved_work_is_not_reported_as_an_earlier_sessions(self):
        self.page.start_by_typing("&autosave=1")
        self.assertFalse(self.leave_prompt(), "nothing to lose yet")
        self.paint()
        self.page.wait_until(lambda: self.page.title.startswith("*"), "the map changed")
        self.assertTrue(self.leave_prompt(), "the map has unsaved changes")
        self.page.wait_for_file("AUTOSAVE.MAP", 20)
        self.save_as("M.MAP")
        self.page.wait_until(lambda: not self.page.title.startswith("*"), "the map saved")
        self.assertFalse(self.leave_prompt(), "the map saved")
        self.page.load("")
        self.page.type("sample.til")
        self.page.keys((page.ENTER,))
        time.sleep(2)
        self.assertNotIn("AUTOSAVE.MAP", self.page.list())
        self.assertNotIn("earlier session", self.page.console())


if __name__ == "__main__":
    page.main()
