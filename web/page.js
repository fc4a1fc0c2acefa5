// The page around the editor: the working folder in the browser (IndexedDB), its files
// with upload and download, the settings from the URL, the end of the program, and
// window.tarnek for tests and for this page itself.
"use strict";

(function () {
  const FOLDER = "/work";
  const DEFAULTS = ["STAND.PAL", "HFONT.FNT", "EFONT.FNT", "SAMPLE.TIL", "SAMPLE.MAP"];
  // URL parameter -> the program's setting.
  const SETTINGS = {
    script: "TARNEK_SCRIPT", classic: "TARNEK_CLASSIC", autosave: "TARNEK_AUTOSAVE",
    latch: "TARNEK_LATCH", backup: "TARNEK_BACKUP", novesa: "TARNEK_NOVESA",
    nomouse: "TARNEK_NOMOUSE", bandwidth: "TARNEK_VIDEO_BANDWIDTH", play: "TARNEK_PLAY",
  };
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById("screen");
  const started = performance.now();

  let resolveReady;
  let running = false;

  // ---- the working folder ----

  function isFile(path) {
    try { return FS.isFile(FS.stat(path).mode); } catch (e) { return false; }
  }

  function names() {
    if (typeof FS === "undefined") return [];
    let entries = [];
    try { entries = FS.readdir(FOLDER); } catch (e) { return []; }
    return entries.filter((n) => n !== "." && n !== ".." && isFile(FOLDER + "/" + n)).sort();
  }

  // One sync after another into IndexedDB; each promise resolves once everything written
  // before the call is stored.
  // Pages of the same folder (a reload, a second tab) take turns: one page's store is
  // never overtaken by another page's reading of the folder.
  function exclusive(work) {
    if (navigator.locks) return navigator.locks.request("tarnek-working-folder", work);
    return work();
  }

  function syncfs(populate) {
    return exclusive(() => new Promise((resolve) => {
      FS.syncfs(populate, (error) => {
        if (error) showConsole("cannot " + (populate ? "read" : "store") + " the working folder: " + error);
        resolve();
      });
    }));
  }

  let syncChain = Promise.resolve();
  let storesPending = 0;
  function store() {
    storesPending++;
    syncChain = syncChain.then(() => syncfs(false)).then(() => { storesPending--; });
    return syncChain;
  }
  // Leaving while a file is on its way into the browser's storage would lose it: the
  // browser asks first.
  window.addEventListener("beforeunload", (e) => {
    if (storesPending > 0 || storeQueued) e.preventDefault();
  });

  // The program's own writes, renames and removals: stored and listed once it yields.
  let storeQueued = false;
  function storeSoon() {
    if (storeQueued || !running) return;   // preparing the folder stores it at its end
    storeQueued = true;
    setTimeout(() => {
      storeQueued = false;
      store().then(showFiles);
    }, 0);
  }

  function inFolder(path) {
    return typeof path === "string" && path.startsWith(FOLDER + "/");
  }

  function watchFolder() {
    const close = FS.close, rename = FS.rename, unlink = FS.unlink;
    FS.close = function (stream) {
      const written = (stream.flags & 3) !== 0;
      const result = close.apply(this, arguments);
      if (written && inFolder(stream.path)) storeSoon();
      return result;
    };
    FS.rename = function (from, to) {
      const result = rename.apply(this, arguments);
      if (inFolder(from) || inFolder(to)) storeSoon();
      return result;
    };
    FS.unlink = function (path) {
      const result = unlink.apply(this, arguments);
      if (inFolder(path)) storeSoon();
      return result;
    };
  }

  function validName(name) {
    return typeof name === "string" && name.length > 0 && name !== "." && name !== ".." &&
      name.indexOf("/") < 0 && name.indexOf("\0") < 0;
  }

  async function putDefaults() {
    for (const name of DEFAULTS) {
      const response = await fetch("data/" + name, { cache: "no-cache" });
      if (!response.ok) throw new Error("data/" + name + ": " + response.status);
      FS.writeFile(FOLDER + "/" + name, new Uint8Array(await response.arrayBuffer()));
    }
  }

  // Before the program starts: the folder from IndexedDB, emptied for ?fresh=1, the
  // defaults on a first visit (an empty folder), the settings into the environment.
  function prepare() {
    watchFolder();
    FS.mkdir(FOLDER);
    FS.mount(IDBFS, {}, FOLDER);
    addRunDependency("working-folder");
    syncfs(true).then(async () => {
      try {
        const fresh = params.get("fresh") === "1";
        if (fresh) for (const name of names()) FS.unlink(FOLDER + "/" + name);
        if (fresh || names().length === 0) await putDefaults();
        await store();
      } catch (e) {
        showConsole("cannot prepare the working folder: " + e.message);
      }
      FS.chdir(FOLDER);
      for (const [param, setting] of Object.entries(SETTINGS)) {
        if (params.has(param)) ENV[setting] = params.get(param);
      }
      showFiles();
      running = true;
      removeRunDependency("working-folder");
    });
  }

  // ---- the file list, upload and download ----

  let blobUrls = [];
  function showFiles() {
    const body = document.querySelector("#files tbody");
    for (const url of blobUrls) URL.revokeObjectURL(url);
    blobUrls = [];
    body.textContent = "";
    for (const name of names()) {
      let bytes;
      try { bytes = FS.readFile(FOLDER + "/" + name); } catch (e) { continue; }
      const row = body.insertRow();
      row.insertCell().textContent = name;
      const size = row.insertCell();
      size.className = "size";
      size.textContent = bytes.length.toLocaleString("en");
      const link = document.createElement("a");
      link.textContent = "download";
      link.download = name;
      link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
      blobUrls.push(link.href);
      row.insertCell().appendChild(link);
    }
  }

  async function upload(files) {
    for (const file of files) {
      if (!validName(file.name)) {
        showConsole("cannot keep a file named " + JSON.stringify(file.name));
        continue;
      }
      await window.tarnek.write(file.name, new Uint8Array(await file.arrayBuffer()));
    }
  }

  const input = document.getElementById("upload");
  document.getElementById("upload-button").addEventListener("click", () => input.click());
  input.addEventListener("change", () => {
    upload(Array.from(input.files)).then(() => { input.value = ""; });
  });
  document.addEventListener("dragover", (e) => {
    e.preventDefault();
    document.body.classList.add("dragging");
  });
  document.addEventListener("dragleave", (e) => {
    if (!e.relatedTarget) document.body.classList.remove("dragging");
  });
  document.addEventListener("drop", (e) => {
    e.preventDefault();
    document.body.classList.remove("dragging");
    if (e.dataTransfer && e.dataTransfer.files.length) upload(Array.from(e.dataTransfer.files));
  });

  // ---- the screen ----

  // The largest whole factor of device pixels that fits beside the file list (or above it
  // when the window is narrow), so every screen pixel is a sharp square.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const side = 280 + 12;
    let width = window.innerWidth - 24;
    if (width - side >= 640 / ratio) width -= side;
    const height = window.innerHeight - 24;
    const factor = Math.max(1, Math.floor(Math.min(width * ratio / 640, height * ratio / 480)));
    canvas.style.width = (640 * factor / ratio) + "px";
    canvas.style.height = (480 * factor / ratio) + "px";
  }
  window.addEventListener("resize", fit);
  fit();
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  canvas.addEventListener("mousedown", () => canvas.focus());

  // ---- the end of the program ----

  function showConsole(text) {
    const out = document.getElementById("console");
    out.textContent += text + "\n";
  }

  function ended(status) {
    if (window.tarnek.exitStatus !== null) return;
    window.tarnek.exitStatus = status;
    if (Module.tarnekFirstFrame) Module.tarnekFirstFrame();   // it ended before drawing
    document.getElementById("ended-text").textContent = "The editor ended with exit status " + status + ".";
    document.getElementById("ended").classList.add("shown");
    store().then(showFiles);
  }

  document.getElementById("restart").addEventListener("click", () => {
    const again = new URLSearchParams(location.search);
    again.delete("fresh");   // starting again keeps the folder
    const query = again.toString();
    store().then(() => { location.href = location.pathname + (query ? "?" + query : ""); });
  });

  // ---- the contract for tests and the page ----

  window.tarnek = {
    ready: new Promise((resolve) => { resolveReady = resolve; }),
    exitStatus: null,
    firstFrameMs: null,
    list: names,
    read(name) {
      if (!validName(name) || !isFile(FOLDER + "/" + name)) return null;
      try { return FS.readFile(FOLDER + "/" + name); } catch (e) { return null; }
    },
    // Not part of the contract above: resolved once everything written so far (by the
    // program too) is stored, so a test can leave the page without losing anything.
    settled() {
      return new Promise((resolve) => setTimeout(resolve, 0)).then(() => store());
    },
    write(name, bytes) {
      if (!validName(name)) return Promise.reject(new Error("not a file name: " + name));
      FS.writeFile(FOLDER + "/" + name, new Uint8Array(bytes));
      return store().then(showFiles);
    },
    shot() {
      const pixels = Module._tarnek_video_memory();
      const dac = Module._tarnek_dac();
      return { indices: HEAPU8.slice(pixels, pixels + 640 * 480), dac: HEAPU8.slice(dac, dac + 768) };
    },
  };

  // The program runs as an asynchronous call, so that main's own return value (not only
  // an exit() from inside) becomes the exit status.
  function runProgram() {
    ccall("main", "number", [], [], { async: true }).then(ended, (e) => {
      if (e && e.name === "ExitStatus") return ended(e.status);
      showConsole("the editor stopped: " + e);
      ended(-1);
    });
  }

  window.Module = {
    canvas: canvas,
    noInitialRun: true,
    onRuntimeInitialized: runProgram,
    preRun: [prepare],
    print: showConsole,
    printErr: showConsole,
    onExit: ended,
    onAbort: (what) => {
      showConsole("the editor stopped: " + what);
      ended(-1);
    },
    tarnekFirstFrame() {
      Module.tarnekFirstFrame = null;
      window.tarnek.firstFrameMs = performance.now() - started;
      resolveReady();
    },
  };

  // Play: the map walked from the middle of the view, as F5 does in a window.
  const playButton = document.getElementById("play");
  if (params.has("play")) playButton.style.display = "none";
  playButton.addEventListener("click", () => {
    if (Module._tarnek_host_play && window.tarnek.exitStatus === null) Module._tarnek_host_play();
    canvas.focus();   // the walker's keys
  });

  // The program: the editor, or with ?play=MAP the map walker on that map.
  const program = document.createElement("script");
  program.src = params.has("play") ? "tarnek-play.js" : "tarnek.js";
  document.body.appendChild(program);
})();
