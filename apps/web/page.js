// The page around the game: fits the canvas to the window at the game's 3:4 shape, hands the
// options from the address to the game, and once it has started turns the browser's events into
// the game's: pointers into touches, Escape and the browser's back into the back key, a hidden
// tab into the background. With ?lockstep=1 the game runs only through window.princess.advance
// (the browser test's way of playing exactly as the simulator does). With ?record=1 the page
// writes down what the player does as a simulator script, offered by a link to download.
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

  // The canvas keeps the design's shape and fills as much of the window as it can; its pixels
  // are fixed when the game starts (the device's pixels), later resizes only scale it.
  function fitToWindow() {
    const width = Math.min(window.innerWidth, window.innerHeight * DESIGN_WIDTH / DESIGN_HEIGHT);
    canvas.style.width = Math.floor(width) + 'px';
    canvas.style.height = Math.floor(width * DESIGN_HEIGHT / DESIGN_WIDTH) + 'px';
  }
  fitToWindow();
  const ratio = window.devicePixelRatio || 1;
  canvas.width = Math.max(1, Math.round(parseFloat(canvas.style.width) * ratio));
  canvas.height = Math.max(1, Math.round(parseFloat(canvas.style.height) * ratio));
  window.addEventListener('resize', fitToWindow);

  function canvasPoint(event) {
    const box = canvas.getBoundingClientRect();
    const x = (event.clientX - box.left) * canvas.width / box.width;
    const y = (event.clientY - box.top) * canvas.height / box.height;
    // A finger that slides off the canvas is still the game's until it lifts.
    return [Math.min(Math.max(x, 0), canvas.width), Math.min(Math.max(y, 0), canvas.height)];
  }

  function listen(page) {
    const fingers = new Set();
    const touch = (phase, event) => {
      const [x, y] = canvasPoint(event);
      Module._princess_touch(page, phase, event.pointerId, x, y);
    };
    canvas.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      canvas.focus();
      // A mouse touches with its main button only; the others stay the browser's.
      if (event.pointerType === 'mouse' && event.button !== 0) return;
      if (fingers.has(event.pointerId)) return;
      fingers.add(event.pointerId);
      canvas.setPointerCapture(event.pointerId);
      touch(0, event);
    });
    canvas.addEventListener('pointermove', (event) => {
      if (fingers.has(event.pointerId)) touch(1, event);
    });
    const lift = (phase) => (event) => {
      if (!fingers.delete(event.pointerId)) return;
      touch(phase, event);
    };
    canvas.addEventListener('pointerup', lift(2));
    canvas.addEventListener('pointercancel', lift(3));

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
    printErr: (text) => console.warn(text),
    princessStarted(page) {
      status.remove();
      listen(page);
      if (lockstep) Module._princess_advance(page, 0);
      window.princess = testHooks(page);
      if (record) offerRecording(window.princess);
    },
    onAbort(what) { status.textContent = 'The game stopped: ' + what; },
    setStatus(text) { if (text && status.isConnected) status.textContent = text; },
  };
})();
