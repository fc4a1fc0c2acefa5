"""The measurements of bench/run-web-bench (which builds what they need)."""
import gzip
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e", "web"))
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
SECONDS = float(sys.argv[1]) if len(sys.argv) > 1 else 10
PARTS = (sys.argv[2] if len(sys.argv) > 2 else "load,size,pass,idle").split(",")
sys.argv = [sys.argv[0], os.path.join(ROOT, "build/web"), "", os.path.join(ROOT, "build/release/data"), ""]
import page  # noqa: E402


def load_times(visits):
    """Milliseconds from navigation start to the first frame and to the prompt: a first
    visit (a new profile), a reload, and a load with the server stopped (the service
    worker's copy)."""
    first, prompt = [], []
    script = """
        await window.tarnek.ready;
        const frame = window.tarnek.firstFrameMs;
        for (;;) {
          const s = window.tarnek.shot();
          if (s.indices.includes(255)) return [frame, performance.now()];
          await new Promise((r) => setTimeout(r, 2));
        }"""
    for _ in range(visits):
        p = page.Page()   # a new profile: a first visit
        try:
            for kind in ("first visit", "reload", "offline"):
                if kind == "offline":
                    p.call("""await navigator.serviceWorker.ready;
                        for (;;) {
                          const cache = await caches.open('tarnek-page');
                          if (await cache.match('tarnek.wasm')) return;
                          await new Promise((r) => setTimeout(r, 100));
                        }""")
                    p.stop_serving()
                p.driver.get(p.base)
                got = p.call(script)
                first.append((kind, got[0]))
                prompt.append((kind, got[1]))
        finally:
            p.stop_serving = lambda: None
            p.close()
    for label, values in (("first frame", first), ("prompt shown", prompt)):
        for kind in ("first visit", "reload", "offline"):
            ms = [v for k, v in values if k == kind]
            print("load to %-13s %-12s median %6.0f ms (min %.0f, max %.0f, %d loads)"
                  % (label + ",", kind + ":", statistics.median(ms), min(ms), max(ms), len(ms)))


def transfer_size():
    web = os.path.join(ROOT, "build/web")
    names = sorted(n for n in os.listdir(web) if n != "data") + ["data/" + n for n in sorted(os.listdir(os.path.join(web, "data")))]
    plain = packed = 0
    for name in names:
        data = open(os.path.join(web, name), "rb").read()
        plain += len(data)
        packed += len(gzip.compress(data, 9))
        print("  %-16s %8d bytes, gzip %7d" % (name, len(data), len(gzip.compress(data, 9))))
    print("transfer size: %d bytes (%.0f KiB), gzip -9: %d bytes (%.0f KiB)" % (plain, plain / 1024, packed, packed / 1024))


