// What the page spends outside the game's code: SDL's copy of the window's
// pixels into the canvas (JavaScript, the same with ASYNCIFY or without),
// and the waits of the yields an ASYNCIFY build makes (SDL hands the tab
// back at every present), from setting the timer to its firing.
(function() {
  Module["sevenDownCopyMs"] = 0;
  Module["sevenDownYieldMs"] = 0;
  Module["sevenDownYields"] = 0;
  for (var code in ASM_CONSTS) {
    var body = ASM_CONSTS[code];
    if (String(body).indexOf("SDL2.ctx.putImageData(SDL2.image") < 0) continue;
    ASM_CONSTS[code] = (function(body) {
      return function() {
        var started = performance.now();
        var result = body.apply(this, arguments);
        Module["sevenDownCopyMs"] += performance.now() - started;
        return result;
      };
    })(body);
  }
  var set = setTimeout;
  setTimeout = function(callback, ms) {
    var rest = Array.prototype.slice.call(arguments, 2);
    var started = performance.now();
    ++Module["sevenDownYields"];
    return set(function() {
      Module["sevenDownYieldMs"] += performance.now() - started;
      return callback.apply(this, rest);
    }, ms);
  };
})();
