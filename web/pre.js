// Linked into emberstone.js ahead of the game (--pre-js): the page's side of the run.
//
// - The query string is the command line: each `arg` parameter is one word, in order;
//   `script=TEXT` is a script run as by --script (written to /page-script.txt).
// - window.emberFiles, when a test sets it before the page loads ({path: base64}), is written
//   into the file system before the run (a recording to replay, say).
// - Standard output goes to console.log, standard error to console.error; standard input is
//   empty (a script of `-` reads nothing, never a prompt).
// - The store lives in /data, an IndexedDB file system: it is loaded before main() starts and
//   written back by a coalesced sync (emberSyncSoon) after each commit, at once
//   (emberSyncNow) when the page is hidden or closed, and before the exit line.
// - When the run ends, after all its other output and once the store is in IndexedDB, the
//   console gets "emberstone: exit N" (and Module.emberExitCode is N).

/* global Module, FS, IDBFS, addRunDependency, removeRunDependency */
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
    FS.syncfs(true, function (err) {
      if (err) console.error('emberstone: cannot read the saved store from IndexedDB (' + err + '); starting without it');
      removeRunDependency('emberstone-store');
    });
  }]);

  // One sync in flight at a time: requests made meanwhile share the next one.
  var syncing = false, pending = false, waiting = [], next = [];
  function sync() {
    syncing = true;
    pending = false;
    var done = next;
    next = [];
    FS.syncfs(false, function (err) {
      if (err) console.error('emberstone: cannot write the store to IndexedDB (' + err + ')');
      syncing = false;
      Module.emberSyncs += 1;
      done.forEach(function (f) { f(); });
      if (pending) sync();
    });
  }
  function request(callback) {
    if (callback) next.push(callback);
    pending = true;
    if (!syncing) sync();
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
  window.addEventListener('pagehide', hidden);
})();
