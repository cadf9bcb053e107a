// Linked into emberstone.js after pre.js (--pre-js): a shared run. The page's address with the
// fragment #replay=DATA[&from=FRAME], where DATA is a recording (as --record writes it) deflated
// and base64url-encoded (the game's Share makes one: Watcher.cpp), plays that run in the page as
// --replay does, from FRAME undrawn (where the attempt's level loaded), and then offers to play
// its level: the title's tap goes to index.html?arg=--scene&arg=LEVEL.
//
// The recording is inflated before main() runs (zlib's format, or raw deflate). A link whose run
// was recorded with another build's content is refused by the game in one line, which the title
// shows, as it does for a link that is damaged.
//
// For the tests: Module.emberShared = {state: 'replaying' | 'done' | 'refused', scene, line}.

/* global Module, FS, addRunDependency, removeRunDependency */
(function () {
  'use strict';
  var m = /^#replay=([A-Za-z0-9_-]*)(?:&from=(\d+))?$/.exec(location.hash);
  if (!m) return;
  var kFile = '/tmp/emberstone-shared.rec', kEnd = '/tmp/emberstone-shared-end.json';
  var shared = Module.emberShared = { state: 'replaying', scene: null, line: null };
  Module.arguments = ['--replay', kFile, '--dump', kEnd];
  if (m[2]) Module.arguments.push('--replay-from', m[2]);

  function bytesOf(base64url) {
    var b64 = base64url.split('-').join('+').split('_').join('/');
    while (b64.length % 4) b64 += '=';
    var text = atob(b64), out = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) out[i] = text.charCodeAt(i);
    return out;
  }
  function inflate(bytes) {
    // zlib's header: deflate (8) in its low bits, and the two bytes a multiple of 31.
    var zlib = bytes.length > 2 && (bytes[0] & 15) === 8 && ((bytes[0] << 8) | bytes[1]) % 31 === 0;
    var s = new Blob([bytes]).stream().pipeThrough(new DecompressionStream(zlib ? 'deflate' : 'deflate-raw'));
    return new Response(s).arrayBuffer().then(function (b) { return new Uint8Array(b); });
  }

  // The game's one-line refusal, kept for the title.
  var printErr = Module.printErr;
  Module.printErr = function (text) {
    if (/^emberstone: cannot replay/.test(text)) shared.line = text;
    printErr(text);
  };

  Module.preRun = (Module.preRun || []).concat([function () {
    addRunDependency('emberstone-shared');
    var written = function (data) {
      FS.mkdirTree('/tmp');
      FS.writeFile(kFile, data);
      removeRunDependency('emberstone-shared');
    };
    Promise.resolve().then(function () { return inflate(bytesOf(m[1])); }).then(written, function (e) {
      console.error('emberstone: this link holds no run that can be read (' + e + ')');
      written(new Uint8Array(0));  // the game then says it is no recording
    });
  }]);

  // After the run: the title offers the level, or says in one line why the run could not play.
  var pageExit = Module.onEmberExit;
  Module.onEmberExit = function (code) {
    if (pageExit) pageExit(code);
    var status = document.getElementById('status'), tap = document.getElementById('tap');
    var scene = null;
    try {
      scene = JSON.parse(FS.readFile(kEnd, { encoding: 'utf8' })).scene.name;
    } catch (e) { /* no dump: the run did not start */ }
    if (code === 0 || code === 3) {
      shared.state = 'done';
      shared.scene = scene;
      if (scene && tap) {
        tap.textContent = 'Tap to play ' + scene.replace(/^Level(\d+)$/, 'Earth $1')
          .replace(/^Fire(\d+)$/, 'Fire $1');
        Module.emberNext = location.pathname + '?arg=--scene&arg=' + encodeURIComponent(scene);
      }
      return;
    }
    shared.state = 'refused';
    var line = shared.line || 'emberstone: this link\'s run could not be played';
    if (/recorded with other content/.test(line))
      line = 'This run was recorded with another version of Emberstone, so it cannot play here.';
    else if (/cannot replay/.test(line))
      line = 'This link\'s run is damaged or was cut short, so it cannot play.';
    if (status) {
      status.hidden = false;
      status.textContent = line;
    }
    if (tap) tap.textContent = 'Tap to play';
    Module.emberNext = location.pathname;
  };
})();
