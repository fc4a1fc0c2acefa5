"""The page as an app: after one visit its service worker starts it with the server
stopped, on the folder the browser keeps; its manifest names its icons; a favicon and
a short help beside the screen."""
import json
import socket

import page
import scripts


class Offline(page.PageTest):
    def test_the_page_starts_from_its_service_worker_with_the_server_stopped(self):
        started = page.Native(scripts.Script().start_with().end())
        self.addCleanup(started.close)
        self.page.load("?fresh=1")
        self.page.call("""
            await navigator.serviceWorker.ready;
            for (;;) {
              const cache = await caches.open('tarnek-page');
              if (await cache.match('tarnek.wasm') && await cache.match('data/SAMPLE.TIL')) return;
              await new Promise((r) => setTimeout(r, 100));
            }""")
        self.page.write("MINE.MAP", b"mine")
        port = self.page.server.server_address[1]
        self.page.stop_serving()
        with self.assertRaises(OSError, msg="the server is stopped"):
            socket.create_connection(("127.0.0.1", port), timeout=2).close()
        self.page.load("")
        self.assertEqual(self.page.read("MINE.MAP"), b"mine")
        self.page.type("sample.til")
        self.page.keys((page.ENTER,))
        want = started.file("end.raw")
        self.assertSameScreen(self.page.wait_for_screen(want), want, "the editor, offline")
        self.page.serve(port)   # for the class's end

    def test_the_manifest_names_the_start_and_icons_that_exist(self):
        self.page.load("")
        manifest = json.loads(page.read_bytes(page.os.path.join(page.WEB_DIR, "manifest.webmanifest")))
        self.assertEqual(manifest["display"], "standalone")
        for icon in manifest["icons"]:
            self.assertTrue(page.os.path.isfile(page.os.path.join(page.WEB_DIR, icon["src"])), icon["src"])
        self.assertTrue(any(i["sizes"] == "512x512" for i in manifest["icons"]))

    def test_the_favicon_and_the_help_are_there(self):
        self.page.load("")
        icon = self.page.call("""
            const link = document.querySelector('link[rel=icon]');
            return link && (await fetch(link.href)).ok;""")
        self.assertTrue(icon, "the favicon")
        help_text = self.page.element("help").text
        for words in ["SAMPLE.TIL", "저장하기", "불러오기", "Ctrl", "Alt"]:
            self.assertIn(words, help_text)


if __name__ == "__main__":
    page.main()