def pass_times(rounds=15):
    """One pass of the editor's loop natively and in Chromium, in turns (a native run, then
    a page load), so that the machine's load falls on both alike."""
    folder = tempfile.mkdtemp(prefix="tarnek-pass-")
    data = os.path.join(ROOT, "build/release/data")
    for name in page.DEFAULTS:
        shutil.copy(os.path.join(data, name), folder)
    open(os.path.join(folder, "empty.txt"), "w").close()
    env = dict(os.environ, TARNEK_VIDEO="headless", TARNEK_SCRIPT="empty.txt", TARNEK_VIDEO_BANDWIDTH="0")
    site = tempfile.mkdtemp(prefix="tarnek-pass-site-")
    for name in ("pass_bench.js", "pass_bench.wasm"):
        shutil.copy(os.path.join(ROOT, "build/wasm-bench/bench", name), site)
    with open(os.path.join(site, "index.html"), "w") as f:
        f.write("""<!doctype html><canvas id="screen" width="640" height="480"></canvas><script>
          var Module = {print: (t) => { window.result = t; }, printErr: () => {},
                        preRun: [() => { ENV.TARNEK_VIDEO_BANDWIDTH = "0"; }]};
          </script><script src="pass_bench.js"></script>""")
    page.WEB_DIR = site
    p = page.Page()
    native, browser = [], []
    try:
        for _ in range(rounds):
            out = subprocess.run([os.path.join(ROOT, "build/release/bench/pass_bench")], cwd=folder, env=env,
                                 capture_output=True, text=True).stdout.strip()
            native.append(float(out.split()[1]))
            p.driver.get(p.base + "?%d" % len(browser))
            p.wait_until(lambda: p.driver.execute_script("return window.result || null"), "the pass timing", 120)
            browser.append(float(p.driver.execute_script("return window.result").split()[1]))
    finally:
        p.close()
        page.WEB_DIR = os.path.join(ROOT, "build/web")
    n, b = statistics.median(native), statistics.median(browser)
    print("one pass of the editor's loop, %d interleaved runs: native median %.1f us (%.1f-%.1f), "
          "Chromium median %.1f us (%.1f-%.1f): %.2fx"
          % (rounds, n, min(native), max(native), b, min(browser), max(browser), b / n))
    print("  each run (native / Chromium, us): " + ", ".join("%.1f/%.1f" % r for r in zip(native, browser)))
    shutil.rmtree(folder, ignore_errors=True)
    shutil.rmtree(site, ignore_errors=True)


def descendants(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                ppid = int(open("/proc/%s/stat" % entry).read().rsplit(")", 1)[1].split()[1])
            except OSError:
                continue
            children.setdefault(ppid, []).append(int(entry))
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def cpu_ticks(pid):
    fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def renderer_cpu(p, seconds):
    """The share of one core the page's renderer process(es) took over `seconds`."""
    renderers = [pid for pid in descendants(p.driver.service.process.pid)
                 if b"--type=renderer" in open("/proc/%d/cmdline" % pid, "rb").read()]
    before = {pid: cpu_ticks(pid) for pid in renderers}
    start = time.time()
    time.sleep(seconds)
    used = sum(cpu_ticks(pid) - before[pid] for pid in renderers)
    return 100.0 * used / os.sysconf("SC_CLK_TCK") / (time.time() - start)


def idle_cpu(seconds):
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.keys import Keys
    p = page.Page()
    try:
        p.load("?fresh=1")
        ActionChains(p.driver).send_keys("sample.til" + Keys.RETURN).perform()
        p.mouse("mouseMoved", 320, 200)
        time.sleep(2)
        wakeups = p.call("return Module.tarnekWakeups")
        editor = renderer_cpu(p, seconds)
        wakeups = (p.call("return Module.tarnekWakeups") - wakeups) / seconds
    finally:
        p.close()
    site = tempfile.mkdtemp(prefix="tarnek-canvas-")
    with open(os.path.join(site, "index.html"), "w") as f:
        f.write("""<!doctype html><canvas id="c" width="640" height="480"></canvas><script>
          const c = document.getElementById("c").getContext("2d"); let n = 0;
          (function draw() { c.fillStyle = "hsl(" + (n++ % 360) + ",50%,50%)"; c.fillRect(0, 0, 640, 480);
            requestAnimationFrame(draw); })();</script>""")
    page.WEB_DIR = site
    p = page.Page()
    try:
        p.driver.get(p.base)
        time.sleep(2)
        canvas = renderer_cpu(p, seconds)
    finally:
        p.close()
        shutil.rmtree(site, ignore_errors=True)
    print("editor idle in its main loop: %.1f wakeups a second (each the end of a wait)" % wakeups)
    print("renderer CPU, editor idle in its main loop: %.1f %% of one core" % editor)
    print("renderer CPU, a page drawing a canvas at 60 Hz: %.1f %% of one core" % canvas)
    print("ratio: %.2f" % (editor / canvas if canvas else float("nan")))


if "load" in PARTS:
    load_times(5)
if "size" in PARTS:
    transfer_size()
if "pass" in PARTS:
    pass_times()
if "idle" in PARTS:
    idle_cpu(SECONDS)
