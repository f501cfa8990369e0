// The page around the game: sizes the canvas, hands the options from the address to the game,
// and once it has started turns the browser's events into the game's: pointers into touches,
// Escape and the browser's back into the back key, a hidden tab into the background. It also
// keeps the page for playing offline (service-worker.js). With ?lockstep=1 the game runs only
// through window.princess.advance (the browser test's way of playing exactly as the simulator
// does). With ?record=1 the page writes down what the player does as a simulator script, offered
// by a link to download.
'use strict';

var Module = (function () {
  const DESIGN_WIDTH = 768;
  const DESIGN_HEIGHT = 1024;
  const params = new URLSearchParams(window.location.search);
  const lockstep = params.get('lockstep') === '1';
  const language = (params.get('lang') || navigator.language || 'en').slice(0, 2).toLowerCase();
  const seed = params.get('seed');
  const record = params.get('record') === '1';
  const canvas = document.getElementById('game');
  const status = document.getElementById('status');
  // The view the game was launched on, in pixels: touches are handed over in it whatever size
  // the canvas has since been given.
  const view = { width: 1, height: 1 };

  // A phone or tablet held upright shows the game on the whole screen, stretched as the device
  // build's exact fit does; anywhere else the canvas keeps the design's 3:4 shape and fills as
  // much of the window as it can.
  // (A laptop's touch screen leaves a fine pointer, its mouse or pad, as the primary one.)
  function fillsTheScreen() {
    const touchScreen = window.matchMedia('(pointer: coarse)').matches;
    return touchScreen && window.innerHeight >= window.innerWidth;
  }

  function shownSize() {
    if (fillsTheScreen())
      return { width: window.innerWidth, height: window.innerHeight };
    const width = Math.floor(Math.min(window.innerWidth,
                                      window.innerHeight * DESIGN_WIDTH / DESIGN_HEIGHT));
    return { width: width, height: Math.floor(width * DESIGN_HEIGHT / DESIGN_WIDTH) };
  }

  // The canvas has as many pixels as it is shown with, so the picture is never stretched by the
  // browser. True when its pixel size changed.
  function fitCanvas() {
    const shown = shownSize();
    canvas.style.width = shown.width + 'px';
    canvas.style.height = shown.height + 'px';
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(shown.width * ratio));
    const height = Math.max(1, Math.round(shown.height * ratio));
    if (canvas.width === width && canvas.height === height)
      return false;
    canvas.width = width;
    canvas.height = height;
    return true;
  }
  fitCanvas();

  // Every resize, rotation or change of the pixel ratio (a zoom, a window dragged to another
  // screen) sizes the canvas again, and the game draws across its new pixels.
  function followTheWindow() {
    const refit = () => {
      if (fitCanvas())
        Module._princess_resize_surface(canvas.width, canvas.height);
    };
    window.addEventListener('resize', refit);
    window.addEventListener('orientationchange', refit);
    const watchRatio = () => {
      const query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
      query.addEventListener('change', () => {
        refit();
        watchRatio();
      }, { once: true });
    };
    watchRatio();
    // A context given back after a loss draws on the canvas as it is now.
    canvas.addEventListener('webglcontextrestored', () => setTimeout(() => {
      Module._princess_resize_surface(canvas.width, canvas.height);
    }, 0));
  }

  // Where a pointer is on the game's view, in the launch view's pixels (origin top-left).
  function viewPoint(event) {
    const box = canvas.getBoundingClientRect();
    const x = (event.clientX - box.left) * view.width / box.width;
    const y = (event.clientY - box.top) * view.height / box.height;
    // A finger that slides off the canvas is still the game's until it lifts.
    return [Math.min(Math.max(x, 0), view.width), Math.min(Math.max(y, 0), view.height)];
  }

  // Pointers are the game's touches. A pointer is the game's from the moment it goes down on
  // the canvas, before anything that may throw (capturing it can), and it is let go wherever it
  // lifts: the window hears that too when the canvas could not capture it.
  function listenToPointers(page) {
    const fingers = new Set();
    const touch = (phase, event) => {
      const [x, y] = viewPoint(event);
      Module._princess_touch(page, phase, event.pointerId, x, y);
    };
    canvas.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      // A mouse touches with its main button only; the others stay the browser's.
      if (event.pointerType === 'mouse' && event.button !== 0) return;
      if (fingers.has(event.pointerId)) return;
      fingers.add(event.pointerId);
      touch(0, event);
      canvas.focus();
      try {
        canvas.setPointerCapture(event.pointerId);
      } catch (error) {
        // Without the capture the window still hears the pointer move and lift.
      }
    });
    window.addEventListener('pointermove', (event) => {
      if (fingers.has(event.pointerId)) touch(1, event);
    });
    const lift = (phase) => (event) => {
      if (!fingers.delete(event.pointerId)) return;
      touch(phase, event);
    };
    window.addEventListener('pointerup', lift(2));
    window.addEventListener('pointercancel', lift(3));
  }

  function listen(page) {
    listenToPointers(page);
    window.addEventListener('keydown', (event) => {
      if (event.key === 'Escape' && !event.repeat) {
        event.preventDefault();
        Module._princess_back_key(page);
      }
    });
    // The browser's back (a phone's back gesture) is the game's back key: one entry of our own
    // stays on the history, and going back from it comes back to it.
    history.pushState({ princess: true }, '');
    window.addEventListener('popstate', () => {
      Module._princess_back_key(page);
      history.pushState({ princess: true }, '');
    });
    document.addEventListener('visibilitychange', () => {
      if (document.hidden) Module._princess_hidden(page);
      else Module._princess_visible(page);
    });

    const frame = (now) => {
      Module._princess_animation_frame(page, now / 1000);
      window.requestAnimationFrame(frame);
    };
    window.requestAnimationFrame(frame);
  }

  // Once the game runs, everything it needs is in the browser's cache: the worker keeps it from
  // there (checked against the server, so nothing is downloaded twice) for the visits without a
  // network. Only pages served over a secure origin (or this machine) may have one.
  function keepForOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('service-worker.js').catch((error) => {
      console.warn('page: the game cannot be kept for offline play: ' + error.message);
    });
  }

  function takeText(pointer) {
    const text = Module.UTF8ToString(pointer);
    Module._free(pointer);
    return text;
  }

  function testHooks(page) {
    return {
      lockstep: lockstep,
      advance(frames) { Module._princess_advance(page, frames | 0); },
      frame() { return Module._princess_frames(page); },
      centreOf(name) {
        const text = Module.ccall('princess_centre_of', 'number', ['number', 'string'], [page, name]);
        return JSON.parse(takeText(text));
      },
      // Where a mouse event lands on a design point (origin bottom-left).
      designToClient(x, y) {
        const box = canvas.getBoundingClientRect();
        return { x: box.left + x * box.width / DESIGN_WIDTH,
                 y: box.top + (DESIGN_HEIGHT - y) * box.height / DESIGN_HEIGHT };
      },
      java(method, argument) {
        return Module.ccall('princess_native_method', 'number', ['number', 'string', 'string'],
                            [page, method, argument || '']) === 1;
      },
      dump() { Module._princess_dump(page); },
      // A touch handed to the game as the host hands it, unchecked by this page.
      touch(phase, id, x, y) { Module._princess_touch(page, phase, id, x, y); },
      recording() { return takeText(Module._princess_recording(page)); },
      background() { Module._princess_hidden(page); },
      foreground() { Module._princess_visible(page); },
    };
  }

  function offerRecording(hooks) {
    const link = document.createElement('a');
    link.id = 'recording';
    link.textContent = 'Download the recording';
    link.download = 'recording.sim';
    link.addEventListener('click', () => {
      if (link.href) URL.revokeObjectURL(link.href);
      link.href = URL.createObjectURL(new Blob([hooks.recording()], { type: 'text/plain' }));
    });
    document.body.appendChild(link);
  }

  return {
    canvas: canvas,
    arguments: (lockstep ? ['--lockstep'] : []).concat(record ? ['--record'] : [],
                                                       ['--lang', language],
                                                       seed !== null ? ['--seed', seed] : []),
    // Every log line is already on the console as a trace event; the copy the engine writes to
    // its standard error would only say it again.
    preRun: [function () { ENV.PRINCESS_QUIET = '1'; }],
    printErr: (text) => console.warn(text),
    princessStarted(page) {
      status.remove();
      view.width = canvas.width;
      view.height = canvas.height;
      listen(page);
      followTheWindow();
      if (lockstep) Module._princess_advance(page, 0);
      window.princess = testHooks(page);
      keepForOffline();
      if (record) offerRecording(window.princess);
    },
    onAbort(what) { status.textContent = 'The game stopped: ' + what; },
    setStatus(text) { if (text && status.isConnected) status.textContent = text; },
  };
})();
