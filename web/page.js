// The page around the editor: the working folder's files (folder.js) with upload and
// download, the editor's work kept when the page is hidden or closed, the settings from the URL, the end of the program, and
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

  // ---- the working folder (folder.js) ----

  const folder = window.tarnekFolder;
  const names = folder.names;
  const isFile = folder.isFile;

  function store() {
    return folder.flush();
  }

  // Closing the tab or leaving the page: the editor's unsaved work goes to AUTOSAVE.MAP
  // at once (as when its window closes) and the folder is stored before the handler
  // returns. Also when the page is merely hidden: a hidden tab may be closed, or
  // discarded, without another word.
  function keepWork() {
    if (!running || window.tarnek.exitStatus !== null) return;
    if (Module._tarnek_keep_work) Module._tarnek_keep_work();
    store();
  }
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") keepWork();
  });
  window.addEventListener("pagehide", keepWork);
  // While the map has unsaved changes (the title's *) the browser asks before leaving.
  window.addEventListener("beforeunload", (e) => {
    const unsaved = running && window.tarnek.exitStatus === null && document.title.startsWith("*");
    if (unsaved || folder.unstored()) {
      e.preventDefault();
      e.returnValue = "";
    }
  });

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
    addRunDependency("working-folder");
    folder.start({ onChange: showFiles, report: showConsole }).then(async () => {
      await window.tarnekHolds.start();   // the other tabs' held files, before the program looks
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
      const actions = row.insertCell();
      actions.appendChild(link);
      actions.appendChild(rowButton("rename", () => renameFile(name)));
      actions.appendChild(rowButton("delete", () => deleteFile(name)));
    }
  }

  function rowButton(label, action) {
    const button = document.createElement("button");
    button.type = "button";
    button.className = "row";
    button.textContent = label;
    button.dataset.action = label;
    button.addEventListener("click", action);
    return button;
  }

  // Names a user may give a file here: those the program can save under (printable
  // ASCII without folder separators or the characters common file systems refuse).
  function keepableName(name) {
    return validName(name) && name.length <= 255 && /^[\x20-\x7e]+$/.test(name) &&
      !/[\\/:*?"<>|]/.test(name) && !/[ .]$/.test(name);
  }

  function deleteFile(name) {
    if (!confirm("Delete " + name + " from the working folder? This cannot be undone.")) return;
    try { FS.unlink(FOLDER + "/" + name); } catch (e) { showConsole("cannot delete " + name); }
    store().then(showFiles);
  }

  function renameFile(name) {
    const to = prompt("New name for " + name + ":", name);
    if (to === null || to === name) return;
    if (!keepableName(to)) return alert("A file cannot be named " + JSON.stringify(to) + " here.");
    if (names().includes(to)) return alert("There is already a file named " + to + ".");
    try { FS.rename(FOLDER + "/" + name, FOLDER + "/" + to); } catch (e) { showConsole("cannot rename " + name); }
    store().then(showFiles);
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

  const stage = document.getElementById("stage");

  // The largest whole factor of device pixels that the window (or the screen, in full
  // screen) allows, so every screen pixel is a sharp square. The folder goes beside the
  // screen when there is room for it there, else below it. The canvas's own size is the
  // program's screen: the program sets it when it starts (platform/web/web_screen.cpp).
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const full = document.fullscreenElement === stage;
    const width = full ? stage.clientWidth || screen.width : document.documentElement.clientWidth;
    const height = full ? stage.clientHeight || screen.height : window.innerHeight;
    const factor = Math.max(1, Math.floor(Math.min(width * ratio / canvas.width, height * ratio / canvas.height)));
    canvas.style.width = (canvas.width * factor / ratio) + "px";
    canvas.style.height = (canvas.height * factor / ratio) + "px";
  }
  window.addEventListener("resize", fit);
  document.addEventListener("fullscreenchange", fit);
  fit();
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  // The program takes keys while the canvas has the focus: when the page starts, and
  // whenever the canvas is clicked.
  canvas.addEventListener("mousedown", () => canvas.focus());
  canvas.focus();

  // ---- the end of the program ----

  // The program's messages; the folder's place in the runtime means nothing to a user.
  function showConsole(text) {
    const out = document.getElementById("console");
    out.textContent += String(text).split(FOLDER + "/").join("") + "\n";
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

  // After one visit the page starts without its server (sw.js).
  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    navigator.serviceWorker.register("sw.js").catch((e) => showConsole("no offline start: " + e.message));
  }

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
      return new Promise((resolve) => setTimeout(resolve, 0)).then(() => folder.settled());
    },
    write(name, bytes) {
      if (!validName(name)) return Promise.reject(new Error("not a file name: " + name));
      FS.writeFile(FOLDER + "/" + name, new Uint8Array(bytes));
      return store().then(showFiles);
    },
    shot() {
      const pixels = Module._tarnek_video_memory();
      const dac = Module._tarnek_dac();
      return { indices: HEAPU8.slice(pixels, pixels + canvas.width * canvas.height), dac: HEAPU8.slice(dac, dac + 768) };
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
    tarnekScreenSized: fit,   // the program told the canvas its screen's size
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
