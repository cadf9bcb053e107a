// Linked into emberstone.js ahead of the game (--pre-js): the page's side of the run.
//
// - The query string is the command line: each `arg` parameter is one word, in order;
//   `script=TEXT` is a script run as by --script (written to /page-script.txt).
// - window.emberFiles, when a test sets it before the page loads ({path: base64}), is written
//   into the file system before the run (a recording to replay, say).
// - Standard output goes to console.log, standard error to console.error; standard input is
//   empty (a script of `-` reads nothing, never a prompt).
// - The store lives in /data, an IndexedDB file system: it is loaded before main() starts (for
//   at most kLoadLimitMs, then the run's store is in memory only) and written back by a
//   coalesced sync (emberSyncSoon) after each commit, at once (emberSyncNow) when the page is
//   hidden or closed, and before the exit line; the back/forward cache is handled below.
// - When the run ends, after all its other output and once the store is in IndexedDB, the
//   console gets "emberstone: exit N" (and Module.emberExitCode is N).

/* global Module, FS, IDBFS, MEMFS, Browser, GL, addRunDependency, removeRunDependency */
(function () {
  'use strict';
  var query = new URLSearchParams(location.search);
  var script = query.get('script');
  var args = query.getAll('arg');
  if (script !== null) args.push('--script', '/page-script.txt');
  Module.arguments = args;
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) { console.error(text); };
  Module.stdin = function () { return null; };
  Module.emberExitCode = null;
  Module.emberSyncs = 0;  // syncs to IndexedDB finished (tests wait on it)

  // The saved store's load holds the start at most this long (ms): a browser whose IndexedDB does
  // not answer (WebKit after a back/forward cache stay) gets a run with a store in memory only,
  // and a message, rather than a title screen that never ends.
  var kLoadLimitMs = 8000;
  var memoryOnly = false;

  Module.preRun = (Module.preRun || []).concat([function () {
    if (script !== null) FS.writeFile('/page-script.txt', script);
    var files = window.emberFiles || {};
    Object.keys(files).forEach(function (name) {
      var bytes = atob(files[name]);
      var data = new Uint8Array(bytes.length);
      for (var i = 0; i < bytes.length; ++i) data[i] = bytes.charCodeAt(i);
      FS.writeFile(name, data);
    });
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    // Hold the start until the saved store is in memory.
    addRunDependency('emberstone-store');
    var settled = false;
    var limit = setTimeout(function () {
      if (settled) return;
      settled = true;
      memoryOnly = true;
      // A load that answers later must not write under the running game: a plain folder instead.
      try {
        FS.unmount('/data');
        FS.mount(MEMFS, {}, '/data');
      } catch (e) { /* the store folder as it is: the run is in memory all the same */ }
      console.error('emberstone: the saved store did not load from IndexedDB within ' +
                    kLoadLimitMs / 1000 + ' s; playing with a store in memory only (nothing is saved)');
      Module.emberStoreNotice = 'Your saved progress could not be read (the browser\'s storage does ' +
        'not answer), so this game will not be saved. Close the other tabs of the game and reload.';
      removeRunDependency('emberstone-store');
    }, kLoadLimitMs);
    FS.syncfs(true, function (err) {
      if (settled) return;
      settled = true;
      clearTimeout(limit);
      if (err) console.error('emberstone: cannot read the saved store from IndexedDB (' + err + '); starting without it');
      removeRunDependency('emberstone-store');
    });
  }]);

  // One sync in flight at a time: requests made meanwhile share the next one. A sync abandoned
  // (the page went into the back/forward cache) is forgotten: its late answer changes nothing.
  var syncing = false, pending = false, next = [], generation = 0;
  function sync() {
    syncing = true;
    pending = false;
    var done = next;
    next = [];
    var mine = ++generation;
    if (memoryOnly) {
      setTimeout(function () { finished(mine, done, null); }, 0);
      return;
    }
    try {
      FS.syncfs(false, function (err) { finished(mine, done, err); });
    } catch (e) {
      finished(mine, done, e);
    }
  }
  function finished(mine, done, err) {
    if (mine !== generation) return;
    if (err) console.error('emberstone: cannot write the store to IndexedDB (' + err + ')');
    syncing = false;
    Module.emberSyncs += 1;
    if (!err && Module.onEmberSaved) Module.onEmberSaved();
    done.forEach(function (f) { f(); });
    if (pending) sync();
  }
  function request(callback) {
    if (callback) next.push(callback);
    pending = true;
    if (!syncing && !frozen) sync();
  }
  var soon = null;
  // After a commit: one sync for a burst of commits (a slider dragged).
  Module.emberSyncSoon = function () {
    if (soon === null) soon = setTimeout(function () { soon = null; request(); }, 250);
  };
  // Now, with `callback` once everything written before this call is in IndexedDB.
  Module.emberSyncNow = function (callback) {
    if (soon !== null) { clearTimeout(soon); soon = null; }
    request(callback);
  };
  Module.emberFinish = function (code) {
    Module.emberSyncNow(function () {
      Module.emberExitCode = code;
      console.log('emberstone: exit ' + code);
      if (Module.onEmberExit) Module.onEmberExit(code);
    });
  };

  // A restored WebGL context has none of the lost one's objects: the GL layer forgets them, so
  // that the renderer's deletes of the old ones are quiet no-ops (WebGL would call each one an
  // INVALID_OPERATION).
  Module.emberForgetGL = function () {
    if (typeof GL === 'undefined') return;
    ['buffers', 'programs', 'framebuffers', 'renderbuffers', 'textures', 'shaders', 'vaos',
     'queries', 'samplers'].forEach(function (table) {
      var t = GL[table];
      if (t) for (var i = 0; i < t.length; ++i) t[i] = null;
    });
  };

  // The store's transactions, so that the page can end them before it is frozen.
  var live = [];
  if (window.IDBDatabase) {
    var open = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function () {
      var tx = open.apply(this, arguments);
      if (this.name === '/data') {
        live.push(tx);
        var drop = function () { live = live.filter(function (t) { return t !== tx; }); };
        tx.addEventListener('complete', drop);
        tx.addEventListener('abort', drop);
        tx.addEventListener('error', drop);
      }
      return tx;
    };
  }

  function hidden() {
    if (Module.calledRun && Module.emberExitCode === null && Module._ember_web_hidden) Module._ember_web_hidden();
  }
  document.addEventListener('visibilitychange', function () {
    if (!Module.calledRun || !Module._ember_web_timer) return;
    if (document.visibilityState === 'hidden') {
      hidden();
      if (Module._ember_web_automated()) Module._ember_web_timer(1);
    } else {
      Module._ember_web_timer(0);
    }
  });

  // WebKit keeps a page it leaves in its back/forward cache, frozen with its IndexedDB work as
  // it stands; a transaction or connection frozen there blocks the database for every later page
  // of the game (its first load would never end). So on the way into that cache the page ends
  // its transactions and closes the database (the store stays in memory, and is written again
  // when the page comes back); a page that is really closed just saves.
  var frozen = false;
  window.addEventListener('pagehide', function (e) {
    if (e.persisted) frozen = true;  // no new IndexedDB work from here on (WebKit: before hidden)
    hidden();  // the store committed; into the cache, its write waits for the page's return
    if (!e.persisted) return;
    live.forEach(function (tx) {
      // Ended quietly: the sync it belongs to is forgotten below.
      tx.oncomplete = tx.onerror = tx.onabort = null;
      try { tx.abort(); } catch (x) { /* already over */ }
    });
    live = [];
    var db = typeof IDBFS !== 'undefined' && IDBFS.dbs && IDBFS.dbs['/data'];
    if (db) {
      db.close();
      delete IDBFS.dbs['/data'];
    }
    if (syncing) {
      ++generation;  // its answer, if any, comes to nothing
      syncing = false;
      pending = true;
    }
  });
  window.addEventListener('pageshow', function (e) {
    if (!e.persisted) return;
    frozen = false;
    if (pending) request();  // reopens the database
    // The frame callback that was due when the page froze may never come (WebKit drops it):
    // the game's loop starts again, and any late one of the old loop comes to nothing.
    if (typeof Browser !== 'undefined' && Browser.mainLoop.func && Module.emberExitCode === null) {
      Browser.mainLoop.resume();
    }
  });
})();
