// The working folder in the browser, shared by every tab of the page. The program's
// files live in the runtime's memory file system under /work; each one is also a record
// of IndexedDB. A file written, renamed or removed there (by the program or the page) is
// stored on its own: one record put or deleted, nothing else touched, so a tab never
// undoes what another stored. Each store is announced on a BroadcastChannel, and the other
// tabs take the new record into their own folder at once.
//
// The records keep the layout of the runtime's own IndexedDB file system (database
// "/work", store FILE_DATA, key "/work/NAME", {timestamp, mode, contents}), so a folder
// kept by an earlier version of the page is read as it is.
"use strict";

window.tarnekFolder = (function () {
  const FOLDER = "/work";
  const DB_NAME = "/work";
  const DB_VERSION = 21;
  const STORE = "FILE_DATA";

  let db = null;
  let channel = null;
  let onChange = () => {};
  let report = () => {};
  const dirty = new Set();      // names changed here and not yet stored
  const stored = new Set();     // names with a record
  let pending = Promise.resolve();
  let flushQueued = false;
  let applying = false;         // taking another tab's change: not ours to store

  function key(name) { return FOLDER + "/" + name; }

  function isFile(path) {
    try { return FS.isFile(FS.stat(path).mode); } catch (e) { return false; }
  }

  function names() {
    if (typeof FS === "undefined") return [];
    let entries = [];
    try { entries = FS.readdir(FOLDER); } catch (e) { return []; }
    return entries.filter((n) => n !== "." && n !== ".." && isFile(key(n))).sort();
  }

  // The name of a file directly in the folder, or null.
  function nameIn(path) {
    if (typeof path !== "string") return null;
    let full = path.startsWith("/") ? path : FS.cwd().replace(/\/$/, "") + "/" + path;
    full = full.replace(/\/+/g, "/").replace(/\/\.\//g, "/");
    const slash = full.lastIndexOf("/");
    if (full.slice(0, slash) !== FOLDER) return null;
    const name = full.slice(slash + 1);
    return name && name !== "." && name !== ".." ? name : null;
  }

  function request(r) {
    return new Promise((resolve, reject) => {
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
  }

  function openDatabase() {
    const r = indexedDB.open(DB_NAME, DB_VERSION);
    r.onupgradeneeded = () => {
      const store = r.result.objectStoreNames.contains(STORE)
        ? r.transaction.objectStore(STORE) : r.result.createObjectStore(STORE);
      if (!store.indexNames.contains("timestamp")) store.createIndex("timestamp", "timestamp", { unique: false });
    };
    return request(r);
  }

  // ---- the program's changes ----

  function changed(path) {
    const name = nameIn(path);
    if (name === null || applying) return;
    dirty.add(name);
    if (flushQueued) return;
    flushQueued = true;
    setTimeout(flush, 0);   // once the program yields: a save's temporary file is renamed by then
  }

  // The runtime's fstat looks a descriptor's file up by the path it was opened with: a
  // rename takes the open descriptors' paths along, so they still stand for their file
  // (the editor holds its autosave file open and checks it is still the one it wrote).
  function follow(from, to) {
    const full = (path) => PATH.normalize(path.startsWith("/") ? path : FS.cwd() + "/" + path);
    const was = full(from), now = full(to);
    for (const stream of FS.streams) if (stream && stream.path === was) stream.path = now;
  }

  function watch() {
    const close = FS.close, rename = FS.rename, unlink = FS.unlink;
    FS.close = function (stream) {
      const written = (stream.flags & 3) !== 0;
      const result = close.apply(this, arguments);
      if (written) changed(stream.path);
      return result;
    };
    FS.rename = function (from, to) {
      const result = rename.apply(this, arguments);
      follow(from, to);
      changed(from);
      changed(to);
      return result;
    };
    FS.unlink = function (path) {
      const result = unlink.apply(this, arguments);
      changed(path);
      return result;
    };
  }

  // Stores every changed name now: one transaction, begun before this returns (so it
  // runs even when the page is being closed). The promise resolves once it is stored.
  function flush() {
    flushQueued = false;
    if (dirty.size === 0 || !db) return pending;
    const done = [];
    const transaction = db.transaction([STORE], "readwrite");
    const store = transaction.objectStore(STORE);
    for (const name of dirty) {
      const path = key(name);
      if (isFile(path)) {
        const stat = FS.stat(path);
        store.put({ timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path) }, path);
        stored.add(name);
        done.push(name);
      } else if (stored.has(name)) {
        store.delete(path);
        stored.delete(name);
        done.push(name);
      }
    }
    dirty.clear();
    if (transaction.commit) transaction.commit();
    // Told at once, not once stored: the page may be closing. A tab that reads a record
    // now reads it after this transaction, which began first.
    if (channel && done.length) channel.postMessage({ names: done });
    const finished = new Promise((resolve) => {
      transaction.oncomplete = () => {
        if (done.length) onChange();
        resolve();
      };
      transaction.onabort = transaction.onerror = () => {
        report("cannot store " + done.join(", ") + " in this browser: " + transaction.error);
        resolve();
      };
    });
    pending = pending.then(() => finished);
    return pending;
  }

  // ---- the other tabs' changes ----

  function put(name, record) {
    applying = true;
    try {
      if (record) {
        // A new file, as a save's rename makes: a descriptor that holds the old one
        // (the editor's autosave) then sees that its file was replaced.
        if (isFile(key(name))) FS.unlink(key(name));
        FS.writeFile(key(name), record.contents);
        FS.chmod(key(name), record.mode & 0o7777);
        FS.utime(key(name), record.timestamp, record.timestamp);
        stored.add(name);
      } else {
        if (isFile(key(name))) FS.unlink(key(name));
        stored.delete(name);
      }
    } finally {
      applying = false;
    }
  }

  async function take(changedNames) {
    const transaction = db.transaction([STORE], "readonly");
    const store = transaction.objectStore(STORE);
    const records = await Promise.all(changedNames.map((n) => request(store.get(key(n)))));
    changedNames.forEach((name, i) => {
      if (!dirty.has(name)) put(name, records[i]);   // a change of ours still to store wins
    });
    onChange();
  }

  // ---- the start ----

  // Reads the folder from IndexedDB into /work and starts watching it.
  async function start(options) {
    onChange = options.onChange || onChange;
    report = options.report || report;
    FS.mkdir(FOLDER);
    try {
      db = await openDatabase();
      const transaction = db.transaction([STORE], "readonly");
      const store = transaction.objectStore(STORE);
      const keys = await request(store.getAllKeys());
      const records = await request(store.getAll());
      keys.forEach((path, i) => {
        const name = typeof path === "string" ? nameIn(path) : null;
        if (name !== null && records[i] && FS.isFile(records[i].mode)) put(name, records[i]);
      });
    } catch (e) {
      report("cannot read the working folder of this browser: " + e);
    }
    watch();
    if (typeof BroadcastChannel !== "undefined") {
      channel = new BroadcastChannel("tarnek-working-folder");
      channel.onmessage = (e) => { if (db && e.data && Array.isArray(e.data.names)) take(e.data.names); };
    }
  }

  return {
    FOLDER, start, names, isFile, flush,
    // Resolved once everything changed so far is stored.
    settled() { return flush(); },
    unstored() { return dirty.size > 0; },
  };
})();
