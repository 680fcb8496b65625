// Run in the page (puppeteer serialises it), by the figures and the tests.
"use strict";

// The game's frames, told apart by the deadlines its frame wait hands this
// probe (a frame may wait in several sleeps, all to its deadline); the
// page's timers and the frames put on the canvas. With sevenDownWhole set, the
// window loses and gains the focus before each timer the game waits on (SDL
// drops a gain without a loss before it), which the kit takes as the
// window's pixels lost, as after an expose: every frame is drawn whole and
// put on the canvas, as frame_bench's repaint/level5 draws it.
const countFrames = () => {
  window.sevenDownFrames = 0;
  let lastDeadline = null;
  window.sevenDownWaitProbe = (deadlineMs) => {
    if (deadlineMs !== lastDeadline) ++window.sevenDownFrames;
    lastDeadline = deadlineMs;
  };
  window.sevenDownTimers = 0;
  window.sevenDownWhole = false;
  window.sevenDownPresents = 0;
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(...args) {
    ++window.sevenDownPresents;
    return put.apply(this, args);
  };
  const set = window.setTimeout;
  // The main thread's time in the game: from a timer it waits on firing to
  // its next wait (ASYNCIFY runs it on from the timer, to the next sleep).
  window.sevenDownBusyMs = 0;
  let started = null;
  window.setTimeout = function(callback, ms, ...rest) {
    ++window.sevenDownTimers;
    if (started !== null) window.sevenDownBusyMs += performance.now() - started;
    started = null;
    const frame = function() {
      started = performance.now();
      if (window.sevenDownWhole) {
        window.dispatchEvent(new FocusEvent("blur"));
        window.dispatchEvent(new FocusEvent("focus"));
      }
      return callback.apply(this, arguments);
    };
    return set.call(window, frame, ms, ...rest);
  };
};

module.exports = { countFrames };
