"""The working folder in the browser: defaults on a fresh start, kept over a reload,
uploads (button and drop) the program can use, downloads with the exact bytes, and bad
input refused the way the native program refuses it."""
import os
import tempfile
import time

import page
import scripts


class Files(page.PageTest):
    def native(self, script, files=None, env=None):
        run = page.Native(script, files, env)
        self.addCleanup(run.close)
        self.assertIsNotNone(run.file("end.raw"), run.err)
        return run

    def test_fresh_start_holds_the_defaults_and_a_reload_keeps_the_folder(self):
        self.page.load("?fresh=1")
        self.page.write("KEEP.MAP", b"kept\x00\xff")
        self.page.load("")
        self.assertEqual(self.page.list(), sorted(page.DEFAULTS + ["KEEP.MAP"]))
        self.assertEqual(self.page.read("KEEP.MAP"), b"kept\x00\xff")
        self.page.load("?fresh=1")
        self.assertEqual(self.page.list(), page.DEFAULTS)
        for name in page.DEFAULTS:
            self.assertEqual(self.page.read(name), page.data_file(name), name)
        self.assertIsNone(self.page.read("KEEP.MAP"))

    def test_uploaded_tile_groups_are_usable_at_the_prompt(self):
        # SAMPLE.TIL with its tiles in reverse order and another palette.
        group = bytearray(page.data_file("SAMPLE.TIL"))
        count = group[40] | group[41] << 8   # after the 40-byte signature
        tiles = [group[438 + 256 * t:438 + 256 * (t + 1)] for t in range(count)]
        group[438:438 + 256 * count] = b"".join(reversed(tiles))
        colours = [group[42 + 3 * c:45 + 3 * c] for c in range(132)]
        group[42:438] = b"".join(reversed(colours))
        folder = tempfile.mkdtemp(prefix="tarnek-web-upload-")
        with open(os.path.join(folder, "Mine.til"), "wb") as f:
            f.write(group)
        for how in ["button", "drop"]:
            with self.subTest(how):
                script = scripts.Script().start_with("MINE.TIL").pick("left", 3).cell("left", 2, 2)
                script = script.save_as("M.MAP").end()
                native = self.native(script, {"Mine.til": bytes(group)})
                self.assertIsNotNone(native.file("M.MAP"), "the native run used the group")
                self.page.load("?fresh=1")
                if how == "button":
                    self.page.upload(folder, ["Mine.til"])
                else:
                    self.page.drop("Mine.til", group)
                self.assertEqual(self.page.read("Mine.til"), bytes(group))
                self.page.write("script.txt", script.encode())
                self.page.load("?script=script.txt")
                self.page.wait_for_file("end.raw")
                self.assertSameScreen(self.page.shot(), native.file("end.raw"), how)
                self.assertEqual(self.page.read("M.MAP"), native.file("M.MAP"), how)

    def test_a_saved_map_downloads_with_its_bytes_and_survives_a_reload(self):
        script = scripts.Script().start_with().pick("left", 9).cell("left", 5, 6).cell("left", 7, 1)
        script = script.save_as("MINE.MAP").end()
        native = self.native(script)
        self.page.run_script(script)
        self.assertEqual(self.page.download("MINE.MAP"), native.file("MINE.MAP"))
        self.page.load("")
        self.assertEqual(self.page.read("MINE.MAP"), native.file("MINE.MAP"))

    def test_saving_over_an_existing_file_with_the_defaults_keeps_it_as_bak(self):
        # As a user saves: real clicks and keys, no script, so the page's own settings.
        # The name typed in lower case opens SAMPLE.MAP; its backup is SAMPLE.BAK.
        script = scripts.Script().start_with().pick("left", 9).cell("left", 5, 6)
        script = script.save_as("sample.map").end()
        native = self.native(script, env={"TARNEK_BACKUP": "1"})
        self.assertEqual(native.file("SAMPLE.BAK"), page.data_file("SAMPLE.MAP"))
        self.page.start_by_typing()
        time.sleep(1)
        self.page.click(6 + 16 * 9 + 8, 342 + 8)
        self.page.click(16 * 5 + 8, 16 * 6 + 8)
        self.page.click(300, 345)
        time.sleep(0.5)
        self.page.type("sample.map")
        self.page.keys((page.ENTER,))
        self.assertEqual(self.page.wait_for_file("SAMPLE.BAK", 20), page.data_file("SAMPLE.MAP"))
        self.page.wait_until(lambda: self.page.read("SAMPLE.MAP") == native.file("SAMPLE.MAP"),
                             "SAMPLE.MAP saved as natively")
        self.page.wait_until(lambda: not self.page.title.startswith("*"), "the title without *")
        self.page.load("")
        self.assertEqual(self.page.read("SAMPLE.BAK"), page.data_file("SAMPLE.MAP"), "kept over a reload")
        self.assertEqual(self.page.read("SAMPLE.MAP"), native.file("SAMPLE.MAP"), "kept over a reload")

    def row_button(self, name, action, answer):
        """Clicks a file row's button; the page's question gets `answer`. Found and clicked
        in one script, so a list redrawn by an earlier change cannot come between."""
        self.page.call(
            "window.confirm = () => args[0]; window.prompt = () => args[0];"
            "window.alert = () => {};"
            "const row = [...document.querySelectorAll('tr')]"
            "  .find((r) => r.cells[0] && r.cells[0].textContent === args[1]);"
            "if (!row) throw new Error('no row ' + args[1]);"
            "row.querySelector('button[data-action=\"' + args[2] + '\"]').click();",
            answer, name, action)

    def test_delete_and_rename_in_the_folder_survive_a_reload(self):
        self.page.load("?fresh=1")
        for name in ["GONE.MAP", "OLD.MAP", "KEPT.MAP"]:
            self.page.write(name, name.encode())
        self.row_button("GONE.MAP", "delete", False)   # the question answered no
        self.row_button("OLD.MAP", "rename", "A:B.MAP")  # a name the folder cannot keep
        self.row_button("OLD.MAP", "rename", "KEPT.MAP")  # a name taken
        self.assertEqual(self.page.list(), sorted(page.DEFAULTS + ["GONE.MAP", "KEPT.MAP", "OLD.MAP"]))
        self.row_button("GONE.MAP", "delete", True)
        self.row_button("OLD.MAP", "rename", "New.map")
        self.page.wait_until(lambda: "New.map" in self.page.list(), "the new name")
        self.page.load("")
        self.assertEqual(self.page.list(), sorted(page.DEFAULTS + ["KEPT.MAP", "New.map"]))
        self.assertEqual(self.page.read("New.map"), b"OLD.MAP")
        self.assertEqual(self.page.read("KEPT.MAP"), b"KEPT.MAP")

    def test_a_damaged_upload_is_refused_by_the_program_and_changes_nothing_else(self):
        cut = page.data_file("SAMPLE.TIL")[:1000]
        script = scripts.Script().line("type BAD.TIL\\r").line("wait 3").end()
        native = self.native(script, {"BAD.TIL": cut})
        self.page.load("?fresh=1")
        self.page.drop("BAD.TIL", cut)
        before = {name: self.page.read(name) for name in self.page.list()}
        self.page.write("script.txt", script.encode())
        self.page.load("?script=script.txt")
        self.page.wait_for_file("end.raw")
        self.assertEqual(self.page.read("end.raw"), native.file("end.raw"), "the script's own shot")
        self.assertSameScreen(self.page.shot(), native.file("end.raw"), "damaged tile group", (244, 28))
        after = {name: self.page.read(name) for name in self.page.list() if name not in ("script.txt", "end.raw")}
        self.assertEqual(after, before)

    def test_a_name_the_browser_cannot_keep_gets_the_save_dialogs_message(self):
        # Natively the same message comes for a name in a folder that does not exist.
        def saving(name):
            return scripts.Script().start_with().click("left", 300, 345).line("type %s\\r" % name).end()
        native = self.native(saving("Q\\\\B.MAP"))
        for name in ["A:B.MAP", "A?B.MAP", "A\\\\B.MAP"]:
            with self.subTest(name):
                self.page.run_script(saving(name))
                self.assertSameScreen(self.page.shot(), native.file("end.raw"), name)
                self.assertEqual(self.page.list(), sorted(page.DEFAULTS + ["end.raw", "script.txt"]))


if __name__ == "__main__":
    page.main()
