// Holds on files (the program's flock), seen by every tab of the page. The runtime's own
// flock does nothing, and each tab has its own copy of the working folder; so the
// editor's autosave, which holds its file to tell a live session's AUTOSAVE.MAP from one
// an ended session left, would let two tabs write the same file.
//
// Here a lock belongs to an open file of this tab (a descriptor), as flock's does, and
// ends when it is closed. The names of the held files are published as Web Locks, one
// lock per name, held until the file is no longer held under that name; the browser
// drops them when the tab closes however it closes. The other tabs' held names are kept
// in a set that is read synchronously: refreshed from the lock manager at the start,
// whenever a tab tells (BroadcastChannel) that it took or dropped a name, when the tab is
// shown again, and after every lock taken here. The program also takes its autosave
// names across the tabs before it writes under them (take, below), since a tab's held
// file may reach another tab's copy of the folder only after that tab has written.
"use strict";

window.tarnekHolds = (function () {
  const PREFIX = "tarnek hold ";
  const LOCK_SH = 1, LOCK_EX = 2, LOCK_UN = 8;
  const OK = 0, BUSY = 1, BAD = 2;   // what flock hears: 0, EWOULDBLOCK, EBADF
  const OURS = 1, THEIRS = 0, TO_COME = -1;   // what TakeName hears

  const locks = typeof navigator !== "undefined" && navigator.locks ? navigator.locks : null;
  const published = new Map();   // name held or taken here -> {granted, taken, release, abort}
  let others = new Set();        // names the other tabs hold
  let channel = null;
  let queried = 0;               // the newest query of the lock manager

  function linked(node) {
    try {
      return FS.lookupPath(FS.getPath(node), { follow: false }).node === node;
    } catch (e) {
      return false;
    }
  }

  // The names under which this tab holds a file now: open descriptors that hold a lock
  // on a regular file that still has its name.
  function heldNames() {
    const held = new Set();
    for (const stream of FS.streams) {
      if (!stream || stream.node.tarnekHolder !== stream) continue;
      if (FS.isFile(stream.node.mode) && linked(stream.node)) held.add(FS.getPath(stream.node));
    }
    return held;
  }

  function tell(message) {
    if (channel) channel.postMessage(message);
  }

  function publish(name) {
    const entry = { granted: false, release: null, abort: null };
    published.set(name, entry);
    if (!locks) return;
    entry.abort = new AbortController();
    locks.request(PREFIX + name, { signal: entry.abort.signal }, () => {
      entry.granted = true;
      tell({ held: name });
      return new Promise((resolve) => { entry.release = resolve; });
    }).catch(() => {});   // aborted before it was granted
  }

  function unpublish(name) {
    const entry = published.get(name);
    published.delete(name);
    if (entry.release) entry.release();
    else if (entry.abort) entry.abort.abort();
    tell({ dropped: name });
  }

  // Publishes what is held now (after a lock, a close, a rename or a removal).
  function reconcile() {
    if (typeof FS === "undefined" || !FS.streams) return;
    const held = heldNames();
    for (const name of held) if (!published.has(name)) publish(name);
    for (const [name, entry] of Array.from(published)) {
      if (!held.has(name) && !entry.taken) unpublish(name);
    }
  }

  // The other tabs' names from the lock manager. Only the newest query counts, so one
  // that began before a tab told of a new hold does not drop it.
  function refresh() {
    if (!locks) return Promise.resolve();
    const mine = ++queried;
    return locks.query().then((state) => {
      if (mine !== queried) return;
      const now = new Set();
      for (const lock of state.held || []) {
        if (!lock.name || !lock.name.startsWith(PREFIX)) continue;
        const name = lock.name.slice(PREFIX.length);
        const entry = published.get(name);
        if (!entry || !entry.granted) now.add(name);
      }
      others = now;
    }, () => {});
  }

  // Names the program takes (TakeName) before it holds or writes a file under them: each
  // tab keeps its own copy of the folder, so a file of one tab may reach another only
  // after that one has written its own under the same name. A taken name is a Web Lock
  // held for as long as the tab lives; the lock manager answers every tab in turn.
  const GRACE_MS = 300;   // a tab that is being closed or reloaded lets its names go soon
  const takes = new Map();   // name -> the promise of the answer still to come

  function lockNow(name, options) {
    return new Promise((resolve) => {
      locks.request(PREFIX + name, options, (lock) => {
        if (!lock) return resolve(false);
        const entry = { granted: true, taken: true, release: null, abort: null };
        published.set(name, entry);
        tell({ held: name });
        resolve(true);
        return new Promise((release) => { entry.release = release; });
      }).catch(() => resolve(false));   // the grace ran out
    });
  }

  async function takeName(name) {
    let ours = await lockNow(name, { ifAvailable: true });
    if (!ours) {
      const abort = new AbortController();
      setTimeout(() => abort.abort(), GRACE_MS);
      ours = await lockNow(name, { signal: abort.signal });
    }
    await refresh();
    return ours ? OURS : THEIRS;
  }

  // 1 (OURS): the name is this tab's; 0 (THEIRS): another live tab's; -1: the answer is
  // to come, from taking(name).
  function take(name) {
    const entry = published.get(name);
    if (entry && entry.granted) {
      entry.taken = true;
      return OURS;
    }
    if (!locks) return OURS;   // no lock manager: a tab on its own
    if (entry) return THEIRS;  // this tab waits for the lock of a file it holds: another has it
    if (!takes.has(name)) {
      takes.set(name, takeName(name).finally(() => takes.delete(name)));
    }
    return TO_COME;
  }

  function taking(name) {
    return takes.get(name) || Promise.resolve(take(name) === OURS ? OURS : THEIRS);
  }

  // flock(fd, op) of the program: 0, or BUSY when the file is held by another descriptor
  // of this tab or by another tab under its name. A lock that would have to wait is
  // refused instead (the page has one thread: nothing could let it go meanwhile).
  function flock(fd, op) {
    const stream = FS.getStream(fd);
    if (!stream) return BAD;
    const node = stream.node;
    if (op & LOCK_UN) {
      if (node.tarnekHolder === stream) delete node.tarnekHolder;
      reconcile();
      return OK;
    }
    if (!(op & (LOCK_SH | LOCK_EX))) return OK;
    const holder = node.tarnekHolder;
    if (holder && holder !== stream && FS.streams[holder.fd] === holder) return BUSY;
    if (FS.isFile(node.mode) && linked(node) && others.has(FS.getPath(node))) return BUSY;
    node.tarnekHolder = stream;
    reconcile();
    refresh();
    return OK;
  }

  // Whether descriptor fd is the file now at path. The runtime's fstat reads the path a
  // descriptor was opened with, so it cannot tell a replaced file from its successor.
  function sameFile(fd, path) {
    const stream = FS.getStream(fd);
    if (!stream) return false;
    try {
      return FS.lookupPath(path, { follow: false }).node === stream.node;
    } catch (e) {
      return false;
    }
  }

  function watch() {
    const close = FS.close, rename = FS.rename, unlink = FS.unlink;
    FS.close = function (stream) {
      const result = close.apply(this, arguments);
      if (stream.node.tarnekHolder === stream) {
        delete stream.node.tarnekHolder;
        reconcile();
      }
      return result;
    };
    FS.rename = function () {
      const result = rename.apply(this, arguments);
      reconcile();
      return result;
    };
    FS.unlink = function () {
      const result = unlink.apply(this, arguments);
      reconcile();
      return result;
    };
  }

  // Before the program starts: the other tabs' holds are known when it looks first.
  function start() {
    watch();
    if (typeof BroadcastChannel !== "undefined") {
      channel = new BroadcastChannel("tarnek-holds");
      channel.onmessage = (e) => {
        if (e.data && typeof e.data.held === "string") others.add(e.data.held);
        refresh();
      };
    }
    document.addEventListener("visibilitychange", () => {
      if (document.visibilityState === "visible") refresh();
    });
    return refresh();
  }

  return { start, flock, sameFile, take, taking, others: () => Array.from(others).sort() };
})();
