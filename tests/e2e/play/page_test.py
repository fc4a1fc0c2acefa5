"""The map walker in the page (?play=MAP): a scripted walk ends on the screen the native
headless tarnek-play ends on, index for index and DAC byte for byte, and Escape ends it
with exit status 0.

Also the editor's Play button (what F5 does in a window).

Command line: WEB_DIR TARNEK_PLAY DATA_DIR OUTPUT_DIR TARNEK (exit status 77, skipped,
without a page build)."""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web"))
import page  # noqa: E402
import scripts  # noqa: E402

EDITOR = (sys.argv[5:6] + [""])[0]

# Taps, a hold, night: what a person does first. The shot comes once the walker stands.
WALK = ("wait 250\n"
        "scan E0\nscan 4D\nwait 1\nscan E0\nscan CD\nwait 30\n"
        "scan 50\nwait 1\nscan D0\nwait 30\n"
        "scan 4D\nwait 60\nscan CD\nwait 30\n"
        "scan 31\nscan B1\nwait 10\n"
        "shot end.raw\n"
        "scan 01\nwait 1\nscan 81\nwait 200\n")


def native_run(program, args, script):
    folder = tempfile.mkdtemp(prefix="tarnek-play-web-native-")
    try:
        for name in page.DEFAULTS:
            shutil.copy(os.path.join(page.DATA_DIR, name), folder)
        with open(os.path.join(folder, "script.txt"), "w") as f:
            f.write(script)
        env = dict(os.environ, TARNEK_VIDEO="headless", TARNEK_SCRIPT="script.txt")
        run = subprocess.run([program] + args, cwd=folder, env=env, capture_output=True,
                             timeout=300)
        shots = {}
        for name in os.listdir(folder):
            if name.endswith(".raw"):
                shots[name] = page.read_bytes(os.path.join(folder, name))
        return run.returncode, run.stderr.decode(errors="replace"), shots
    finally:
        shutil.rmtree(folder, ignore_errors=True)


class PagePlay(page.PageTest):
    def test_walk_matches_the_native_player(self):
        status, err, shots = native_run(page.TARNEK, ["SAMPLE.MAP"], WALK)
        self.assertEqual(status, 0, err)
        want = shots.get("end.raw")
        self.assertIsNotNone(want, err)
        self.page.run_script(WALK, "&play=SAMPLE.MAP")
        # The script's own shot: the page's screen has moved on to the fade-out since.
        self.assertEqual(self.page.read("end.raw"), want, "the walk")
        self.page.wait_until(lambda: self.page.exit_status() is not None, "the end", 60)
        self.assertEqual(self.page.exit_status(), 0, self.page.console())

    def test_play_button_in_the_editor(self):
        """The Play button does what `host play` does natively: the walk from the middle
        of the view, and after Escape the editor's screen and palette as they were."""
        def script(play):
            s = scripts.Script().start_with().load("SAMPLE.MAP").line("wait 5")
            s.line("shot before.raw")
            if play:
                s.line("host play")
            s.line("wait 600").line("shot play.raw")
            s.line("scan 01").line("wait 1").line("scan 81").line("wait 300")
            return s.line("shot end.raw").line("wait 5000")
        status, err, want = native_run(EDITOR, [], "\n".join(script(True).lines) + "\n")
        self.assertIn("play.raw", want, err)
        self.page.load("?fresh=1")
        self.page.write("script.txt", ("\n".join(script(False).lines) + "\n").encode())
        self.page.load("?script=script.txt")
        self.page.wait_for_file("before.raw")
        self.page.call("document.getElementById('play').click()")
        for name in ("play.raw", "end.raw"):
            got = self.page.wait_for_file(name)
            self.assertEqual(got, want[name], name)
        self.assertEqual(want["end.raw"], want["before.raw"], "the editor as it was")


if __name__ == "__main__":
    page.skip_without_page()
    if not os.path.isfile(os.path.join(page.WEB_DIR, "tarnek-play.wasm")):
        print("no tarnek-play in the page build %s: skipped" % page.WEB_DIR)
        sys.exit(77)
    page.unittest.main(argv=[sys.argv[0]], verbosity=2)
