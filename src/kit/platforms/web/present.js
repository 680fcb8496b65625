// The game's frames on the canvas, at the page's scale.
//
// The window's pixels are already in the image data's byte order, so an
// ImageData over the heap itself needs no copy, and putImageData takes only
// the rectangle that changed. The canvas's backing store is the window's
// size, the game's times the scale; its CSS size stays the game's.
var Module = typeof Module !== "undefined" ? Module : {};
(function() {
  // Strict in here only: emscripten pastes this file into its own script.
  // Its optimiser drops the line from the page, so what it keeps is node
  // --check reading the file as strict.
  "use strict";
  // ?scale=1|2|3 in the page's address is the desktop's SEVENDOWN_SCALE.
  var asked = new URLSearchParams(window.location.search).get("scale");
  if (asked === "1" || asked === "2" || asked === "3") {
    Module["preRun"] = [].concat(Module["preRun"] || [], [function() { ENV["SEVENDOWN_SCALE"] = asked; }]);
  }

  // A page that sizes the canvas by CSS keeps it so; otherwise it would
  // grow with its backing store (the test SDL makes: a 1 x 1 canvas is 1 x 1).
  var canvas = Module["canvas"];
  if (canvas) {
    var width = canvas.width, height = canvas.height;
    canvas.width = canvas.height = 1;
    var box = canvas.getBoundingClientRect();
    if (Math.floor(box.width) === 1 && Math.floor(box.height) === 1) {
      canvas.style.width = width + "px";
      canvas.style.height = height + "px";
    }
    canvas.width = width;
    canvas.height = height;
  }

  // The scale may have changed: the device pixel ratio (a zoom, another
  // screen), or the page's layout, which says so with 'sevendown-scale'.
  // A zoom also resizes the window, and the resolution's media query does
  // not fire for every change (not for DevTools' emulated ratio).
  var ratio = window.devicePixelRatio;
  function changed() {
    ratio = window.devicePixelRatio;
    if (Module["calledRun"] && Module["_SevenDownScaleChanged"]) Module["_SevenDownScaleChanged"]();
  }
  function watchRatio() {
    var query = window.matchMedia("(resolution: " + window.devicePixelRatio + "dppx)");
    query.addEventListener("change", function once() {
      query.removeEventListener("change", once);
      watchRatio();
      if (window.devicePixelRatio !== ratio) changed();
    });
  }
  if (window.matchMedia) watchRatio();
  window.addEventListener("resize", function() {
    if (window.devicePixelRatio !== ratio) changed();
  });
  window.addEventListener("sevendown-scale", changed);

  var shown = null;  // the ImageData over the surface put last time, and where
  Module["sevenDownPut"] = function(pixels, width, height, x, y, w, h) {
    var canvas = Module["canvas"];
    // The heap's buffer is replaced when memory grows: the old view is dead.
    if (!shown || shown.canvas !== canvas || shown.image.data.buffer !== HEAPU8.buffer || shown.pixels !== pixels ||
        shown.image.width !== width || shown.image.height !== height) {
      var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
      shown = { canvas: canvas, context: canvas.getContext("2d"), pixels: pixels, image: new ImageData(bytes, width, height) };
    }
    shown.context.putImageData(shown.image, 0, 0, x, y, w, h);
  };
})();
