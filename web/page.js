// The page around the game's canvas, made for phones: the loading line, the first touch
// (fullscreen and landscape where the browser allows them, and sound, which browsers keep
// silent until a gesture), the safe-area insets, and the service worker that makes the page
// installable. The command line, console and store are in pre.js, linked into emberstone.js.

/* exported Module */
var Module = (function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var status = document.getElementById('status');
  var query = new URLSearchParams(location.search);
  // A run with a script, a frame count or the bot is automation: no fullscreen and no offline
  // copy for it.
  var automated = query.has('script') || query.getAll('arg').some(function (a) {
    return a === '--frames' || a === '--autoplay' || a === '--headless' || a === '--screenshot';
  });

  // A WebGL context lost (a phone reclaiming the GPU) leaves a dead picture: say so.
  canvas.addEventListener('webglcontextlost', function (e) {
    e.preventDefault();
    status.textContent = 'The picture was lost; reload the page to go on.';
    status.hidden = false;
  });

  function firstTouch() {
    window.removeEventListener('pointerdown', firstTouch, true);
    window.removeEventListener('keydown', firstTouch, true);
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
    if (automated || document.fullscreenElement) return;
    var root = document.documentElement;
    var full = root.requestFullscreen ? root.requestFullscreen({ navigationUI: 'hide' }) : null;
    if (full && full.then) {
      full.then(function () {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
      }).catch(function () { /* not allowed here (desktop, iOS): play in the page */ });
    }
  }
  window.addEventListener('pointerdown', firstTouch, true);
  window.addEventListener('keydown', firstTouch, true);

  // The insets of a notch or rounded corners, in CSS pixels (env(safe-area-inset-*) on #safe).
  function safeArea() {
    var s = getComputedStyle(document.getElementById('safe'));
    return {
      top: parseFloat(s.paddingTop) || 0, right: parseFloat(s.paddingRight) || 0,
      bottom: parseFloat(s.paddingBottom) || 0, left: parseFloat(s.paddingLeft) || 0
    };
  }

  // The game keeps its on-screen controls inside the safe area.
  function giveSafeArea() {
    if (!Module.calledRun || !Module._ember_web_safe_area) return;
    var a = safeArea();
    Module._ember_web_safe_area(a.left, a.top, a.right, a.bottom);
  }
  window.addEventListener('resize', giveSafeArea);
  window.addEventListener('orientationchange', giveSafeArea);

  if (!automated && 'serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(function () { /* installable only */ });
  }

  return {
    canvas: canvas,
    safeArea: safeArea,
    onRuntimeInitialized: function () { setTimeout(giveSafeArea, 0); },
    setStatus: function (text) {
      // Emscripten reports the download as "Downloading data... (a/b)".
      status.hidden = !text;
      status.textContent = text ? text.replace(/\.\.\./, '…') : '';
    },
    onAbort: function (what) {
      status.hidden = false;
      status.textContent = 'The game stopped: ' + what;
    }
  };
})();
