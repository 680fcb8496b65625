// The folder the game saves in, kept in IndexedDB: mounted and filled before
// main runs, synced after each save. IndexedDB may not finish when the page
// is going away, so each save is also copied to localStorage at once, and
// at start-up the newer of the two wins.
var Module = typeof Module !== "undefined" ? Module : {};
(function() {
  var folder = "/save";
  var prefix = "7down:";
  function copyKey(path) { return prefix + "copy:" + path; }
  function syncedKey(path) { return prefix + "synced:" + path; }
  function toBase64(bytes) {
    var text = "";
    for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }
  function fromBase64(text) {
    var raw = atob(text), bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }
  function storage() { try { return window.localStorage; } catch (e) { return null; } }

  Module["preRun"] = [].concat(Module["preRun"] || [], [function() {
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    FS.chdir(folder);
    addRunDependency("7down-storage");
    FS.syncfs(true, function(error) {
      if (error) console.error("7down: IndexedDB could not be read: " + error);
      var local = storage();
      for (var i = 0; local && i < local.length; ++i) {
        var key = local.key(i);
        if (key.indexOf(prefix + "copy:") !== 0) continue;
        var path = key.substring((prefix + "copy:").length);
        var copy = JSON.parse(local.getItem(key));
        var synced = Number(local.getItem(syncedKey(path)) || 0);
        if (copy.time > synced) FS.writeFile(path, fromBase64(copy.bytes));
      }
      removeRunDependency("7down-storage");
    });
  }]);

  // 0 once the bytes are in IndexedDB; the save's write error otherwise.
  Module["sevenDownKeep"] = function(path, bytes) {
    var time = Date.now(), local = storage();
    try {
      if (local) local.setItem(copyKey(path), JSON.stringify({time: time, bytes: toBase64(bytes)}));
    } catch (e) {
      // Full or forbidden: IndexedDB still keeps it.
    }
    return new Promise(function(resolve) {
      FS.syncfs(false, function(error) {
        if (error) return resolve(1);
        if (local) local.setItem(syncedKey(path), String(time));
        resolve(0);
      });
    });
  };
})();
