"""The editor's page in headless Chromium or Firefox ESR, and the same editor run natively
(headless backend) for comparison. Used by the browser tests of this folder.

Command line of every test here: WEB_DIR TARNEK_BINARY DATA_DIR OUTPUT_DIR [BROWSER]
(chromium, the default, through selenium and chromedriver; firefox through our own
Marionette client). A test exits with 77 (skipped) when WEB_DIR holds no page build or
the browser is not installed.
"""
import functools
import http.server
import os
import shutil
import socketserver
import subprocess
import sys
import tempfile
import threading
import time
import unittest

DEFAULTS = ["EFONT.FNT", "HFONT.FNT", "SAMPLE.MAP", "SAMPLE.TIL", "STAND.PAL"]
SCREEN_BYTES = 640 * 480

WEB_DIR, TARNEK, DATA_DIR, OUTPUT_DIR, BROWSER = (sys.argv[1:6] + [""] * 5)[:5]
BROWSER = BROWSER or "chromium"

# WebDriver's characters for keys that type nothing.
ENTER, SHIFT, CONTROL, ALT = "\ue007", "\ue008", "\ue009", "\ue00a"
F5, F11, F12 = "\ue035", "\ue03b", "\ue03c"


def skip_without_page():
    if not os.path.isfile(os.path.join(WEB_DIR, "tarnek.wasm")):
        print("no page build in %s (scripts/build web): skipped" % WEB_DIR)
        sys.exit(77)
    if BROWSER == "firefox" and not (os.environ.get("TARNEK_FIREFOX") or shutil.which("firefox-esr")):
        print("no firefox-esr: skipped")
        sys.exit(77)


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def data_file(name):
    return read_bytes(os.path.join(DATA_DIR, name))


