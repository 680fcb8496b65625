// What the page spends outside the game's code: the present of the window's
// pixels into the canvas (the page's own, and SDL's copy where it makes
// one; JavaScript, the same with ASYNCIFY or without),
// and the waits of the yields an ASYNCIFY build makes (SDL hands the tab
// back at every present), from setting the timer to its firing.
(function() {
  // Strict in here only: emscripten pastes this file into its own script.
  // Its optimiser drops the line from the page, so what it keeps is node
  // --check reading the file as strict.
  "use strict";
  Module["sevenDownCopyMs"] = 0;
  Module["sevenDownYieldMs"] = 0;
  Module["sevenDownYields"] = 0;
  function timed(body) {
    return function() {
      var started = performance.now();
      var result = body.apply(this, arguments);
      Module["sevenDownCopyMs"] += performance.now() - started;
      return result;
    };
  }
  for (var code in ASM_CONSTS) {
    if (String(ASM_CONSTS[code]).indexOf("SDL2.ctx.putImageData(SDL2.image") >= 0) ASM_CONSTS[code] = timed(ASM_CONSTS[code]);
  }
  if (Module["sevenDownPut"]) Module["sevenDownPut"] = timed(Module["sevenDownPut"]);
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
