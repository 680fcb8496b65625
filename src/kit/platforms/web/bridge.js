// The page's side of the program: every import of bridge.h and what they
// stand on, linked as emscripten's --js-library. Every name the program,
// this file and the page share starts with sevenDown (SevenDown in C):
// Module's properties, window's globals, the page's events.
//
// Emscripten copies each entry's text into the program's script, without
// this file's scope around it: the helpers run once as the script loads
// (their postset), before main, and the imports reach them through Module.
mergeInto(LibraryManager.library, {
  // The folder the game saves in, kept in the browser: IndexedDB's records are
  // read into the page's memory before main, and a saved file is put back at
  // once. A save waits for its turn among the site's tabs and reads the
  // stored file again first, so that the game adds its rows to what another
  // tab saved meanwhile, as a save on the desktop does under its folder's
  // lock. IndexedDB may not finish when the page is going away, so each save
  // is also copied to localStorage at once. What is read is the newest of the
  // stored tables that is whole (the page says what whole is). Where
  // IndexedDB is missing, denied or never answers, the game plays and keeps
  // nothing, and the page says so.
  $sevenDownStorage__deps: ["$FS"],
  $sevenDownStorage__postset: "sevenDownStorage();",
  $sevenDownStorage: function() {
    "use strict";
    var folder = "/save";
    var prefix = "7down:";
    // The records as the page has always kept them, so that a table saved
    // by an earlier version is read: {timestamp, mode, contents} by path.
    var databaseName = folder, databaseVersion = 21, storeName = "FILE_DATA";
    var regularFile = 0x81b6;  // S_IFREG | 0666
    // A save is on disk when it is done, not only in the browser's memory.
    var strict = {durability: "strict"};
    // How long the open may take once another tab blocks it, and at all:
    // then the game plays without storage, rather than on a white page.
    var blockedMs = 3000, openMs = 8000;
    var database = null;       // null: this browser keeps nothing
    var placedTime = {};       // by path: the time of the table in memory
    var unreadable = null;     // the file the game could not read, if one
    var adopted = {};          // by path: stand-ins of gone tabs the table read holds
    var leaving = false, onLeaving = null, endTurn = null;
    var offered = null;        // a turn granted for a save asked again, with the record read in it
    var retrying = false;      // such a turn asked for
    var locks = null;
    try {
      locks = navigator.locks || null;
    } catch (e) {
    }
    // This tab's name among the site's. Its lock is held while the tab lives,
    // so that another tab can tell a stand-in whose tab is gone.
    var tab = String(Date.now()) + "-" + Math.random().toString(36).slice(2);
    if (locks) locks.request(prefix + "tab:" + tab, function() { return new Promise(function() {}); }).catch(function() {});

    function copyKey(path) { return prefix + "copy:" + path; }
    function standInKey(path) { return prefix + "standin:" + tab + ":" + path; }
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
    function remove(local, key) {
      try {
        if (local) local.removeItem(key);
      } catch (e) {
      }
    }
    // Whether bytes are a whole file as the game writes path: the page's
    // answer, where it gives one.
    function whole(path, bytes) {
      var check = Module["sevenDownWhole"];
      return typeof check !== "function" || Boolean(check(path, bytes));
    }

    // A copy or stand-in as a save writes it, or null: anything else is
    // passed over.
    function readCopy(local, key) {
      try {
        var copy = JSON.parse(local.getItem(key));
        if (!copy || typeof copy.time !== "number" || !isFinite(copy.time) || typeof copy.bytes !== "string") return null;
        return {time: copy.time, bytes: fromBase64(copy.bytes)};
      } catch (e) {
        return null;
      }
    }
    function recordBytes(record) {
      var contents = record && typeof record === "object" ? record.contents : undefined;
      return ArrayBuffer.isView(contents) ? new Uint8Array(contents.buffer, contents.byteOffset, contents.byteLength)
           : contents instanceof ArrayBuffer ? new Uint8Array(contents) : new Uint8Array(0);
    }
    function recordTime(record) {
      var time = record && record.timestamp instanceof Date ? record.timestamp.getTime() : NaN;
      return isFinite(time) ? time : 0;
    }
    // The stand-ins of path in localStorage whose tabs are gone (live: the
    // names of the site's locks held now), as [key, copy].
    function goneStandIns(local, path, live) {
      var found = [];
      for (var i = 0; local && live && i < local.length; ++i) {
        var key = local.key(i), rest = key.indexOf(prefix + "standin:") === 0 ? key.substring((prefix + "standin:").length) : null;
        var cut = rest === null ? -1 : rest.indexOf(":");
        if (cut < 0 || rest.substring(cut + 1) !== path || live.has(prefix + "tab:" + rest.substring(0, cut))) continue;
        var copy = readCopy(local, key);
        if (copy) found.push([key, copy]);
      }
      return found;
    }
    // What path holds as stored, of IndexedDB's record (undefined: none), the
    // localStorage copy and the stand-ins of gone tabs: the newest that is
    // whole, else the newest (whose read error the game then shows). A tie
    // is the same save: the record. null where none holds anything.
    function newestStored(path, record, local, live) {
      var found = [];
      if (record !== undefined) found.push({time: recordTime(record), bytes: recordBytes(record), record: true});
      var copy = local && readCopy(local, copyKey(path));
      if (copy) found.push({time: copy.time, bytes: copy.bytes});
      goneStandIns(local, path, live).forEach(function(standIn) {
        found.push({time: standIn[1].time, bytes: standIn[1].bytes, key: standIn[0]});
      });
      if (!found.length) return null;
      found.sort(function(a, b) { return b.time - a.time || Boolean(b.record) - Boolean(a.record); });
      var chosen = found.filter(function(table) { return whole(path, table.bytes); })[0] || found[0];
      adopted[path] = chosen.key ? [chosen.key] : [];
      return chosen;
    }
    // The names of the site's locks held now, or null where there are none.
    function liveLocks() {
      if (!locks || typeof locks.query !== "function") return Promise.resolve(null);
      return locks.query().then(function(state) {
        return new Set((state.held || []).map(function(lock) { return lock.name; }));
      }, function() { return null; });
    }

    // Makes the file in memory the table found; none, no file. A record that
    // is not what a save writes is a file with nothing in it, which the game
    // cannot read: its read error, and the ended page offers to set it aside.
    function place(path, table) {
      try {
        if (!table) {
          delete placedTime[path];
          return FS.unlink(path);
        }
        FS.writeFile(path, table.bytes);
        placedTime[path] = table.time;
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
    // null where there is none (some browsers' private modes), it is denied
    // (an opaque origin, a sandboxed frame), or it does not open in time:
    // another tab holding the database open at an older version blocks the
    // open for as long as it stays. An answer after that is closed at once,
    // never taken in the middle of a game.
    function openDatabase() {
      var factory = null, request;
      try {
        factory = window.indexedDB || null;
        request = factory && factory.open(databaseName, databaseVersion);
      } catch (e) {
        request = null;
      }
      if (!request) return Promise.resolve(null);
      return new Promise(function(resolve) {
        var answered = false;
        function answer(opened, why) {
          if (answered) return;
          answered = true;
          clearTimeout(limit);
          if (why) console.error("7down: IndexedDB cannot be opened: " + why);
          resolve(opened);
        }
        var limit = setTimeout(answer, openMs, null, "no answer in " + openMs + " ms");
        request.onblocked = function() {
          setTimeout(answer, blockedMs, null, "another tab holds it open at an older version");
        };
        request.onupgradeneeded = function() {
          var names = request.result.objectStoreNames;
          var store = names.contains(storeName) ? request.transaction.objectStore(storeName) : request.result.createObjectStore(storeName);
          if (!store.indexNames.contains("timestamp")) store.createIndex("timestamp", "timestamp", {unique: false});
        };
        request.onsuccess = function() {
          var opened = request.result;
          // A newer version of the page wants it: this one lets go.
          opened.onversionchange = function() { opened.close(); };
          if (answered) return opened.close();
          answer(opened);
        };
        request.onerror = function(event) {
          event.preventDefault();
          answer(null, request.error);
        };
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
      var live = null;
      liveLocks()
          .then(function(held) {
            live = held;
            return openDatabase();
          })
          .then(function(opened) {
            database = opened;
            return database ? readAll() : [];
          })
          .then(function(records) {
            var byPath = {}, local = storage();
            records.forEach(function(record) {
              if (inFolder(record[0])) byPath[record[0]] = record[1];
            });
            for (var i = 0; local && i < local.length; ++i) {
              var key = local.key(i), cut = key.indexOf(":" + folder + "/");
              if (key.indexOf(prefix + "copy:") === 0 || key.indexOf(prefix + "standin:") === 0) {
                var path = key.substring(cut + 1);
                if (cut > 0 && inFolder(path) && !(path in byPath)) byPath[path] = undefined;
              }
            }
            Object.keys(byPath).forEach(function(path) {
              var record = byPath[path];
              if (record && typeof record.mode === "number" && FS.isDir(record.mode)) return;
              place(path, newestStored(path, record, local, live));
            });
          })
          .catch(function(error) {
            console.error("7down: IndexedDB cannot be read: " + error);
            database = null;
          })
          .then(function() {
            if (!database && Module["sevenDownStorageMissing"]) Module["sevenDownStorageMissing"]();
            removeRunDependency("7down-storage");
          });
    }]);

    // The stored file the game could not read, as the kit says just before
    // its read error ends the program (SevenDownReadFailed).
    Module["sevenDownReadFailed"] = function(path) {
      if (inFolder(path)) unreadable = path;
    };

    // The page going away (pagehide, as SevenDownWatchPage's listener ends the
    // program) has no time for IndexedDB or a lock: what is stored now is the
    // localStorage copy, when it is newer than the table in memory and
    // whole. A page only hidden saves as ever, and plays on. Registered
    // before SevenDownWatchPage's.
    function goingAway() {
      leaving = true;
      if (onLeaving) onLeaving();
    }
    addEventListener("pagehide", goingAway);
    addEventListener("pageshow", function() { leaving = false; });
    function copyNow(path) {
      var local = storage(), copy = local && readCopy(local, copyKey(path));
      if (copy && copy.time >= (placedTime[path] || 0) && whole(path, copy.bytes)) place(path, copy);
    }

    // Asks for the turn with no limit, for a save that went to the stand-in:
    // once the turn is there, with the record read in it, the program is
    // asked to save again, from that event. A program in the middle of
    // something else (a box) lets the turn go, and its save asks anew.
    function retryInTurn(path) {
      if (retrying || !locks) return;
      retrying = true;
      locks.request(prefix + "save", function() {
        retrying = false;
        return new Promise(function(release) {
          liveLocks().then(function(live) {
            var request;
            try {
              request = database.transaction(storeName, "readonly").objectStore(storeName).get(path);
            } catch (e) {
              return release();
            }
            request.onerror = function(event) {
              event.preventDefault();
              release();
            };
            request.onsuccess = function() {
              offered = {path: path, release: release, record: request.result, live: live};
              if (Module["_SevenDownSaveAsked"]) Module["_SevenDownSaveAsked"]();
              if (Module["sevenDownWake"]) Module["sevenDownWake"]();
              if (!offered) return;
              offered = null;
              release();
            };
          });
        });
      }).catch(function() { retrying = false; });
    }

    // Resolves with the function that ends the save's turn, or with null when
    // waitMs passed first (no wait at all: null when the turn is taken now).
    // Without Web Locks (not a secure context) a save has no turn to wait for.
    function takeTurn(waitMs) {
      if (!locks) return Promise.resolve(function() {});
      return new Promise(function(resolve) {
        var controller = new AbortController(), options = waitMs > 0 ? {signal: controller.signal} : {ifAvailable: true};
        var timer = waitMs > 0 ? setTimeout(function() { controller.abort(); }, waitMs) : null;
        try {
          locks.request(prefix + "save", options, function(lock) {
            clearTimeout(timer);
            if (!lock) return resolve(null);
            return new Promise(function(release) { resolve(release); });
          }).catch(function() { resolve(null); });
        } catch (e) {
          clearTimeout(timer);
          resolve(null);
        }
      });
    }

    // How the save under way keeps its bytes: in IndexedDB in its turn, or in
    // the tab's stand-in only.
    var standingIn = false;

    // The start of a save of path: its turn, and the file in memory as it is
    // stored now. answer(0), or answer(1) when another tab kept its turn for
    // waitMs. A save the page asked for (asked) does not wait: with the turn
    // taken it goes to the tab's stand-in (answer(0) still), and the page
    // asks for it again once the turn is free; its rows stay the program's
    // to save meanwhile. The program runs on in answer: it is called at
    // once, or from an event or a timer, never from a promise (files.cpp).
    Module["sevenDownBeginSave"] = function(path, waitMs, asked, answer) {
      standingIn = false;
      if (!database) return answer(0);
      if (leaving) {
        copyNow(path);
        return answer(0);
      }
      if (offered && offered.path === path) {
        // The turn the page asked for, from its event: the record is read already.
        var turn = offered;
        offered = null;
        endTurn = turn.release;
        place(path, newestStored(path, turn.record, storage(), turn.live));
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
        standingIn = false;
        copyNow(path);
        settle(0);
      };
      takeTurn(asked ? 0 : waitMs).then(function(release) {
        if (!answer) return release && release();  // the page went meanwhile and saved without it
        if (!release && !asked) return setTimeout(settle, 0, 1);
        if (release) endTurn = release;
        else {
          standingIn = true;
          retryInTurn(path);
        }
        liveLocks().then(function(live) {
          if (!answer) return;
          var request;
          try {
            request = database.transaction(storeName, "readonly").objectStore(storeName).get(path);
          } catch (error) {
            console.error("7down: the stored " + path + " cannot be read: " + error);
            return setTimeout(settle, 0, 0);
          }
          request.onsuccess = function() {
            if (!answer) return;
            place(path, newestStored(path, request.result, storage(), live));
            settle(0);
          };
          request.onerror = function(event) {
            event.preventDefault();
            console.error("7down: the stored " + path + " cannot be read: " + request.error);
            settle(0);
          };
        });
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
    // error; answer(2) when they went to the tab's stand-in only. As with
    // the turn, answer is called at once or from an event.
    Module["sevenDownKeep"] = function(path, bytes, answer) {
      if (!database) return answer(0);
      var time = Date.now(), local = storage(), copy = JSON.stringify({time: time, bytes: toBase64(bytes)});
      placedTime[path] = time;
      if (standingIn) {
        standingIn = false;
        try {
          if (local) local.setItem(standInKey(path), copy);
        } catch (e) {
          // Full: the rows are still the program's, saved with the next turn.
        }
        return answer(2);
      }
      try {
        if (local) local.setItem(copyKey(path), copy);
        // The copy holds what the stand-in did.
        if (local) remove(local, standInKey(path));
      } catch (e) {
        // Full or forbidden: IndexedDB still keeps it, and an older copy must
        // not stay beside it.
        remove(local, copyKey(path));
      }
      var transaction, gone = adopted[path] || [];
      try {
        transaction = database.transaction(storeName, "readwrite", strict);
        transaction.objectStore(storeName).put({timestamp: new Date(time), mode: regularFile, contents: bytes}, path);
      } catch (e) {
        return answer(1);
      }
      transaction.oncomplete = function() {
        // What the gone tabs' stand-ins held is in the record now.
        gone.forEach(function(key) { remove(local, key); });
        remove(local, standInKey(path));
        if (Module["sevenDownKept"]) Module["sevenDownKept"]();
        answer(0);
      };
      transaction.onabort = function() {
        console.error("7down: IndexedDB did not take " + path + ": " + transaction.error);
        answer(1);
      };
    };

    // The table as stored now, for the page to save as a file: the one a
    // start would read (newestStored); null where there is none.
    Module["sevenDownStoredFile"] = function(path) {
      if (!database) return Promise.resolve(null);
      var transaction = database.transaction(storeName, "readonly");
      return Promise.all([settled(transaction.objectStore(storeName).get(path)), liveLocks()]).then(function(found) {
        var table = newestStored(path, found[0], storage(), found[1]);
        return table ? table.bytes : null;
      });
    };
    // In the site's save turn: the stored table (bytes, or null) given to
    // make, and what it returns stored in its place, the old record kept
    // beside it under a name of its own. Resolves with make's answer.
    Module["sevenDownReplaceFile"] = function(path, make) {
      if (!database) return Promise.reject(new Error("no IndexedDB"));
      return takeTurn(10000).then(function(release) {
        if (!release) throw new Error("another tab kept its turn to save");
        return Module["sevenDownStoredFile"](path).then(function(old) {
          var bytes = make(old), time = Date.now(), local = storage();
          var transaction = database.transaction(storeName, "readwrite", strict), store = transaction.objectStore(storeName);
          if (old) {
            var stamp = new Date(time).toISOString().replace(/[:.]/g, "-");
            store.put({timestamp: new Date(time), mode: regularFile, contents: old}, path + ".before-load-" + stamp);
          }
          store.put({timestamp: new Date(time), mode: regularFile, contents: bytes}, path);
          return finished(transaction).then(function() {
            try {
              if (local) local.setItem(copyKey(path), JSON.stringify({time: time, bytes: toBase64(bytes)}));
            } catch (e) {
              // Full or forbidden: an older copy must not stay beside it.
              remove(local, copyKey(path));
            }
            // A gone tab's stand-in that was the table is in the record now.
            (adopted[path] || []).forEach(function(key) { remove(local, key); });
            return bytes;
          });
        }).then(function(bytes) {
          release();
          return bytes;
        }, function(error) {
          release();
          throw error;
        });
      });
    };

    // The stored file the game could not read, when the program ended over
    // it: the ended page offers a fresh table then.
    Module["sevenDownUnreadable"] = function() { return database ? unreadable : null; };
    // Moves every table stored for that file to a name of its own beside it:
    // IndexedDB's record unchanged, the localStorage copy's bytes as a record
    // of their own. The next start finds none and begins with a fresh table;
    // nothing is lost, whichever of them the game could not read.
    Module["sevenDownSetAside"] = function() {
      var path = unreadable, local = storage();
      if (!database || !path) return Promise.resolve();
      return Promise.resolve().then(function() {
        var stamp = new Date().toISOString().replace(/[:.]/g, "-");
        var transaction = database.transaction(storeName, "readwrite", strict), store = transaction.objectStore(storeName);
        var copy = local && readCopy(local, copyKey(path));
        var request = store.get(path);
        request.onsuccess = function() {
          if (request.result !== undefined) store.put(request.result, path + ".damaged-" + stamp);
          if (copy) store.put({timestamp: new Date(copy.time), mode: regularFile, contents: copy.bytes}, path + ".damaged-" + stamp + "-copy");
          store.delete(path);
        };
        return finished(transaction);
      }).then(function() {
        remove(local, copyKey(path));
        remove(local, prefix + "synced:" + path);
      });
    };
  },

  // "H.score" as a file of the player's: read strictly (a file to load must
  // be a whole table and nothing more), two tables joined as a save joins
  // the file's rows with a run's, and written in the game's format. Rows are
  // {name, level}, name the bytes, one a character.
  $sevenDownScoreFile__postset: "sevenDownScoreFile();",
  $sevenDownScoreFile: function() {
    "use strict";
    var rowCount = 10;
    // The rows in file order, or {problem} in German.
    function read(bytes) {
      if (bytes.length === 0) return {problem: "Die Datei ist leer."};
      var view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength), at = 0, rows = [];
      for (var i = 1; i <= rowCount; ++i) {
        if (bytes.length - at < 4) return {problem: "Sie endet mitten im " + i + ". Eintrag."};
        var length = view.getInt32(at, true);
        if (length < 0) return {problem: "Der " + i + ". Eintrag hat eine negative Namenslänge (" + length + ")."};
        if (length > bytes.length) {
          return {problem: "Der " + i + ". Eintrag nennt einen Namen von " + length + " Zeichen, länger als die ganze Datei (" +
                           bytes.length + " Bytes)."};
        }
        if (bytes.length - at - 4 < length + 4) return {problem: "Sie endet mitten im " + i + ". Eintrag."};
        var name = bytes.slice(at + 4, at + 4 + length);
        rows.push({name: name, level: view.getInt32(at + 4 + length, true)});
        at += 8 + length;
      }
      var more = bytes.length - at;
      if (more) return {problem: "Nach den zehn Einträgen folgen noch " + more + (more === 1 ? " Byte." : " Bytes.")};
      return {rows: rows};
    }
    // Among equal levels a row keeps its place: the sort is stable.
    function ranked(rows) { return rows.slice().sort(function(a, b) { return b.level - a.level; }); }
    // The ten best of a stored table (file order, or none) and a table
    // joining it, as a save joins the file as it is now with a run's rows:
    // the run's rows as the game holds them after loading their file, in
    // front, then the stored rows as the save reads them back.
    function join(stored, joining) {
      var run = ranked(joining.slice().reverse());
      return ranked(run.concat((stored || []).slice().reverse())).slice(0, rowCount);
    }
    function write(rows) {
      var size = rows.reduce(function(sum, row) { return sum + 8 + row.name.length; }, 0);
      var bytes = new Uint8Array(size), view = new DataView(bytes.buffer), at = 0;
      rows.forEach(function(row) {
        view.setInt32(at, row.name.length, true);
        bytes.set(row.name, at + 4);
        view.setInt32(at + 4 + row.name.length, row.level, true);
        at += 8 + row.name.length;
      });
      return bytes;
    }
    Module["sevenDownScoreFile"] = {read: read, join: join, write: write};
  },

  // The game's frames on the canvas, at the page's scale.
  //
  // The window's pixels are already in the image data's byte order, so an
  // ImageData over the heap itself needs no copy, and putImageData takes only
  // the rectangle that changed. The canvas's backing store is the window's
  // size, the game's times the scale; its CSS size stays the game's.
  $sevenDownPresent__deps: ["$ENV"],
  $sevenDownPresent__postset: "sevenDownPresent();",
  $sevenDownPresent: function() {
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
    // screen), or the page's layout, which says so with 'sevenDownScale'. A
    // zoom also resizes the window, and the resolution's media query does not
    // fire for every change (not for DevTools' emulated ratio). The ratio is
    // watched here alone: a page laid out by it hears first, through
    // Module.sevenDownRatioChanged.
    var ratio = window.devicePixelRatio;
    function told() {
      ratio = window.devicePixelRatio;
      if (Module["calledRun"] && Module["_SevenDownScaleChanged"]) Module["_SevenDownScaleChanged"]();
    }
    function ratioChanged() {
      if (window.devicePixelRatio === ratio) return;
      if (Module["sevenDownRatioChanged"]) Module["sevenDownRatioChanged"]();
      told();
    }
    function watchRatio() {
      var query = window.matchMedia("(resolution: " + window.devicePixelRatio + "dppx)");
      query.addEventListener("change", function once() {
        query.removeEventListener("change", once);
        watchRatio();
        ratioChanged();
      });
    }
    if (window.matchMedia) watchRatio();
    window.addEventListener("resize", ratioChanged);
    window.addEventListener("sevenDownScale", told);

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
  },

  // Forgotten as the task ends, before the next one can run the program.
  $sevenDownClock: {now: null},
  SevenDownNow__deps: ["$sevenDownClock"],
  SevenDownNow: function() {
    if (sevenDownClock.now === null) {
      sevenDownClock.now = performance.now();
      queueMicrotask(function() { sevenDownClock.now = null; });
    }
    return sevenDownClock.now;
  },

  // A page going away fires no more timers: SevenDownWatchPage's listener
  // wakes the timer or the wait at once, so the end handlers run while the
  // page is still there. The program runs from a timer or an event, never
  // from a promise: its end (exit's ExitStatus thrown through it) is then an
  // event's error, which the page can take as the end it is (page.js); from
  // a promise it would be an unhandled rejection on the console. A probe the
  // page's tests may install (sevenDownWaitProbe) hears each wait's deadline,
  // from which it tells the frames apart (a box's wait runs to its deadline
  // in several sleeps): in the sleep's start, which runs once, where the
  // import itself runs again as the stack is wound back.
  SevenDownNextFrame: function(ms, deadlineMs) {
    if (typeof sevenDownWaitProbe == "function") sevenDownWaitProbe(deadlineMs);
    function woken() {
      clearTimeout(timer);
      Module["sevenDownWake"] = null;
      Module["_SevenDownFrame"]();
    }
    var timer = setTimeout(woken, ms);
    Module["sevenDownWake"] = woken;
  },
  // A wait's answer winds the stack back and runs the program on. Where main
  // itself waited (a box before the game's loop began), the loop's start
  // then leaves for the page by throwing "unwind" through the answer: to the
  // page's event loop, where it goes anyway, not an error.
  $sevenDownResumed: function(wakeUp) {
    return function(value) {
      try {
        wakeUp(value);
      } catch (e) {
        if (e !== "unwind") throw e;
      }
    };
  },
  SevenDownSleepUnlessWoken__deps: ["$sevenDownResumed"],
  SevenDownSleepUnlessWoken: function(ms, deadlineMs) {
    return Asyncify.handleSleep(function(resume) {
      var wakeUp = sevenDownResumed(resume);
      if (typeof sevenDownWaitProbe == "function") sevenDownWaitProbe(deadlineMs);
      function woken() {
        clearTimeout(timer);
        Module["sevenDownWake"] = null;
        wakeUp();
      }
      var timer = setTimeout(woken, ms);
      Module["sevenDownWake"] = woken;
    });
  },

  // The program runs on from the event or timer that answers, for the
  // reason the box's wait gives; at once where the answer is there at once
  // (the page going away).
  SevenDownBeginSave__deps: ["$sevenDownStorage", "$sevenDownResumed"],
  SevenDownBeginSave: function(path, waitMs, asked) {
    return Asyncify.handleSleep(function(wakeUp) {
      Module["sevenDownBeginSave"](UTF8ToString(path), waitMs, asked !== 0, sevenDownResumed(wakeUp));
    });
  },
  SevenDownEndSave__deps: ["$sevenDownStorage"],
  SevenDownEndSave: function() { Module["sevenDownEndSave"](); },
  // The page may be gone before IndexedDB has the bytes, so they go to
  // localStorage at once too.
  SevenDownKeepSaved__deps: ["$sevenDownStorage", "$sevenDownResumed"],
  SevenDownKeepSaved: function(path, bytes, size) {
    return Asyncify.handleSleep(function(wakeUp) {
      Module["sevenDownKeep"](UTF8ToString(path), HEAPU8.slice(bytes, bytes + size), sevenDownResumed(wakeUp));
    });
  },
  SevenDownReadFailed__deps: ["$sevenDownStorage"],
  SevenDownReadFailed: function(path) { Module["sevenDownReadFailed"](UTF8ToString(path)); },

  // Through Module, where the page's tests time it.
  SevenDownPutArea__deps: ["$sevenDownPresent"],
  SevenDownPutArea: function(pixels, width, height, x, y, w, h) { Module["sevenDownPut"](pixels, width, height, x, y, w, h); },
  // To the page's Module.sevenDownTexts, where it has one.
  SevenDownShowTexts: function(texts, box, focus) {
    if (typeof Module["sevenDownTexts"] === "function") Module["sevenDownTexts"](JSON.parse(UTF8ToString(texts)), box !== 0, focus);
  },
  // To the page's Module.sevenDownTimeLeft, where it has one; -1: none.
  SevenDownShowTimeLeft: function(seconds) {
    if (typeof Module["sevenDownTimeLeft"] === "function") Module["sevenDownTimeLeft"](seconds);
  },
  // What the page answers (its window.sevenDownShownScale(), where it
  // defines one), else the device pixel ratio.
  SevenDownShownScale__deps: ["$sevenDownPresent"],
  SevenDownShownScale: function() {
    if (typeof window.sevenDownShownScale === "function") return Number(window.sevenDownShownScale()) || 1;
    return window.devicePixelRatio || 1;
  },
  // Framed like the box, a game pixel thick, the caption centred.
  SevenDownDrawCaption: function(left, top, width, scale, caption) {
    var context = Module["canvas"].getContext("2d");
    var height = Math.min(20 * scale, top - scale);
    if (height < 8) return;
    context.save();
    context.fillStyle = "#000";
    context.fillRect(left - scale, top - scale - height, width + 2 * scale, height + scale);
    context.fillStyle = "#dcdcdc";
    context.fillRect(left, top - height, width, height - scale);
    context.fillStyle = "#000";
    context.font = "bold " + 12 * scale + "px sans-serif";
    context.textAlign = "center";
    context.textBaseline = "middle";
    context.fillText(UTF8ToString(caption), left + width / 2, top - 1 - height / 2);
    context.restore();
  },

  // A tab closed, navigated away or reloaded is what SIGTERM is on the
  // desktop. The program is woken from its wait within the event, while a
  // synchronous write (the localStorage copy of a save) still reaches the
  // browser. A tab switched away plays on, as a covered window does; but a
  // hidden page may be discarded without another event, so it saves first.
  // After storage's own pagehide listener, which it needs first.
  SevenDownWatchPage__deps: ["$sevenDownStorage", "$sevenDownScoreFile"],
  SevenDownWatchPage: function() {
    function wake() {
      if (Module["sevenDownWake"]) Module["sevenDownWake"]();
    }
    addEventListener("pagehide", function() {
      Module["_SevenDownPageHidden"]();
      wake();
    });
    addEventListener("visibilitychange", function() {
      if (document.visibilityState != "hidden") return;
      Module["_SevenDownSaveAsked"]();
      wake();
    });
  },
});
