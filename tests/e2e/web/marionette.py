"""A small client of Firefox's remote protocol (Marionette), enough for the page's
tests: a headless Firefox ESR on a profile of its own, navigation, scripts, input
actions, elements, tabs and the window's size.

The protocol is JSON over TCP, each message prefixed by its length in bytes and a colon.
A command is [0, id, name, parameters]; its answer [1, id, error, result].
"""
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time

ELEMENT = "element-6066-11e4-a52e-4f735466cecf"   # the WebDriver key of an element reference

PREFS = {
    "marionette.port": 0,                        # any free port, written back to the profile
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.startup.page": 0,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.disabledForTesting": True,
    "browser.aboutwelcome.enabled": False,
    "network.connectivity-service.enabled": False,
    "network.captive-portal-service.enabled": False,
    "extensions.update.enabled": False,
    "browser.safebrowsing.update.enabled": False,
    "browser.download.folderList": 2,
    "browser.download.useDownloadDir": True,
    "browser.download.always_ask_before_handling_new_types": False,
    "browser.helperApps.neverAsk.saveToDisk": "application/octet-stream",
    "browser.download.panel.shown": True,
    "full-screen-api.warning.timeout": 0,
    "full-screen-api.transition-duration.enter": "0 0",
    "full-screen-api.transition-duration.leave": "0 0",
}


class Error(Exception):
    pass


class Element:
    def __init__(self, client, ref):
        self.client, self.ref = client, ref

    def send_keys(self, text):
        self.client.command("WebDriver:ElementSendKeys", {"id": self.ref, "text": text})

    def click(self):
        self.client.command("WebDriver:ElementClick", {"id": self.ref})

    @property
    def text(self):
        return self.client.command("WebDriver:GetElementText", {"id": self.ref})["value"]


class Firefox:
    """One headless Firefox; the methods answer as selenium's driver does."""

    def __init__(self, downloads, width=1400, height=1000):
        self.profile = tempfile.mkdtemp(prefix="tarnek-firefox-")
        prefs = dict(PREFS, **{"browser.download.dir": downloads})
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            for name, value in prefs.items():
                f.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
        binary = os.environ.get("TARNEK_FIREFOX") or shutil.which("firefox-esr") or "firefox-esr"
        env = dict(os.environ, MOZ_HEADLESS="1", MOZ_HEADLESS_WIDTH=str(width),
                   MOZ_HEADLESS_HEIGHT=str(height))
        self.process = subprocess.Popen(
            [binary, "--marionette", "--headless", "-no-remote", "-profile", self.profile],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.sock = None
        self.next_id = 0
        self.connect(self.port())
        self.command("WebDriver:NewSession", {"capabilities": {"alwaysMatch": {
            "acceptInsecureCerts": True, "unhandledPromptBehavior": "accept"}}})
        self.script_timeout = 60

    def port(self, seconds=60):
        """The port Firefox listens on, once it has written it into the profile."""
        end = time.time() + seconds
        active = os.path.join(self.profile, "MarionetteActivePort")
        while time.time() < end:
            if self.process.poll() is not None:
                raise Error("firefox ended at its start with %s" % self.process.returncode)
            if os.path.exists(active):
                with open(active) as f:
                    text = f.read().strip()
                if text.isdigit():
                    return int(text)
            time.sleep(0.1)
        raise Error("firefox wrote no Marionette port in %d s" % seconds)

    def connect(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=120)
        self.buffer = b""
        self.receive()   # the greeting: {"applicationType": "gecko", "marionetteProtocol": 3}

    def receive(self):
        while b":" not in self.buffer:
            self.fill()
        length, rest = self.buffer.split(b":", 1)
        size = int(length)
        self.buffer = rest
        while len(self.buffer) < size:
            self.fill()
        message, self.buffer = self.buffer[:size], self.buffer[size:]
        return json.loads(message)

    def fill(self):
        chunk = self.sock.recv(1 << 16)
        if not chunk:
            raise Error("firefox closed the connection")
        self.buffer += chunk

    def command(self, name, parameters=None):
        self.next_id += 1
        data = json.dumps([0, self.next_id, name, parameters or {}]).encode()
        self.sock.sendall(b"%d:%s" % (len(data), data))
        while True:
            kind, ident, error, result = self.receive()
            if kind == 1 and ident == self.next_id:
                break
        if error:
            raise Error("%s: %s: %s" % (name, error.get("error"), error.get("message")))
        return result

    @staticmethod
    def value(result):
        return result["value"] if isinstance(result, dict) and "value" in result else result

    # ---- what the tests ask of a driver ----

    def get(self, url):
        self.command("WebDriver:Navigate", {"url": url})

    @property
    def current_url(self):
        return self.value(self.command("WebDriver:GetCurrentURL"))

    @property
    def title(self):
        return self.value(self.command("WebDriver:GetTitle"))

    def set_script_timeout(self, seconds):
        self.script_timeout = seconds
        self.command("WebDriver:SetTimeouts", {"script": int(seconds * 1000)})

    def execute_script(self, script, *args):
        return self.value(self.command("WebDriver:ExecuteScript", {"script": script, "args": list(args)}))

    def execute_async_script(self, script, *args):
        return self.value(self.command("WebDriver:ExecuteAsyncScript",
                                       {"script": script, "args": list(args)}))

    def perform_actions(self, actions):
        self.command("WebDriver:PerformActions", {"actions": actions})
        self.command("WebDriver:ReleaseActions")

    def find_element(self, by, value):
        result = self.command("WebDriver:FindElement", {"using": by, "value": value})
        return Element(self, self.value(result)[ELEMENT])

    def set_window_size(self, width, height):
        self.command("WebDriver:SetWindowRect", {"width": width, "height": height})

    @property
    def window_handles(self):
        return self.value(self.command("WebDriver:GetWindowHandles"))

    @property
    def current_window_handle(self):
        return self.value(self.command("WebDriver:GetWindowHandle"))

    def new_tab(self):
        return self.value(self.command("WebDriver:NewWindow", {"type": "tab"}))["handle"]

    def switch_to_window(self, handle):
        self.command("WebDriver:SwitchToWindow", {"handle": handle, "focus": True})

    def close_window(self):
        self.command("WebDriver:CloseWindow")

    def quit(self):
        try:
            self.command("Marionette:Quit", {"flags": ["eForceQuit"]})
        except (Error, OSError):
            pass
        try:
            self.process.wait(20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        if self.sock:
            self.sock.close()
        shutil.rmtree(self.profile, ignore_errors=True)
