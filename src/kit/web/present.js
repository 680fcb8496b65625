// The game's frames onto the canvas: the window's pixels are already in the
// image data's byte order, so an ImageData over the heap itself needs no
// copy, and putImageData takes only the rectangle that changed.
var Module = typeof Module !== "undefined" ? Module : {};
(function() {
  var shown = null;  // { context, image } for the canvas and surface of last time
  Module["sevenDownPut"] = function(pixels, width, height, x, y, w, h) {
    var canvas = Module["canvas"];
    // The heap's buffer is replaced when memory grows: the old view is dead.
    if (!shown || shown.canvas !== canvas || shown.image.data.buffer !== HEAPU8.buffer ||
        shown.pixels !== pixels || shown.image.width !== width || shown.image.height !== height) {
      var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
      shown = { canvas: canvas, context: canvas.getContext("2d"), pixels: pixels, image: new ImageData(bytes, width, height) };
    }
    shown.context.putImageData(shown.image, 0, 0, x, y, w, h);
  };
})();