class Native:
    """One headless run of the native editor in a folder of its own."""

    def __init__(self, script, files=None, env=None):
        self.dir = tempfile.mkdtemp(prefix="tarnek-web-native-")
        for name in DEFAULTS:
            shutil.copy(os.path.join(DATA_DIR, name), self.dir)
        for name, data in (files or {}).items():
            with open(os.path.join(self.dir, name), "wb") as f:
                f.write(data)
        with open(os.path.join(self.dir, "script.txt"), "w") as f:
            f.write(script)
        env = dict(os.environ, TARNEK_VIDEO="headless", TARNEK_SCRIPT="script.txt", **(env or {}))
        run = subprocess.run([TARNEK], cwd=self.dir, env=env, capture_output=True, timeout=300)
        self.status = run.returncode
        self.err = run.stderr.decode(errors="replace")

    def file(self, name):
        path = os.path.join(self.dir, name)
        return read_bytes(path) if os.path.exists(path) else None

    def names(self):
        return sorted(os.listdir(self.dir))

    def close(self):
        shutil.rmtree(self.dir, ignore_errors=True)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Page:
    """A static server on a free port of 127.0.0.1 and a headless browser on it."""

    def __init__(self, browser=None, port=0, screen=None):
        self.browser = browser or BROWSER
        self.screen = screen   # (width, height) of the display, for full screen
        self.serve(port)
        self.profile = tempfile.mkdtemp(prefix="tarnek-web-profile-")
        self.downloads = os.path.join(self.profile, "downloads")
        os.mkdir(self.downloads)
        if self.browser == "firefox":
            import marionette
            self.driver = marionette.Firefox(self.downloads, *(screen or (1400, 1000)))
        else:
            self.start_chromium()
        self.driver.set_script_timeout(60)

    def serve(self, port=0):
        handler = functools.partial(QuietHandler, directory=WEB_DIR)
        socketserver.ThreadingTCPServer.allow_reuse_address = True
        self.server = socketserver.ThreadingTCPServer(("127.0.0.1", port), handler)
        self.server.daemon_threads = True
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.base = "http://127.0.0.1:%d/" % self.server.server_address[1]

    def stop_serving(self):
        self.server.shutdown()
        self.server.server_close()

    def start_chromium(self):
        from selenium import webdriver
        from selenium.webdriver.chrome.options import Options
        from selenium.webdriver.chrome.service import Service

        options = Options()
        for flag in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--window-size=1400,1000",
                     "--user-data-dir=" + os.path.join(self.profile, "user")] + (
                         ["--screen-info={%dx%d}" % self.screen] if self.screen else []):
            options.add_argument(flag)
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            options.add_argument("--no-sandbox")   # Chromium refuses to start as root without it
        options.binary_location = os.environ.get("TARNEK_CHROMIUM") or shutil.which("chromium") or "chromium"
        driver = os.environ.get("TARNEK_CHROMEDRIVER") or shutil.which("chromedriver") or "chromedriver"
        self.driver = webdriver.Chrome(service=Service(driver), options=options)
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                    {"behavior": "allow", "downloadPath": self.downloads})

    def close(self):
        self.driver.quit()
        self.stop_serving()
        shutil.rmtree(self.profile, ignore_errors=True)

    # ---- input as the browser's own events (WebDriver actions) ----

    def actions(self, *sources):
        if self.browser == "firefox":
            self.driver.command("WebDriver:PerformActions", {"actions": list(sources)})
        else:
            self.driver.execute("actions", {"actions": list(sources)})

    def keys(self, *steps):
        """Keys pressed and released in turn; a tuple of keys is a chord (the first ones
        held while the last is pressed)."""
        actions = []
        for step in steps:
            chord = step if isinstance(step, tuple) else tuple(step)
            for key in chord:
                actions.append({"type": "keyDown", "value": key})
            for key in reversed(chord):
                actions.append({"type": "keyUp", "value": key})
        self.actions({"type": "key", "id": "keyboard", "actions": actions})

    def type(self, text):
        self.keys(*[(c,) for c in text])

    def set_viewport(self, width, height):
        """Resizes the window until the page's viewport is width x height CSS pixels."""
        self.driver.set_window_size(width, height)
        for _ in range(3):
            inner = self.call("return [innerWidth, innerHeight, outerWidth, outerHeight]")
            if inner[:2] == [width, height]:
                return
            self.driver.set_window_size(width + inner[2] - inner[0], height + inner[3] - inner[1])
            time.sleep(0.2)
        raise AssertionError("no viewport of %dx%d: %s" % (width, height, inner))

    def rect(self, ident):
        return self.call("return document.getElementById(args[0]).getBoundingClientRect().toJSON()", ident)

    @property
    def title(self):
        return self.driver.title

    @property
    def url(self):
        return self.driver.current_url

    def element(self, ident):
        return self.driver.find_element("id", ident)

    def new_tab(self):
        """Opens a tab and makes it the current one; returns its handle."""
        if self.browser == "firefox":
            handle = self.driver.new_tab()
            self.driver.switch_to_window(handle)
            return handle
        self.driver.switch_to.new_window("tab")
        return self.driver.current_window_handle

    def switch_to(self, handle):
        if self.browser == "firefox":
            self.driver.switch_to_window(handle)
        else:
            self.driver.switch_to.window(handle)

    def tab(self):
        return self.driver.current_window_handle

    def close_tab(self):
        if self.browser == "firefox":
            self.driver.close_window()
        else:
            self.driver.close()

    # ---- the page ----

    def load(self, query=""):
        """Loads the page (once the page before has stored its folder) and waits for its
        first frame."""
        if self.driver.current_url.startswith(self.base):
            self.call("if (window.tarnek) await window.tarnek.settled();")
        self.driver.get(self.base + query)
        self.call("return window.tarnek.ready")

    def call(self, body, *args):
        """Runs body as an async function with args; returns what it returns."""
        script = ("const done = arguments[arguments.length - 1];"
                  "(async (...args) => { %s })(...Array.from(arguments).slice(0, -1))"
                  ".then(done, (e) => done({error: String(e)}));" % body)
        result = self.driver.execute_async_script(script, *args)
        if isinstance(result, dict) and "error" in result:
            raise AssertionError("page: " + result["error"])
        return result

    def list(self):
        return self.call("return window.tarnek.list()")

    def read(self, name):
        data = self.call("const b = window.tarnek.read(args[0]); return b && Array.from(b);", name)
        return None if data is None else bytes(data)

    def write(self, name, data):
        self.call("await window.tarnek.write(args[0], new Uint8Array(args[1]));", name, list(data))

    def shot(self):
        s = self.call("const s = window.tarnek.shot(); return [Array.from(s.indices), Array.from(s.dac)];")
        return bytes(s[0]), bytes(s[1])

    def canvas(self):
        """The canvas's pixels as RGB bytes, once the next animation frames have passed."""
        rgba = self.call("""
            for (let i = 0; i < 3; i++) await new Promise((r) => requestAnimationFrame(r));
            const c = document.getElementById('screen');
            return Array.from(c.getContext('2d').getImageData(0, 0, 640, 480).data);""")
        return bytes(v for i, v in enumerate(rgba) if i % 4 != 3)

    def exit_status(self):
        return self.call("return window.tarnek.exitStatus")

    def wait_for_file(self, name, seconds=60):
        end = time.time() + seconds
        while time.time() < end:
            data = self.read(name)
            if data is not None:
                return data
            status = self.exit_status()
            if status is not None:
                raise AssertionError("the program ended with %s before writing %s: %s"
                                     % (status, name, self.console()))
            time.sleep(0.2)
        raise AssertionError("no %s after %d s: %s" % (name, seconds, self.console()))

    def console(self):
        return self.call("return document.getElementById('console').textContent")

    def run_script(self, script, query=""):
        """Replays script (ending in 'shot end.raw') on a fresh folder; returns the page's
        shot() once the script's own shot is written."""
        self.load("?fresh=1")
        self.write("script.txt", script.encode())
        self.load("?script=script.txt" + query)
        self.wait_for_file("end.raw")
        return self.shot()

    def wait_for_screen(self, raw, seconds=30):
        """Waits until the page's screen is the raw shot; returns the last shot()."""
        end = time.time() + seconds
        while True:
            got = self.shot()
            if got == (raw[:SCREEN_BYTES], raw[SCREEN_BYTES:]) or time.time() > end:
                return got
            time.sleep(0.1)

    def upload(self, folder, names):
        """Files chosen through the page's file input."""
        paths = "\n".join(os.path.join(folder, n) for n in names)
        self.driver.find_element("css selector", "input[type=file]").send_keys(paths)
        self.wait_until(lambda: all(n in self.list() for n in names), "uploaded " + ", ".join(names))

    def drop(self, name, data):
        """A file dropped on the page."""
        self.call("""
            const transfer = new DataTransfer();
            transfer.items.add(new File([new Uint8Array(args[1])], args[0]));
            document.body.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true}));""",
                  name, list(data))
        self.wait_until(lambda: name in self.list(), "dropped " + name)

    def download(self, name):
        """Clicks the download link of a file's row; returns the bytes saved."""
        link = self.driver.find_element("css selector", 'a[download="%s"]' % name)
        link.click()
        path = os.path.join(self.downloads, name)
        self.wait_until(lambda: os.path.exists(path) and os.path.getsize(path) > 0 and not any(
            f.endswith((".crdownload", ".part")) for f in os.listdir(self.downloads)),
            "downloaded " + name)
        return read_bytes(path)

    def wait_until(self, condition, what, seconds=30):
        end = time.time() + seconds
        while not condition():
            if time.time() > end:
                raise AssertionError("timed out waiting: " + what)
            time.sleep(0.1)

    def screen_point(self, x, y):
        """Viewport coordinates (whole CSS pixels, as WebDriver's actions take them) of
        the middle of screen pixel (x, y)."""
        return self.call("""
            const r = document.getElementById('screen').getBoundingClientRect();
            return [Math.floor(r.left + (args[0] + 0.5) * r.width / 640),
                    Math.floor(r.top + (args[1] + 0.5) * r.height / 480)];""", x, y)

    def mouse(self, kind, x, y, button="left"):
        """A real input event of the browser at screen pixel (x, y): kind mouseMoved,
        mousePressed or mouseReleased."""
        px, py = self.screen_point(x, y)
        steps = [{"type": "pointerMove", "x": px, "y": py, "origin": "viewport", "duration": 0}]
        number = {"left": 0, "right": 2}[button]
        if kind == "mousePressed":
            steps.append({"type": "pointerDown", "button": number})
        elif kind == "mouseReleased":
            steps.append({"type": "pointerUp", "button": number})
        self.actions({"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                      "actions": steps})

    def click(self, x, y, button="left"):
        """Pointer moved to screen pixel (x, y), pressed and released, as a hand does."""
        self.mouse("mouseMoved", x, y, button)
        time.sleep(0.05)
        self.mouse("mousePressed", x, y, button)
        time.sleep(0.05)
        self.mouse("mouseReleased", x, y, button)
        time.sleep(0.1)

    def start_by_typing(self, query="", tile_group="sample.til"):
        """Loads the page and types the tile group's name at the first prompt."""
        self.load("?fresh=1" + query)
        self.type(tile_group)
        self.keys((ENTER,))


class PageTest(unittest.TestCase):
    """A browser for the whole class."""

    @classmethod
    def setUpClass(cls):
        cls.page = Page()

    def chromium_only(self, why):
        if self.page.browser != "chromium":
            self.skipTest(why)

    @classmethod
    def tearDownClass(cls):
        cls.page.close()

    def assertSameScreen(self, got, raw, what, cursor=None):
        """got (indices, DAC) is the native raw shot, index for index and DAC byte for byte.
        cursor: the (x, y) of a text entry's cursor cell (8x16), which blinks on as the
        program runs on after its script's shot: there either colour may show."""
        indices, dac = got
        self.assertEqual(len(raw), SCREEN_BYTES + 768, what)
        self.assertEqual(dac, raw[SCREEN_BYTES:], what + ": DAC")

        def in_cursor(i):
            return cursor and 0 <= i % 640 - cursor[0] < 8 and 0 <= i // 640 - cursor[1] < 16

        for i in range(SCREEN_BYTES):
            if indices[i] == raw[i] or (in_cursor(i) and {indices[i], raw[i]} <= {0, 255}):
                continue
            self.fail("%s: pixel (%d, %d) is %d in the page, %d natively"
                      % (what, i % 640, i // 640, indices[i], raw[i]))


def rgb(indices, dac):
    """The screen as the display shows it: 6-bit DAC value v as v * 255 / 63."""
    colours = [bytes(dac[3 * i + c] * 255 // 63 for c in range(3)) for i in range(256)]
    return b"".join(colours[i] for i in indices)


def main():
    skip_without_page()
    unittest.main(argv=[sys.argv[0]], verbosity=2)
