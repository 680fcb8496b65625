// The page around the game: it checks that the browser can run the program
// before loading it, sizes the game area to the window, hands the program
// the keys a phone's keyboard and the on-screen keys give, and tells what
// went wrong where it cannot run.
"use strict";
var Module = typeof Module !== "undefined" ? Module : {};
(function() {
  var play = document.getElementById("play");
  var game = document.getElementById("game");
  var canvas = document.getElementById("canvas");
  var field = document.getElementById("keyfield");
  var keys = document.getElementById("keys");
  var lines = document.getElementById("lines");
  var controls = document.getElementById("controls");
  var layer = document.getElementById("texts"), spoken = document.getElementById("spoken");
  var boxLayer = document.getElementById("box");
  var running = false, stopped = false;

  // --- What went wrong -------------------------------------------------------
  function showOnly(id) {
    play.style.display = "none";
    document.getElementById(id).style.display = "block";
  }
  function reasonOf(error) {
    if (error === undefined || error === null || error === "") return "unbekannt";
    if (!error.message) return String(error);
    return (error.name && error.name !== "Error" ? error.name + ": " : "") + error.message;
  }
  // Before the game runs: this browser, or what it was sent, cannot run it.
  function cannotRun(reason) {
    if (stopped) return;
    stopped = true;
    console.error("7down: cannot run: " + reason);
    document.getElementById("failure").textContent = "Dieser Browser kann 7Down nicht ausführen: " + reason;
    showOnly("failed");
  }
  // Once it runs: the program stopped because of an error.
  function crashed(reason) {
    if (stopped) return;
    stopped = true;
    console.error("7down: stopped: " + reason);
    document.getElementById("failure").textContent = "7Down ist wegen eines Fehlers stehen geblieben (" + reason + ").";
    document.getElementById("again").hidden = false;
    showOnly("failed");
  }
  function failed(reason) { (running ? crashed : cannotRun)(reason); }
  function ended() {
    if (stopped) return;
    stopped = true;
    showOnly("ended");
    // The table's buttons and their line stay: the ended page is where they work.
    var endedPage = document.getElementById("ended");
    endedPage.after(document.getElementById("table-file"), tableMessage);
    tableIdle();
    // A stored table the game cannot read: kept aside, a fresh one begun.
    var fresh = document.getElementById("fresh-table");
    if (!Module.sevenDownUnreadable || !Module.sevenDownUnreadable()) return;
    fresh.hidden = false;
    fresh.onclick = function() {
      fresh.disabled = true;
      Module.sevenDownSetAside().then(function() { location.reload(); }, function(error) {
        console.error("7down: the table could not be set aside: " + error);
        fresh.disabled = false;
      });
    };
  }

  // exit() ends the program by throwing ExitStatus through whatever ran it
  // (a timer, an event): that is its end, no error. Anything else thrown out
  // of it is a crash; its reason is shown, and logged, once.
  addEventListener("error", function(event) {
    event.preventDefault();
    if (event.error && event.error.name === "ExitStatus") return;
    failed(reasonOf(event.error || event.message));
  });
  addEventListener("unhandledrejection", function(event) {
    event.preventDefault();
    if (event.reason && event.reason.name === "ExitStatus") return;
    failed(reasonOf(event.reason));
  });

  // A page put back from the back/forward cache shows a program that ended
  // at pagehide: a fresh start instead.
  addEventListener("pageshow", function(event) {
    if (event.persisted) location.reload();
  });

  // --- The game area's size and scale -------------------------------------------
  var margin = 8;
  var turn = document.getElementById("turn");
  function layout() {
    var full = document.fullscreenElement === play;
    var width = full ? play.clientWidth : document.documentElement.clientWidth, height = full ? play.clientHeight : window.innerHeight;
    var below = controls.offsetHeight + lines.offsetHeight + 14;
    var border = game.offsetWidth - game.clientWidth;
    var fits = Math.min(width - 2 * margin - border, (height - 2 * margin - border - below) * 720 / 340);
    var shown = Math.floor(Math.min(720, fits));
    // In full screen, the largest whole number of device pixels a game pixel
    // that fits, so that it stays sharp; smaller as ever where 1 does not.
    // The game draws at 3 at most: beyond, a whole number of its pixels.
    var ratio = window.devicePixelRatio, whole = Math.floor(fits * ratio / 720);
    if (whole > 3) whole -= whole % 3;
    if (full && whole >= 1) shown = 720 * whole / ratio;
    shown = Math.max(shown, 16);
    game.style.width = shown + "px";
    game.style.height = (full ? shown * 340 / 720 : Math.round(shown * 340 / 720)) + "px";
    // A phone held upright leaves the game a strip: a line says it grows when turned.
    turn.hidden = !(matchMedia("(pointer: coarse)").matches && height > width && shown * 340 / 720 < 0.3 * height);
    sharpness();
    dispatchEvent(new Event("sevenDownScale"));
  }
  // The game's pixels per game pixel the game area really covers on the
  // device, 1 to 3: what the game draws at.
  window.sevenDownShownScale = function() {
    var shown = canvas.getBoundingClientRect().width;
    return Math.min(3, Math.max(1, Math.round(window.devicePixelRatio * shown / 720)));
  };
  // Enlarged, each pixel a block; made smaller, smoothed rather than
  // dropping rows.
  function sharpness() {
    var device = canvas.getBoundingClientRect().width * window.devicePixelRatio;
    canvas.style.imageRendering = canvas.width <= device + 0.5 ? "pixelated" : "auto";
  }
  new MutationObserver(sharpness).observe(canvas, {attributes: true, attributeFilter: ["width", "height"]});
  addEventListener("resize", layout);
  // A line more under the game, or its text laid out anew once its font is
  // there, leaves the game less room.
  if (window.ResizeObserver) new ResizeObserver(layout).observe(lines);
  // A zoom or another screen changes the ratio, which no resize may tell:
  // the program's script watches it and tells the page first.
  Module.sevenDownRatioChanged = layout;
  layout();

  // --- Full screen ----------------------------------------------------------------
  // The game area and its keys fill the screen. Escape would leave full
  // screen: where the browser lets the page keep it (navigator.keyboard.lock)
  // it reaches the game (a long press still leaves); elsewhere the on-screen
  // Escape key is there.
  var fullscreen = document.getElementById("fullscreen");
  if (!play.requestFullscreen) fullscreen.hidden = true;
  fullscreen.addEventListener("click", function() {
    if (document.fullscreenElement) return document.exitFullscreen();
    play.requestFullscreen({navigationUI: "hide"}).then(function() {
      if (navigator.keyboard && navigator.keyboard.lock) return navigator.keyboard.lock(["Escape"]);
    }).catch(function(error) { console.log("7down: no full screen: " + reasonOf(error)); });
  });
  fullscreen.addEventListener("mousedown", function(event) { event.preventDefault(); });
  document.addEventListener("fullscreenchange", function() {
    var full = document.fullscreenElement === play;
    fullscreen.setAttribute("aria-pressed", String(full));
    if (!full && navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
    layout();
    keyboardToGame();
  });

  // --- Keys ----------------------------------------------------------------------
  // What SDL's key handlers read of a key event; a key the program gets is a
  // key down and up, with no text, as the keyboard sends it.
  var keyCodes = {ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, End: 35, Escape: 27, Backspace: 8, Enter: 13};
  function sendKey(key) {
    var init = {key: key, code: key, keyCode: keyCodes[key], which: keyCodes[key], bubbles: true, cancelable: true};
    dispatchEvent(new KeyboardEvent("keydown", init));
    dispatchEvent(new KeyboardEvent("keyup", init));
  }
  // Text as the keyboard's key presses give it, one a character.
  function sendText(text) {
    for (var char of text) {
      var code = char.codePointAt(0);
      if (code < 32 || code === 127) continue;
      dispatchEvent(new KeyboardEvent("keypress", {key: char, charCode: code, keyCode: code, which: code, bubbles: true}));
    }
  }

  // The keyboard's target is the field, on the desktop too: an input method
  // or dictation types into it without key events. A key that comes with a
  // key press reaches the program by itself (SDL takes its text from that
  // press and keeps it out of the field); what lands in the field came
  // without one (committed text, Android's key 229, an autocorrection), and
  // only its new characters are sent.
  var before = "", composing = false;
  // The kit's queue of typed characters holds 256, more than a name or an
  // answer needs: a paste of millions would be sent one key at a time.
  var typedLimit = 256;
  function firstCharacters(text, count) {
    var end = 0;
    for (var n = 0; n < count && end < text.length; ++n) end += text.codePointAt(end) > 0xffff ? 2 : 1;
    return text.substring(0, end);
  }
  function takeField() {
    if (field.value.length > before.length + 2 * typedLimit) field.value = before + firstCharacters(field.value.substring(before.length), typedLimit);
    var now = field.value, start = 0, end = 0;
    while (start < before.length && start < now.length && before[start] === now[start]) ++start;
    while (end < before.length - start && end < now.length - start &&
           before[before.length - 1 - end] === now[now.length - 1 - end])
      ++end;
    var removed = before.length - start - end, added = now.substring(start, now.length - end);
    if (!added) {
      for (var i = 0; i < removed; ++i) sendKey("Backspace");
    } else {
      // A replacement types only what it adds to what was typed.
      sendText(added.substring(removed));
    }
    before = now;
    if (!composing) field.value = before = "";
  }
  field.addEventListener("input", takeField);
  field.addEventListener("compositionstart", function() { composing = true; });
  field.addEventListener("compositionend", function() {
    composing = false;
    takeField();
  });
  // Backspace or Enter on an empty field may come with no key code SDL
  // knows (Android): sent as the keyboard's.
  field.addEventListener("keydown", function(event) {
    // Tab leads to the text layer's buttons: SDL, which would keep it from
    // the browser, never gets it (the game takes no Tab).
    if (event.key === "Tab") return event.stopPropagation();
    var key = keyCodes[event.key] ? event.key : {8: "Backspace", 13: "Enter"}[event.keyCode];
    if (event.code || !key || !event.isTrusted) return;
    event.preventDefault();
    event.stopPropagation();
    sendKey(key);
  });

  function keyboardToGame() {
    if (!stopped && document.activeElement !== field) field.focus({preventScroll: true});
  }
  // A key typed elsewhere on the page is the game's; none scrolls the page.
  // The text layer's buttons keep it while the player moves among them.
  addEventListener("keydown", function(event) {
    if (event.isTrusted && event.target !== field && !layer.contains(event.target) && !boxLayer.contains(event.target))
      keyboardToGame();
  }, true);
  // A touch on the game brings up the phone's keyboard (only a touch may);
  // a click keeps the focus where it is. Taps and clicks stay the game's.
  game.addEventListener("touchend", keyboardToGame);
  game.addEventListener("mousedown", function(event) {
    event.preventDefault();
    // A press of the text layer's is the player's there: the focus stays.
    if (event.isTrusted) keyboardToGame();
  });
  // The on-screen keys never take the focus (which would close the
  // phone's keyboard); each press is one key.
  keys.addEventListener("pointerdown", function(event) { event.preventDefault(); });
  keys.addEventListener("mousedown", function(event) { event.preventDefault(); });
  keys.addEventListener("click", function(event) {
    var button = event.target.closest("button[data-key]");
    if (button && !stopped) sendKey(button.dataset.key);
  });

  // --- The frame's texts, for a screen reader ------------------------------------------
  // The program sends each string the frame draws, in reading order, with
  // its place in the game's pixels (bridge.js); each becomes an element at
  // that place, unseen. A string in a drawn rectangle is a button, and
  // pressing it is a click at the rectangle's middle in the game. A frame
  // without buttons (a riddle, the name typed) is said as it appears, in
  // the live region alone, its main line first.
  function percent(value, whole) { return (100 * value / whole) + "%"; }
  function clickInGame(area) {
    var box = canvas.getBoundingClientRect();
    var init = {bubbles: true, cancelable: true, view: window, button: 0,
                clientX: box.left + (area[0] + area[2] / 2) * box.width / 720,
                clientY: box.top + (area[1] + area[3] / 2) * box.height / 340};
    canvas.dispatchEvent(new MouseEvent("mousemove", init));
    canvas.dispatchEvent(new MouseEvent("mousedown", Object.assign({buttons: 1}, init)));
    canvas.dispatchEvent(new MouseEvent("mouseup", init));
  }
  function place(element, x, y, w, h) {
    element.style.left = percent(x, 720);
    element.style.top = percent(y, 340);
    element.style.width = percent(w, 720);
    element.style.height = percent(h, 340);
  }
  // The name entry's "<" is where the next letter goes, not a letter.
  function readable(text) {
    var typed = /^(Dein name: .*)<$/.exec(text);
    return typed ? typed[1] : text;
  }
  // Whether the last button pressed was one of the layer's: the screen it
  // leads to then gets the focus, as the player is moving among its buttons.
  var pressedHere = false;
  function makeButton(text) {
    var button = document.createElement("div");
    button.setAttribute("role", "button");
    button.tabIndex = 0;
    button.textContent = text;
    button.addEventListener("click", function() {
      if (stopped || !button.sevenDownArea) return;
      // Pressed by a screen reader's action, which need not focus it: the
      // player is there now, and a box it opens gives the focus back there.
      if (document.activeElement !== button) button.focus({preventScroll: true});
      pressedHere = true;
      clickInGame(button.sevenDownArea);
    });
    // Enter and Space press it, and reach the game no further. Tab moves a
    // box's focus as the box has it.
    button.addEventListener("keydown", function(event) {
      if (event.key === "Tab" && boxLayer.contains(button)) event.preventDefault();
      if (event.key !== "Enter" && event.key !== " ") return;
      event.preventDefault();
      event.stopPropagation();
      button.click();
    });
    return button;
  }
  // Lays the texts into container, keeping the elements whose strings are
  // there again (and with them the focus, and what a live region has said);
  // whether any is a button. make: a new element for a string that is not.
  function layOut(container, texts, make) {
    var old = {};
    Array.prototype.forEach.call(container.children, function(element) {
      (old[element.sevenDownKey] = old[element.sevenDownKey] || []).push(element);
    });
    var buttons = false;
    texts.forEach(function(shown, index) {
      var text = shown.rows ? "" : readable(shown.t);
      var key = shown.rows ? "rows" : (shown.b ? "b:" : "t:") + text;
      var element = old[key] && old[key].shift();
      if (element && element.sevenDownGoing) {
        element.sevenDownGoing = false;
        element.classList.remove("going");
      }
      if (shown.rows) {
        element = element || rowList();
        // One list item a row, its strings in it at their places.
        shown.rows.forEach(function(row, at) {
          var item = element.children[at];
          if (!item) {
            item = document.createElement("div");
            item.setAttribute("role", "listitem");
            element.appendChild(item);
          }
          layOut(item, row);
        });
        while (element.children.length > shown.rows.length) element.lastChild.remove();
      } else if (!element) {
        element = shown.b ? makeButton(text) : document.createElement(make || "span");
        element.textContent = text;
        element.sevenDownKey = key;
      }
      if (shown.rows) {
        // The list covers the game area; its rows place nothing themselves.
      } else if (shown.b) {
        buttons = true;
        element.sevenDownArea = shown.b;
        place(element, shown.b[0], shown.b[1], shown.b[2], shown.b[3]);
      } else {
        place(element, shown.x, shown.y, shown.w, shown.h);
      }
      if (container.children[index] !== element) container.insertBefore(element, container.children[index] || null);
    });
    Array.prototype.slice.call(container.children, texts.length).forEach(goes);
    return buttons;
  }
  // The element with the focus goes a moment after the rest, once the focus
  // has moved on: told of both at once, Orca takes the element's going for
  // the focus's, says nothing and stays in its browse mode, where the keys
  // typed next are its own.
  function goes(element) {
    if (!element.contains(document.activeElement)) return element.remove();
    element.sevenDownGoing = true;
    element.classList.add("going");
    setTimeout(function() {
      if (element.sevenDownGoing) element.remove();
    }, 100);
  }
  // Tab moves the browser's focus through the layer (SDL would keep it
  // from the browser).
  layer.addEventListener("keydown", function(event) {
    if (event.key === "Tab") event.stopPropagation();
  });
  function rowList() {
    var list = document.createElement("div");
    list.setAttribute("role", "list");
    list.className = "rows";
    list.sevenDownKey = "rows";
    // Focused when the score list comes, so that it is read first.
    list.tabIndex = -1;
    return list;
  }
  // Strings side by side on one line, three lines or more of them: a list
  // of rows (the score list's rank, name and level), where it first begins.
  function withRows(texts) {
    var lines = [];
    texts.forEach(function(shown) {
      var last = lines[lines.length - 1];
      if (last && last[0].y === shown.y) last.push(shown);
      else lines.push([shown]);
    });
    var rows = lines.filter(function(line) {
      return line.length > 1 && !line.some(function(shown) { return shown.b; });
    });
    if (rows.length < 3) return texts;
    var items = [];
    lines.forEach(function(line) {
      if (rows.indexOf(line) < 0) return items.push.apply(items, line);
      if (line === rows[0]) items.push({rows: rows});
    });
    return items;
  }
  // The order a frame without buttons is said in: its main line (the
  // biggest, of those the nearest the middle: a riddle's big line, not the
  // level's above it) first, then on down from it, then what is above it.
  function sayingOrder(texts) {
    var main = texts[0];
    texts.forEach(function(shown) {
      var nearer = Math.abs(shown.y + shown.h / 2 - 170) < Math.abs(main.y + main.h / 2 - 170);
      if (shown.s > main.s || (shown.s === main.s && nearer)) main = shown;
    });
    var from = texts.indexOf(main);
    return texts.slice(from).concat(texts.slice(0, from));
  }
  // A box is a dialog over the game, its message its description; its
  // focused button has the focus, as the desktop's default button does.
  // When it goes, the focus goes back where it was.
  var boxLines = 0, beforeBox = null, boxGoing = 0;
  function showBox(texts, focus) {
    clearTimeout(boxGoing);
    if (!texts.length) {
      // The focus goes back first, the box a moment later: a screen reader
      // told of both at once (Orca) takes the dialog's going for the focus's
      // and stays in its browse mode, where the keys typed next are its own.
      layer.inert = false;
      var back = beforeBox;
      beforeBox = null;
      if (back && back !== document.body && back.isConnected) back.focus({preventScroll: true});
      else keyboardToGame();
      boxGoing = setTimeout(function() {
        layOut(boxLayer, []);
        boxLayer.hidden = true;
        boxLayer.removeAttribute("aria-describedby");
      }, 100);
      return;
    }
    if (boxLayer.hidden || !beforeBox) beforeBox = document.activeElement;
    layOut(boxLayer, texts);
    boxLayer.hidden = false;
    // What is behind a box cannot be reached while it is open.
    layer.inert = true;
    var described = [];
    Array.prototype.forEach.call(boxLayer.children, function(element) {
      if (element.getAttribute("role") === "button") return;
      if (!element.id) element.id = "box-line-" + ++boxLines;
      described.push(element.id);
    });
    boxLayer.setAttribute("aria-describedby", described.join(" "));
    var buttons = boxLayer.querySelectorAll("[role=button]");
    if (buttons[focus] && document.activeElement !== buttons[focus]) buttons[focus].focus({preventScroll: true});
  }
  // Where the focus goes when a screen comes: the key field where there is
  // nothing to press (a riddle, the name entry); where there is, the first
  // thing to read (the score list's list, or the first button), when the
  // player came by the layer's buttons or from a screen the field had
  // (a name entered). Otherwise it stays, so that the keys go on doing for
  // a sighted player what they did.
  var screenHadButtons = null;
  function focusFor(buttons, wasHere) {
    var came = pressedHere || wasHere || screenHadButtons === false;
    pressedHere = false;
    screenHadButtons = buttons;
    if (!boxLayer.hidden) return;
    if (!buttons) return keyboardToGame();
    var active = document.activeElement;
    if ((layer.contains(active) && !active.closest(".going")) || !came) return;
    var first = layer.querySelector("[role=list]:not(.going), [role=button]:not(.going)");
    if (first) first.focus({preventScroll: true});
  }
  Module.sevenDownTexts = function(texts, box, focus) {
    if (box) return showBox(texts, focus);
    var wasHere = layer.contains(document.activeElement);
    var buttons = texts.some(function(shown) { return shown.b; });
    layOut(layer, buttons ? withRows(texts) : []);
    say(buttons ? [] : texts);
    focusFor(buttons, wasHere);
  };
  // Said in the live region, and there alone: one paragraph over the main
  // line, a line of it each line of the frame. Lines of their own were said
  // by Orca in the order the browser told it of them, not theirs. A new
  // screen's paragraph comes in whole; where some lines stay, only the
  // others change, and only they are said (the name as it is typed).
  function say(texts) {
    if (!texts.length) return spoken.replaceChildren();
    var order = sayingOrder(texts), said = spoken.firstElementChild;
    var lines = order.map(function(shown) { return readable(shown.t); });
    var old = said ? Array.prototype.filter.call(said.children, function(line) { return line.localName === "span"; }) : [];
    var stays = old.some(function(line) { return lines.indexOf(line.textContent) >= 0; });
    if (!stays) said = document.createElement("p");
    lines.forEach(function(text, index) {
      var kept = old.filter(function(line) { return line.textContent === text; })[0];
      if (kept) old.splice(old.indexOf(kept), 1);
      var line = kept || document.createElement("span");
      line.textContent = text;
      var at = said.children[2 * index];
      if (at !== line) said.insertBefore(line, at || null);
      if (index < lines.length - 1 && (!line.nextSibling || line.nextSibling.localName !== "br"))
        said.insertBefore(document.createElement("br"), line.nextSibling);
    });
    while (said.children.length > 2 * lines.length - 1) said.lastChild.remove();
    place(said, order[0].x, order[0].y, order[0].w, order[0].h);
    if (!stays) spoken.replaceChildren(said);
  }

  // --- The time left, for a screen reader ---------------------------------------
  // The seconds the time bar has left, as the program reads them off the
  // frame (bridge.js): always there to ask for (a status a screen reader
  // reads on demand, not aloud), and said once as 30 and once as 10 seconds
  // are left.
  var timeLeft = document.getElementById("time-left"), timeSaid = document.getElementById("time-said");
  var secondsBefore = -1;
  function seconds(count) { return count + (count === 1 ? " Sekunde" : " Sekunden"); }
  Module.sevenDownTimeLeft = function(count) {
    var before = secondsBefore;
    secondsBefore = count;
    if (count < 0) {
      timeLeft.replaceChildren();
      timeSaid.replaceChildren();
      return;
    }
    // A paragraph in it (Orca reads a status bar's items, not its bare
    // text), its text changed in place: made anew, it was said anew each
    // second while Orca's browse mode was on it.
    if (!timeLeft.firstChild) timeLeft.appendChild(document.createElement("p")).appendChild(document.createTextNode(""));
    timeLeft.firstChild.firstChild.data = "Zeit: noch " + seconds(count);
    if (![30, 10].some(function(mark) { return before > mark && count <= mark; })) return;
    // A paragraph, not bare text: Orca leaves a live region's bare text
    // unsaid; and other words than the status's, or Orca takes them for
    // the same line said again.
    var said = document.createElement("p");
    said.textContent = "Noch " + seconds(count);
    timeSaid.replaceChildren(said);
  };


  // --- The score table as a file ----------------------------------------------------
  // The game writes its table as it ends: while it runs, the stored table is
  // not yet what it shows, so both buttons wait for the end.
  var tablePath = "/save/H.score";
  var saveTable = document.getElementById("save-table"), loadTable = document.getElementById("load-table");
  var tableInput = document.getElementById("table-input"), tableMessage = document.getElementById("table-message");
  function tableIdle() {
    var idle = stopped && Boolean(Module.sevenDownStoredFile);
    saveTable.setAttribute("aria-disabled", String(!idle));
    loadTable.setAttribute("aria-disabled", String(!idle));
    return idle;
  }
  function tell(text) { tableMessage.textContent = text; }
  function notWhilePlaying() {
    if (tableIdle()) return false;
    tell("Das geht, wenn das Spiel zu Ende ist (im Menü „Ende“).");
    return true;
  }
  tableIdle();
  saveTable.addEventListener("click", function() {
    if (notWhilePlaying()) return;
    Module.sevenDownStoredFile(tablePath).then(function(bytes) {
      if (!bytes) return tell("Es ist noch keine Punkteliste gespeichert.");
      var link = document.createElement("a");
      link.href = URL.createObjectURL(new Blob([bytes], {type: "application/octet-stream"}));
      link.download = "H.score";
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(URL.revokeObjectURL, 60000, link.href);
      tell("Die Punkteliste ist als H.score gesichert.");
    }, function(error) { tell("Die Punkteliste ließ sich nicht lesen (" + reasonOf(error) + ")."); });
  });
  loadTable.addEventListener("click", function() {
    if (notWhilePlaying()) return;
    tableInput.value = "";
    tableInput.click();
  });
  // No name of a game's table is this long: a larger file is not read.
  var largestTable = 16 << 20;
  tableInput.addEventListener("change", function() {
    var file = tableInput.files[0], scores = Module.sevenDownScoreFile;
    if (!file || notWhilePlaying()) return;
    var refused = "Das ist keine Punkteliste von 7Down, nichts wurde geändert: ";
    if (file.size > largestTable) return tell(refused + "Die Datei ist mit " + file.size + " Bytes zu groß.");
    file.arrayBuffer().then(function(buffer) {
      var loaded = scores.read(new Uint8Array(buffer));
      if (loaded.problem) return tell(refused + loaded.problem);
      return Module.sevenDownReplaceFile(tablePath, function(old) {
        var stored = old && scores.read(old);
        return scores.write(scores.join(stored && stored.rows, loaded.rows));
      }).then(function() {
        tell("Die Punkteliste aus " + file.name + " ist geladen; das nächste Spiel zeigt sie.");
      });
    }).catch(function(error) { tell("Die Punkteliste ließ sich nicht laden (" + reasonOf(error) + ")."); });
  });

  // --- The app: the page kept for offline use (sw.js) ----------------------------
  // None where the page's origin is opaque (a sandbox) or not secure.
  function workers() {
    try {
      return navigator.serviceWorker || null;
    } catch (e) {
      return null;
    }
  }
  // Once the game runs, so that it does not compete with the first visit's
  // downloads; the worker itself always from the server, never the HTTP
  // cache. A new build on the server is fetched meanwhile, in the background.
  function keepForOffline() {
    var found = workers();
    if (!found) return;
    found.register("sw.js", {updateViaCache: "none"}).then(function(registration) {
      return registration.update();
    }).catch(function(error) { console.log("7down: not kept for offline use: " + reasonOf(error)); });
  }
  // A new build takes over once it is kept whole (sw.js). A page still
  // starting, its files not all fetched, starts again from the new build's
  // files, all of them; one whose program runs has them all and plays on.
  (function() {
    var found = workers();
    if (!found || !found.controller) return;
    found.addEventListener("controllerchange", function() {
      if (!running && !stopped) location.reload();
    });
  })();

  // --- The program ------------------------------------------------------------------
  // wasm SIMD, which the program is compiled with: a function that returns
  // i32x4.splat(0).
  var simd = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 8, 1, 6, 0, 65, 0, 253, 17, 11]);
  if (typeof WebAssembly !== "object") return cannotRun("Er kann kein WebAssembly (ausgeschaltet oder zu alt).");
  if (!WebAssembly.validate(simd)) return cannotRun("Ihm fehlt WebAssembly SIMD (ein neuerer Browser kann es).");

  Module.canvas = canvas;
  Module.print = function(text) { console.log(text); };
  Module.printErr = function(text) { console.error(text); };
  Module.onExit = ended;
  Module.onAbort = function(what) { failed(reasonOf(what)); };
  Module.onRuntimeInitialized = function() { running = true; };
  // A stored score table the game can read: ten rows, each a name's length
  // (four bytes, little-endian), the name and its level; after them what a
  // table written over a longer one may leave. Anything else is damaged, and
  // a table that is whole wins over a newer damaged one (bridge.js).
  Module.sevenDownWhole = function(path, bytes) {
    if (!/\/H\.score$/.test(path)) return true;
    var view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength), at = 0;
    for (var row = 0; row < 10; ++row) {
      if (bytes.length - at < 4) return false;
      var length = view.getInt32(at, true);
      if (length < 0 || bytes.length - at - 4 < length + 4) return false;
      at += 8 + length;
    }
    return true;
  };
  // Once a score is saved, the browser is asked to keep the site's storage
  // for good; where it will not, a line says so (and how to keep it).
  var askedToPersist = false;
  Module.sevenDownKept = function() {
    if (askedToPersist || !navigator.storage || !navigator.storage.persist) return;
    askedToPersist = true;
    navigator.storage.persist().then(function(kept) {
      document.getElementById("not-persisted").hidden = kept;
    }, function() {});
  };
  // Said from the start, under the game (bridge.js).
  Module.sevenDownStorageMissing = function() { document.getElementById("no-storage").hidden = false; };
  // The program compiled here, so that a failed download or compile is told
  // as such (and the runtime never aborts over it).
  Module.instantiateWasm = function(imports, receive) {
    fetch("7down.wasm", {credentials: "same-origin"})
        .then(function(response) {
          if (!response.ok) throw new Error("HTTP " + response.status);
          return response;
        }, function(error) { throw new Error(reasonOf(error)); })
        .then(function(response) {
          var compiled = WebAssembly.instantiateStreaming && response.headers.get("Content-Type") === "application/wasm"
              ? WebAssembly.instantiateStreaming(response, imports)
              : response.arrayBuffer().then(function(bytes) { return WebAssembly.instantiate(bytes, imports); });
          return compiled.then(function(result) {
            // From a task, so that what the program throws is an event's error.
            setTimeout(receive, 0, result.instance, result.module);
          }, function(error) { cannotRun("7down.wasm ließ sich nicht übersetzen (" + reasonOf(error) + ")."); });
        })
        .catch(function(error) { cannotRun("7down.wasm ließ sich nicht laden (" + error.message + ")."); });
    return {};
  };
  Module.onRuntimeInitialized = function() {
    running = true;
    keepForOffline();
  };
  var script = document.createElement("script");
  script.src = "7down.js";
  script.onerror = function() { cannotRun("7down.js ließ sich nicht laden."); };
  document.body.appendChild(script);
  keyboardToGame();
})();
