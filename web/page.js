// The page around the game's canvas, made for phones:
// - the title screen: one loading bar over every download (the .wasm, the .data and the game's
//   script, fetched here so that the bar counts real bytes against the build's sizes), then
//   "Tap to play", whose tap unlocks sound (browsers keep it silent until a gesture), asks for
//   fullscreen and landscape and lets the game run on from its first picture;
// - fullscreen asked for again at the next touch after the browser left it (a back gesture);
// - the tab hidden: sound suspended (the game itself opens a level's pause board, and pre.js
//   saves the store); the history's back (Android's back gesture) is the game's back;
// - the end of a run (the menu's Exit, Escape): the title again, and a tap starts anew;
// - the service worker (sw.js) that keeps the build for offline play, and its "new version"
//   offer on the next start; the safe-area insets; a screen wake lock during play.
// The command line, console and store are in pre.js, linked into emberstone.js.

/* exported Module */
var Module = (function () {
  'use strict';
  var BUILD = /*@BUILD@*/null || { version: 'unstamped', files: {} };
  var canvas = document.getElementById('canvas');
  var title = document.getElementById('title');
  var bar = document.getElementById('bar');
  var status = document.getElementById('status');
  var tapLine = document.getElementById('tap');
  var query = new URLSearchParams(location.search);
  // A run with a script, a frame count or the bot is automation: no title screen to tap, no
  // fullscreen and no offline copy for it.
  var automated = query.has('script') || query.getAll('arg').some(function (a) {
    return a === '--frames' || a === '--autoplay' || a === '--headless' || a === '--screenshot' ||
      a === '--replay';
  });
  var playing = false;  // tapped in, and the run goes on
  // Without WebGL the game draws with SDL's software renderer, whose picture is as large as the
  // canvas in CSS pixels: the canvas is then made that size (the browser scales it up), so that
  // the picture fills it and the touches land where it is drawn.
  var probe = document.createElement('canvas');
  if (!(probe.getContext('webgl') || probe.getContext('experimental-webgl'))) {
    Object.defineProperty(window, 'devicePixelRatio', { get: function () { return 1; }, configurable: true });
  }
  probe = null;
  // SDL cancels every touch event it handles, also the touchcancel that cannot be cancelled
  // (Chromium then warns at each one): such a cancel does nothing, so it is not made.
  var cancel = Event.prototype.preventDefault;
  Event.prototype.preventDefault = function () {
    if (this.cancelable) cancel.call(this);
  };
  // The picture is drawn at no more than twice the CSS pixels: the game looks the same, and a
  // phone's GPU fills far fewer pixels (a 2.625x phone's 2401x1081 becomes 1830x824).
  if ((window.devicePixelRatio || 1) > 2) {
    Object.defineProperty(window, 'devicePixelRatio', { get: function () { return 2; }, configurable: true });
  }
  var module = {
    canvas: canvas,
    emberBuild: BUILD,
    emberProgress: [],  // every whole percent the bar showed, for the tests
    emberPictures: 0
  };

  function say(text) {
    status.hidden = !text;
    status.textContent = text || '';
  }

  // --- the downloads, on one bar

  var parts = ['emberstone.wasm', 'emberstone.data', 'emberstone.js'];
  var total = 0, loaded = {};
  parts.forEach(function (p) { total += BUILD.files[p] || 0; loaded[p] = 0; });
  var shown = -1;
  function progress() {
    var sum = 0;
    parts.forEach(function (p) { sum += loaded[p]; });
    var percent = total > 0 ? Math.min(100, Math.floor(sum * 100 / total)) : 0;
    if (percent <= shown) return;
    shown = percent;
    module.emberProgress.push(percent);
    bar.firstElementChild.style.width = percent + '%';
    bar.setAttribute('aria-valuenow', String(percent));
  }

  // Counts the (decoded) bytes of `response`'s body as they come; resolves with the whole body
  // (or, with `keep` false, with nothing: a copy that is only counted).
  function count(name, response, keep) {
    if (!response.ok) throw new Error(name + ': ' + response.status + ' ' + response.statusText);
    if (!response.body || !response.body.getReader) {
      return response.arrayBuffer().then(function (b) {
        loaded[name] = b.byteLength;
        progress();
        return b;
      });
    }
    var reader = response.body.getReader(), chunks = [], size = 0;
    function pump() {
      return reader.read().then(function (r) {
        if (r.done) return;
        if (keep) chunks.push(r.value);
        size += r.value.byteLength;
        loaded[name] = size;
        progress();
        return pump();
      });
    }
    return pump().then(function () {
      // A build whose sizes were not stamped: the bar ends full all the same.
      if (!BUILD.files[name]) total += size;
      progress();
      if (!keep) return null;
      var all = new Uint8Array(size), at = 0;
      chunks.forEach(function (c) { all.set(c, at); at += c.byteLength; });
      return all.buffer;
    });
  }
  function download(name) {
    return fetch(name).then(function (response) { return count(name, response, true); });
  }

  function failed(what) {
    title.hidden = false;
    title.classList.remove('ready');
    say('The game could not load (' + what + '). Check the connection and reload the page.');
  }

  // The .wasm compiles while it downloads, from the response itself (so that the browser can
  // also keep its compiled code); a copy of the response is only counted.
  var wasmResponse = fetch('emberstone.wasm');
  var wasm = wasmResponse.then(function (response) {
    var streams = WebAssembly.instantiateStreaming && response.ok && response.clone;
    var counted = count('emberstone.wasm', streams ? response.clone() : response, !streams);
    return streams ? counted.then(function () { return response; }) : counted;
  });
  var data = download('emberstone.data');
  var script = download('emberstone.js');
  module.instantiateWasm = function (imports, receive) {
    function fromBytes(bytes) { return WebAssembly.instantiate(bytes, imports); }
    wasmResponse.then(function (response) {
      if (!(WebAssembly.instantiateStreaming && response.ok && response.clone)) return wasm.then(fromBytes);
      // A server that does not say application/wasm: compiled from the bytes instead.
      return WebAssembly.instantiateStreaming(response, imports).catch(function () {
        return fetch('emberstone.wasm').then(function (r) { return r.arrayBuffer(); }).then(fromBytes);
      });
    }).then(function (out) { receive(out.instance, out.module); })
      .catch(function (e) { failed(String(e && e.message || e)); });
    return {};
  };
  var dataBytes = null;
  module.getPreloadedPackage = function () { var d = dataBytes; dataBytes = null; return d; };
  Promise.all([data, script]).then(function (got) {
    dataBytes = got[0];
    say('Starting…');
    var s = document.createElement('script');
    s.src = URL.createObjectURL(new Blob([got[1]], { type: 'text/javascript' }));
    document.body.appendChild(s);
  }).catch(function (e) { failed(String(e && e.message || e)); });
  wasm.catch(function (e) { failed(String(e && e.message || e)); });

  // --- the title screen's tap

  // Asked for at the title's tap; asked again at a touch after the browser left it, unless the
  // browser refused it (a desktop, iOS): then only the next title tap asks again.
  var wantFullscreen = false;
  module.emberFullscreenAsks = 0;
  function fullscreen() {
    if (automated || !wantFullscreen || document.fullscreenElement) return;
    var root = document.documentElement;
    if (!root.requestFullscreen) return;
    ++module.emberFullscreenAsks;
    var full = root.requestFullscreen({ navigationUI: 'hide' });
    if (full && full.then) {
      full.then(function () {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
      }, function () {
        wantFullscreen = false;  // not allowed here: play in the page
      }).catch(function () { /* no landscape lock: the hint asks for it */ });
    }
  }

  function unlockSound() {
    var sdl = module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended' &&
        document.visibilityState !== 'hidden') {
      sdl.audioContext.resume();
    }
  }

  // A new build waits in the background (sw.js); the tap on the next start takes it.
  var waitingWorker = null;
  function newVersion(worker) {
    waitingWorker = worker;
    if (!playing && !ended && title.classList.contains('ready')) {
      tapLine.textContent = 'A new version is ready: tap to start it';
    }
  }

  function tap(e) {
    if (!title.classList.contains('ready')) return;
    e.preventDefault();
    if (ended && module.emberNext) {  // a shared run played: its level next (share.js)
      location.href = module.emberNext;
      return;
    }
    if (ended || waitingWorker) {
      if (waitingWorker) {
        navigator.serviceWorker.addEventListener('controllerchange', function () { location.reload(); });
        waitingWorker.postMessage('take-over');
      } else {
        location.reload();
      }
      return;
    }
    wantFullscreen = true;
    fullscreen();
    unlockSound();
    title.hidden = true;
    playing = true;
    keepBack();
    wakeLock(true);
    if (module._ember_web_hold) module._ember_web_hold(0);
  }
  title.addEventListener('pointerdown', tap);
  window.addEventListener('keydown', function (e) {
    if (!title.hidden && title.classList.contains('ready')) tap(e);
  }, true);

  // The next touch in play brings fullscreen back after the browser left it.
  window.addEventListener('pointerdown', function (e) {
    if (playing && e.pointerType === 'touch') fullscreen();
    unlockSound();
  }, true);

  // The back gesture stays in the game: an entry of our own in the history to come back to,
  // made again after each back.
  var backKept = false;
  function keepBack() {
    if (backKept) return;
    backKept = true;
    history.pushState({ emberstone: 1 }, '');
  }
  window.addEventListener('popstate', function () {
    if (!backKept || ended) return;
    backKept = false;
    keepBack();
    if (module._ember_web_back) module._ember_web_back();
  });

  // --- the picture: a lost WebGL context, or none at all

  // A phone may take the GPU back: the page keeps the context restorable (preventDefault), the
  // game holds (a level's pause board), and makes its renderer and textures anew once it is back.
  canvas.addEventListener('webglcontextlost', function (e) {
    e.preventDefault();
    if (module._ember_web_context) module._ember_web_context(0);
  });
  canvas.addEventListener('webglcontextrestored', function () {
    if (module.emberForgetGL) module.emberForgetGL();
    if (module._ember_web_context) module._ember_web_context(1);
  });

  // --- the sound output

  // SDL mixes in a ScriptProcessorNode callback, one block at a time, on the main thread: a scene
  // load holding that thread for a tenth of a second left the sound cut. Where the browser has
  // AudioWorklets, the page takes SDL's mixing over: it calls the same callback itself to mix
  // blocks ahead (kLead normally, kAhead just before a scene load, which the game announces)
  // and hands them to web/sound.js on the audio thread.
  var kLead = 0.05, kAhead = 0.45;  // seconds of sound mixed ahead
  var sound = null;
  function takeOverSound() {
    var sdl = module.SDL2, ctx = sdl && sdl.audioContext;
    var proc = sdl && sdl.audio && sdl.audio.scriptProcessorNode;
    if (sound || !proc || !proc.onaudioprocess || !ctx || !ctx.audioWorklet || !window.AudioWorkletNode) return;
    sound = { held: 0, sent: 0, lead: kLead };
    ctx.audioWorklet.addModule('sound.js').then(function () {
      var node = new AudioWorkletNode(ctx, 'emberstone-sound',
                                      { numberOfInputs: 0, outputChannelCount: [2] });
      var mix = proc.onaudioprocess, frames = proc.bufferSize;
      node.port.onmessage = function (e) {
        sound.held = e.data.held;
        sound.sent = 0;
        module.emberSoundGaps = e.data.gaps;
        pump();
      };
      // One block of SDL's mix, as its ScriptProcessorNode would have asked for it.
      function block() {
        var ch = [new Float32Array(frames), new Float32Array(frames)];
        mix({ outputBuffer: { numberOfChannels: 2, length: frames,
                              getChannelData: function (c) { return ch[c]; } } });
        node.port.postMessage(ch, [ch[0].buffer, ch[1].buffer]);
        sound.sent += frames;
      }
      function pump() {
        var want = sound.lead * ctx.sampleRate;
        while (sound.held + sound.sent < want) block();
        sound.lead = kLead;
      }
      sound.pump = pump;
      proc.onaudioprocess = null;
      proc.disconnect();
      node.connect(ctx.destination);
      module.emberSoundGaps = 0;
      setInterval(pump, 10);  // and at every report of the worklet
      pump();
    }).catch(function () { sound = null; /* SDL's own output goes on */ });
  }
  module.emberMixAheads = 0;  // scene loads announced (for the tests)
  module.emberMixAhead = function () {
    ++module.emberMixAheads;
    if (!sound || !sound.pump) return;
    sound.lead = kAhead;
    sound.pump();
  };
  // Seconds of sound mixed and not yet played (null while SDL's own output plays).
  module.emberSoundLead = function () {
    return sound && sound.pump ? (sound.held + sound.sent) / module.SDL2.audioContext.sampleRate : null;
  };

  // --- leaving the tab

  var suspendedByUs = false;
  document.addEventListener('visibilitychange', function () {
    var ctx = module.SDL2 && module.SDL2.audioContext;
    if (document.visibilityState === 'hidden') {
      if (ctx && ctx.state === 'running') {
        ctx.suspend();
        suspendedByUs = true;
      }
      wakeLock(false);
    } else {
      if (ctx && suspendedByUs) ctx.resume();
      suspendedByUs = false;
      if (playing) wakeLock(true);
    }
  });

  // The screen stays on while the game is played (not on the title, not hidden).
  var lock = null;
  function wakeLock(on) {
    if (automated || !navigator.wakeLock) return;
    if (!on) {
      if (lock) lock.release().catch(function () {});
      lock = null;
      return;
    }
    if (lock || document.visibilityState === 'hidden') return;
    navigator.wakeLock.request('screen').then(function (l) {
      lock = l;
      l.addEventListener('release', function () { if (lock === l) lock = null; });
    }).catch(function () { /* refused (battery saver): the screen may dim */ });
  }

  // --- keeping the save

  // After the first level won (a star record in the store), the browser is asked to keep the
  // page's storage through its clean-ups; asked once a page load, and only then.
  var persistAsked = false;
  module.onEmberSaved = function () {
    if (persistAsked || automated || !navigator.storage || !navigator.storage.persist) return;
    var text;
    try {
      text = module.FS.readFile('/data/prefs.json', { encoding: 'utf8' });
    } catch (e) {
      return;
    }
    if (!/_lifeScoreCount"\s*:\s*\{[^}]*"value"\s*:\s*[1-9]/.test(text)) return;
    persistAsked = true;
    navigator.storage.persist().catch(function () { /* the browser decides */ });
  };

  // --- the end of a run

  var ended = false;
  module.onEmberExit = function () {
    if (automated) return;
    ended = true;
    playing = false;
    wakeLock(false);
    if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(function () {});
    title.hidden = false;
    title.classList.add('ready');
    tapLine.textContent = 'Tap to play';
    say('');
  };

  // --- the safe area

  // The insets of a notch or rounded corners, in CSS pixels (env(safe-area-inset-*) on #safe).
  function safeArea() {
    var s = getComputedStyle(document.getElementById('safe'));
    return {
      top: parseFloat(s.paddingTop) || 0, right: parseFloat(s.paddingRight) || 0,
      bottom: parseFloat(s.paddingBottom) || 0, left: parseFloat(s.paddingLeft) || 0
    };
  }
  module.safeArea = safeArea;

  // The game keeps its on-screen controls inside the safe area.
  function giveSafeArea() {
    if (!module.calledRun || !module._ember_web_safe_area) return;
    var a = safeArea();
    module._ember_web_safe_area(a.left, a.top, a.right, a.bottom);
  }
  window.addEventListener('resize', giveSafeArea);
  window.addEventListener('orientationchange', giveSafeArea);

  // --- offline

  if (!automated && 'serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').then(function (reg) {
      if (reg.waiting && navigator.serviceWorker.controller) newVersion(reg.waiting);
      reg.addEventListener('updatefound', function () {
        var worker = reg.installing;
        if (!worker) return;
        worker.addEventListener('statechange', function () {
          // Installed beside a working copy: offered at the next start, not in the middle of play.
          if (worker.state === 'installed' && navigator.serviceWorker.controller) newVersion(worker);
        });
      });
    }).catch(function () { /* no offline copy: the page still plays online */ });
  }

  // --- the game's hooks

  module.onRuntimeInitialized = function () {
    setTimeout(giveSafeArea, 0);
    if (automated) {
      title.hidden = true;
      keepBack();
    }
    // A player's run shows its first picture behind the title and waits there for the tap.
    if (!automated && module._ember_web_hold) module._ember_web_hold(1);
  };
  module.onEmberPicture = function (n) {
    module.emberPictures = n;
    if (n !== 1) return;
    takeOverSound();
    module.emberFirstPictureMs = performance.now();
    if (automated) return;
    title.classList.add('ready');
    tapLine.textContent = waitingWorker ? 'A new version is ready: tap to start it' : 'Tap to play';
    say(module.emberStoreNotice || '');
  };
  // Emscripten's own download line is not shown: the bar above counts every download.
  module.setStatus = function () {};
  module.onAbort = function (what) {
    title.hidden = false;
    title.classList.remove('ready');
    say('The game stopped: ' + what);
  };
  return module;
})();
