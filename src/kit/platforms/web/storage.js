// The folder the game saves in, kept in the browser: IndexedDB's records are
// read into the page's memory before main runs, and a saved file is put
// back at once. A save waits for its turn among the site's tabs and reads
// the stored file again first, so that the game adds its rows to what
// another tab saved meanwhile, as a save on the desktop does under its
// folder's lock. IndexedDB may not finish when the page is going away, so
// each save is also copied to localStorage at once; a copy newer than what
// reached IndexedDB wins at start-up. Where IndexedDB is missing or denied
// the game plays and keeps nothing, and the page says so from the start.
var Module = typeof Module !== "undefined" ? Module : {};
(function() {
  // Strict in here only: emscripten pastes this file into its own script.
  // Its optimiser drops the line from the page, so what it keeps is node
  // --check reading the file as strict.
  "use strict";
  var folder = "/save";
  var prefix = "7down:";
  // The records as the page has always kept them, so that a table saved
  // by an earlier version is read: {timestamp, mode, contents} by path.
  var databaseName = folder, databaseVersion = 21, storeName = "FILE_DATA";
  var regularFile = 0x81b6;  // S_IFREG | 0666
  // A save is on disk when it is done, not only in the browser's memory.
  var strict = {durability: "strict"};
  var database = null;       // null: this browser keeps nothing
  var fromCopy = {};         // paths whose bytes at start-up were localStorage's
  var unreadable = null;     // the file the game could not read, if one
  var leaving = false, onLeaving = null, endTurn = null;

  function copyKey(path) { return prefix + "copy:" + path; }
  function syncedKey(path) { return prefix + "synced:" + path; }
  function inFolder(path) { return typeof path === "string" && path.lastIndexOf("/") === folder.length && path.indexOf(folder + "/") === 0; }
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
  function storage() { try { return window.localStorage || null; } catch (e) { return null; } }

  // A copy as a save writes it, or null: anything else is passed over.
  function readCopy(local, path) {
    try {
      var copy = JSON.parse(local.getItem(copyKey(path)));
      if (!copy || typeof copy.time !== "number" || !isFinite(copy.time) || typeof copy.bytes !== "string") return null;
      return {time: copy.time, bytes: fromBase64(copy.bytes)};
    } catch (e) {
      return null;
    }
  }
  function forgetCopy(local, path) {
    try {
      local.removeItem(copyKey(path));
      local.removeItem(syncedKey(path));
    } catch (e) {
    }
  }
  // A copy is only ever newer than IndexedDB's record or the same bytes:
  // a copy that could not be written or marked as stored is removed.
  function newerCopy(local, path) {
    var copy = local && readCopy(local, path);
    if (!copy) return null;
    var synced = Number(local.getItem(syncedKey(path))) || 0;
    return copy.time > synced ? copy.bytes : null;
  }

  // Makes the file in memory what its record holds; no record, no file. A
  // record that is not what a save writes is a file with nothing in it,
  // which the game cannot read: its read error, and the ended page offers
  // to set the record aside.
  function place(path, record) {
    try {
      if (record === undefined) return FS.unlink(path);
      var contents = record && typeof record === "object" ? record.contents : undefined;
      if (record && typeof record.mode === "number" && FS.isDir(record.mode)) return;
      var bytes = ArrayBuffer.isView(contents) ? new Uint8Array(contents.buffer, contents.byteOffset, contents.byteLength)
                : contents instanceof ArrayBuffer ? new Uint8Array(contents) : new Uint8Array(0);
      FS.writeFile(path, bytes);
    } catch (e) {
      // No file to remove; or a name the folder cannot hold, which no save
      // of the game's writes.
    }
  }

  function settled(request) {
    return new Promise(function(resolve, reject) {
      request.onsuccess = function() { resolve(request.result); };
      request.onerror = function(event) {
        event.preventDefault();
        reject(request.error);
      };
    });
  }
  function finished(transaction) {
    return new Promise(function(resolve, reject) {
      transaction.oncomplete = function() { resolve(); };
      transaction.onabort = function() { reject(transaction.error || new Error("aborted")); };
    });
  }
  // null where there is none (some browsers' private modes) or it is denied
  // (an opaque origin, a sandboxed frame).
  function openDatabase() {
    var factory = null, request;
    try {
      factory = window.indexedDB || null;
      request = factory && factory.open(databaseName, databaseVersion);
    } catch (e) {
      request = null;
    }
    if (!request) return Promise.resolve(null);
    request.onupgradeneeded = function() {
      var names = request.result.objectStoreNames;
      var store = names.contains(storeName) ? request.transaction.objectStore(storeName) : request.result.createObjectStore(storeName);
      if (!store.indexNames.contains("timestamp")) store.createIndex("timestamp", "timestamp", {unique: false});
    };
    return settled(request).catch(function(error) {
      console.error("7down: IndexedDB cannot be opened: " + error);
      return null;
    });
  }
  // Every record, as [path, value].
  function readAll() {
    var records = [], transaction = database.transaction(storeName, "readonly");
    var cursor = transaction.objectStore(storeName).openCursor();
    cursor.onsuccess = function() {
      if (!cursor.result) return;
      records.push([cursor.result.key, cursor.result.value]);
      cursor.result.continue();
    };
    return finished(transaction).then(function() { return records; });
  }

  Module["preRun"] = [].concat(Module["preRun"] || [], [function() {
    FS.mkdir(folder);
    FS.chdir(folder);
    addRunDependency("7down-storage");
    openDatabase()
        .then(function(opened) {
          database = opened;
          return database ? readAll() : [];
        })
        .then(function(records) {
          records.forEach(function(record) {
            if (inFolder(record[0])) place(record[0], record[1]);
          });
          var local = storage();
          for (var i = 0; local && i < local.length; ++i) {
            var key = local.key(i);
            if (key.indexOf(prefix + "copy:") !== 0) continue;
            var path = key.substring((prefix + "copy:").length);
            var bytes = inFolder(path) && newerCopy(local, path);
            if (!bytes) continue;
            place(path, {contents: bytes});
            fromCopy[path] = true;
          }
        })
        .catch(function(error) {
          console.error("7down: IndexedDB cannot be read: " + error);
          database = null;
        })
        .then(function() {
          if (!database && Module["storageMissing"]) Module["storageMissing"]();
          removeRunDependency("7down-storage");
        });
  }]);

  // The kit's read error names the file the game could not read.
  var printErr = Module["printErr"] || console.error.bind(console);
  Module["printErr"] = function(text) {
    var failed = /^Error reading from stream \("(.*)": /.exec(text);
    if (failed) {
      var path = failed[1].charAt(0) === "/" ? failed[1] : folder + "/" + failed[1];
      if (inFolder(path)) unreadable = path;
    }
    printErr(text);
  };

  // The page going away (pagehide, as process.cpp's listener ends the
  // program) has no time for IndexedDB or a lock: what is stored now is the
  // localStorage copy, when there is one. A page only hidden saves as ever,
  // in its turn, and plays on. Registered before process.cpp's listener.
  function goingAway() {
    leaving = true;
    if (onLeaving) onLeaving();
  }
  addEventListener("pagehide", goingAway);
  addEventListener("pageshow", function() { leaving = false; });
  function copyNow(path) {
    var local = storage(), copy = local && readCopy(local, path);
    if (copy) place(path, {contents: copy.bytes});
  }

  // Resolves with the function that ends the save's turn, or with null when
  // waitMs passed first. Without Web Locks (not a secure context) a save
  // has no turn to wait for.
  function takeTurn(waitMs) {
    var locks = null;
    try {
      locks = navigator.locks || null;
    } catch (e) {
    }
    if (!locks) return Promise.resolve(function() {});
    return new Promise(function(resolve) {
      var controller = new AbortController();
      var timer = setTimeout(function() { controller.abort(); }, waitMs);
      try {
        locks.request(prefix + "save", {signal: controller.signal}, function() {
          clearTimeout(timer);
          return new Promise(function(release) { resolve(release); });
        }).catch(function() { resolve(null); });
      } catch (e) {
        clearTimeout(timer);
        resolve(function() {});
      }
    });
  }

  // The start of a save of path: its turn, and the file in memory as it is
  // stored now. answer(0), or answer(1) when another tab kept its turn for
  // waitMs. The program runs on in answer: it is called at once, or from an
  // event or a timer, never from a promise (files.cpp).
  Module["sevenDownBeginSave"] = function(path, waitMs, answer) {
    if (!database) return answer(0);
    if (leaving) {
      copyNow(path);
      return answer(0);
    }
    function settle(status) {
      if (!answer) return;
      var then = answer;
      answer = onLeaving = null;
      then(status);
    }
    // In the pagehide event itself.
    onLeaving = function() {
      copyNow(path);
      settle(0);
    };
    takeTurn(waitMs).then(function(release) {
      if (!release) return setTimeout(settle, 0, 1);
      if (!answer) return release();  // the page went meanwhile and saved without it
      endTurn = release;
      var request;
      try {
        request = database.transaction(storeName, "readonly").objectStore(storeName).get(path);
      } catch (error) {
        console.error("7down: the stored " + path + " cannot be read: " + error);
        return setTimeout(settle, 0, 0);
      }
      request.onsuccess = function() {
        if (!answer) return;
        var copy = newerCopy(storage(), path);
        place(path, copy ? {contents: copy} : request.result);
        settle(0);
      };
      request.onerror = function(event) {
        event.preventDefault();
        console.error("7down: the stored " + path + " cannot be read: " + request.error);
        settle(0);
      };
    });
  };
  Module["sevenDownEndSave"] = function() {
    if (endTurn) endTurn();
    endTurn = null;
  };
  // A program that ends in the middle of a save must not keep the other
  // tabs waiting: the ended page stays.
  ["onExit", "onAbort"].forEach(function(name) {
    var then = Module[name];
    Module[name] = function(what) {
      Module["sevenDownEndSave"]();
      if (then) then(what);
    };
  });

  // answer(0) once the bytes are in IndexedDB, or when this browser keeps
  // nothing (the page said so at start); answer(1) for the save's write
  // error. As with the turn, answer is called at once or from an event.
  Module["sevenDownKeep"] = function(path, bytes, answer) {
    if (!database) return answer(0);
    var time = Date.now(), local = storage();
    try {
      if (local) local.setItem(copyKey(path), JSON.stringify({time: time, bytes: toBase64(bytes)}));
    } catch (e) {
      // Full or forbidden: IndexedDB still keeps it, and an older copy must
      // not win over it.
      forgetCopy(local, path);
    }
    var transaction;
    try {
      transaction = database.transaction(storeName, "readwrite", strict);
      transaction.objectStore(storeName).put({timestamp: new Date(time), mode: regularFile, contents: bytes}, path);
    } catch (e) {
      return answer(1);
    }
    transaction.oncomplete = function() {
      try {
        if (local) local.setItem(syncedKey(path), String(time));
      } catch (e) {
        forgetCopy(local, path);
      }
      answer(0);
    };
    transaction.onabort = function() {
      console.error("7down: IndexedDB did not take " + path + ": " + transaction.error);
      answer(1);
    };
  };

  // The stored file the game could not read, when the program ended over
  // it: the ended page offers a fresh table then.
  Module["sevenDownUnreadable"] = function() { return database ? unreadable : null; };
  // Moves that file's record to a name of its own beside it, so that the
  // next start finds none and begins with a fresh table; nothing is lost.
  Module["sevenDownSetAside"] = function() {
    var path = unreadable, local = storage();
    if (!database || !path) return Promise.resolve();
    return Promise.resolve().then(function() {
      var stamp = new Date().toISOString().replace(/[:.]/g, "-");
      var transaction = database.transaction(storeName, "readwrite", strict), store = transaction.objectStore(storeName);
      var request = store.get(path);
      request.onsuccess = function() {
        var kept = request.result;
        // What the game read came from the copy: those are the bytes to keep.
        if (fromCopy[path]) kept = {timestamp: new Date(), mode: regularFile, contents: FS.readFile(path)};
        if (kept !== undefined) store.put(kept, path + ".damaged-" + stamp);
        store.delete(path);
      };
      return finished(transaction);
    }).then(function() {
      if (local) forgetCopy(local, path);
    });
  };
})();
