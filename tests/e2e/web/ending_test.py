"""The end of the program on the page: its exit status, as text and in window.tarnek,
for each way it ends (the settings come from the URL), and a button that starts it again
on the same folder."""
import page
import scripts


class Ending(page.PageTest):
    def ended(self, seconds=30):
        self.page.wait_until(lambda: self.page.exit_status() is not None, "the program's end", seconds)
        return self.page.exit_status()

    def test_each_way_of_ending_shows_its_status(self):
        exit_button = scripts.Script().start_with().click("left", 320, 330)
        cases = [
            # name, query, script or None, key typed on the page, status, console text
            ("exit button", "", exit_button, None, 0, None),
            ("no VBE", "&novesa=1", None, None, 255, None),
            ("mode refused", "&novesa=mode", None, None, 255, None),
            ("no mouse driver", "&nomouse=1", None, "x", 1, "Mouse Driver Not Found!"),
            ("bad script", "", "wait 1\nwiggle 3\n", None, 2, "script.txt:2: unknown command 'wiggle'"),
            ("bad bandwidth", "&bandwidth=fast", None, None, 2,
             "TARNEK_VIDEO_BANDWIDTH: 'fast' is not a number of bytes a second"),
        ]
        for name, query, script, key, status, text in cases:
            with self.subTest(name):
                self.page.load("?fresh=1")
                if script is not None:
                    self.page.write("script.txt", (script if isinstance(script, str) else
                                                   "\n".join(script.lines) + "\n").encode())
                    query += "&script=script.txt"
                self.page.load("?" + query.lstrip("&"))
                if key:
                    self.page.wait_until(lambda: text in self.page.console(), "the message")
                    self.page.type(key)
                self.assertEqual(self.ended(), status)
                shown = self.page.element("ended-text").text
                self.assertIn("exit status %d" % status, shown)
                if text:
                    self.assertIn(text, self.page.console())

    def test_starting_again_keeps_the_folder_and_the_settings(self):
        self.page.load("?fresh=1&nomouse=1")
        self.page.wait_until(lambda: "Mouse Driver Not Found!" in self.page.console(), "the message")
        self.page.type("x")
        self.assertEqual(self.ended(), 1)
        self.page.write("KEEP.MAP", b"\x01\x02")
        self.page.element("restart").click()
        self.page.wait_until(lambda: "fresh" not in self.page.url, "the new start")
        self.page.call("return window.tarnek.ready")
        self.assertIn("nomouse=1", self.page.url)
        self.assertIsNone(self.page.exit_status())
        self.assertEqual(self.page.read("KEEP.MAP"), b"\x01\x02")


if __name__ == "__main__":
    page.main()
