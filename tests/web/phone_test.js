// The page in windows of every size and on a phone: the game area always
// whole in view, and the game played with what a phone's keyboard sends
// (committed text, Android's key 229) and the page's on-screen keys.
//   node phone_test.js <build/web> <docs/pictures> <test data>
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const {
  canvasPixels, clickAt, ended, frames, pagePoint, playToNameEntry, press, runCases, savedScores, untilChanged,
} = require("./driver");

const [webDir, picturesDir, dataDir] = process.argv.slice(2).map((p) => path.resolve(p));

const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// What a phone's keyboard sends, through the DevTools protocol as the
// browser's own input: text committed to the focused field with no key
// events at all, or inside Android's key 229.
async function keyboardOf(page) {
  const session = await page.target().createCDPSession();
  const key229 = (type) => session.send("Input.dispatchKeyEvent", { type, windowsVirtualKeyCode: 229, key: "Unidentified" });
  return {
    async commit(text) {
      for (const char of text) {
        await session.send("Input.insertText", { text: char });
        await frames(1);
      }
      await frames(3);
    },
    async android(text) {
      for (const char of text) {
        await key229("rawKeyDown");
        await session.send("Input.insertText", { text: char });
        await key229("keyUp");
        await frames(1);
      }
      await frames(3);
    },
  };
}

// A tap on the page's own key.
async function tapKeys(page, ...keys) {
  for (const key of keys) {
    await page.tap(`#keys button[data-key="${key}"]`);
    await frames(1);
  }
}

async function tapAt(page, x, y) {
  const at = await pagePoint(page, x, y);
  await page.touchscreen.tap(at.x, at.y);
}

// The rows above the time bar, which runs on.
const aboveBar = async (page) => (await canvasPixels(page)).slice(0, 720 * 330);

const focused = (page) => page.evaluate(() => document.activeElement.id);

// The keys as SDL's handlers take them from the window from now on: a key
// down with a key code (its name), a key press (its text, "+" before it).
// The game counts a key once a frame however often it came, so this is
// where one press more shows.
const watchKeys = (page) =>
  page.evaluate(() => {
    window.keysSeen = [];
    addEventListener("keydown", (event) => event.code && window.keysSeen.push(event.key));
    addEventListener("keypress", (event) => window.keysSeen.push("+" + String.fromCodePoint(event.charCode)));
  });
const keysSeen = (page) => page.evaluate(() => window.keysSeen);

const cases = {
  // In every window, portrait or landscape, the game area is whole in view,
  // at its natural size where it fits and never larger, its aspect kept;
  // upright on a phone a line suggests turning it;
  // nothing covers it; on a touch screen the page's keys are in view too;
  // and the scale the game is drawn at is the device pixels it covers.
  async "the game area whole in every window"(start) {
    const table = [
      { viewport: { width: 1280, height: 800 }, width: 720, scale: 1 },
      { viewport: { width: 600, height: 500 }, scale: 1 },
      { viewport: { width: 500, height: 700 }, scale: 1 },
      { viewport: phone, scale: 2, turn: true },
      { viewport: { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true }, scale: 2 },
      { viewport: { width: 320, height: 568, deviceScaleFactor: 2, isMobile: true, hasTouch: true }, scale: 1, turn: true },
      { viewport: { width: 768, height: 1024, deviceScaleFactor: 2, isMobile: true, hasTouch: true }, scale: 2 },
    ];
    for (const { viewport, width, scale, turn = false } of table) {
      const name = `${viewport.width} × ${viewport.height}`;
      const page = await start.open(viewport);
      const seen = await page.evaluate(() => {
        const rect = (element) => {
          const r = element.getBoundingClientRect();
          return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
        };
        const canvas = document.getElementById("canvas");
        const r = canvas.getBoundingClientRect();
        // What is on top at the canvas's corners and centre.
        const points = [[r.left + 1, r.top + 1], [r.right - 1, r.top + 1], [r.left + 1, r.bottom - 1], [r.right - 1, r.bottom - 1],
          [(r.left + r.right) / 2, (r.top + r.bottom) / 2]];
        return {
          canvas: rect(canvas),
          keys: [...document.querySelectorAll("#keys button")].map(rect),
          howto: rect(document.getElementById("howto")),
          onTop: points.map(([x, y]) => (document.elementFromPoint(x, y) || {}).id),
          window: { width: document.documentElement.clientWidth, height: window.innerHeight },
          scrolls: document.documentElement.scrollWidth > document.documentElement.clientWidth ||
            document.documentElement.scrollHeight > document.documentElement.clientHeight,
          coarse: matchMedia("(pointer: coarse)").matches,
          scale: window.sevenDownShownScale(),
          turn: !document.getElementById("turn").hidden,
          endKey: document.querySelector("#keys button[data-key=End]").textContent,
        };
      });
      const inside = (r, what) => {
        assert.ok(r.left >= 0 && r.top >= 0 && r.right <= seen.window.width && r.bottom <= seen.window.height,
          `${name}: ${what} at ${JSON.stringify(r)} is not inside ${JSON.stringify(seen.window)}`);
      };
      assert.equal(seen.window.width, viewport.width, `${name}: the page is not laid out at the window's width`);
      inside(seen.canvas, "the game area");
      assert.ok(seen.canvas.width <= 720, `${name}: the game area is ${seen.canvas.width} wide`);
      if (width) assert.equal(seen.canvas.width, width, `${name}: not at its natural size`);
      assert.ok(Math.abs(seen.canvas.height - (seen.canvas.width * 340) / 720) <= 1, `${name}: aspect ${seen.canvas.width} × ${seen.canvas.height}`);
      assert.deepEqual(seen.onTop, Array(5).fill("canvas"), `${name}: something covers the game`);
      assert.equal(seen.scrolls, false, `${name}: the page scrolls`);
      assert.equal(seen.coarse, Boolean(viewport.hasTouch), `${name}: pointer`);
      if (viewport.hasTouch) seen.keys.forEach((key, i) => inside(key, `key ${i + 1}`));
      inside(seen.howto, "the line on how to play");
      assert.equal(seen.scale, scale, `${name}: scale`);
      // Upright, with the game a strip across it, a phone is told to turn.
      assert.equal(seen.turn, turn, `${name}: the line to turn the phone`);
      assert.notEqual(seen.endKey, "Ende", `${name}: the End key reads as the menu's "Ende"`);
      // The backing store follows: the game drawn at the device pixels it covers.
      await page.waitForFunction((w) => document.getElementById("canvas").width === w, {}, 720 * scale);
      await page.close();
    }
  },

  // A phone plays from the menu through level 5: a tap starts the game and
  // gives the keyboard to the game; the answers come as committed text, in
  // Android's key 229 and from the on-screen keys, each exactly one key to
  // SDL. Level 5 is the desktop's pixels.
  async "a phone plays through level 5"(start) {
    const page = await start.open(phone);
    const keyboard = await keyboardOf(page);
    await untilChanged(page, () => tapAt(page, 360, 85));  // "Spielen"
    assert.equal(await focused(page), "keyfield", "the tap did not give the keyboard to the game");
    await watchKeys(page);
    const level1 = await aboveBar(page);
    await keyboard.commit("7");
    await untilChanged(page, () => tapKeys(page, "ArrowDown"));
    const level2 = await aboveBar(page);
    assert.notDeepEqual(level2, level1);
    await untilChanged(page, () => keyboard.android("42"));
    await untilChanged(page, () => keyboard.commit(" ".repeat(10)));
    await tapKeys(page, "ArrowUp", "ArrowUp", "ArrowDown", "ArrowDown", "ArrowLeft", "ArrowRight", "ArrowLeft", "ArrowRight");
    await untilChanged(page, () => keyboard.android("ba"));
    await frames(3);
    const expected = await (async () => {
      const file = fs.readFileSync(path.join(picturesDir, "level5.png")).toString("base64");
      return page.evaluate(async (base64) => {
        const blob = new Blob([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], { type: "image/png" });
        const image = await createImageBitmap(blob, { colorSpaceConversion: "none", premultiplyAlpha: "none" });
        const context = new OffscreenCanvas(720, 340).getContext("2d");
        context.drawImage(image, 0, 0);
        const data = context.getImageData(0, 0, 720, 330).data;
        const pixels = [];
        for (let i = 0; i < data.length; i += 4) pixels.push((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
        return pixels;
      }, file);
    })();
    const level5 = await aboveBar(page);
    // The text drawn at twice its size too: the kit stretches it itself,
    // as the desktop's SDL does, where the page's SDL would round otherwise.
    const differing = level5.filter((pixel, i) => pixel !== expected[i]).length;
    assert.equal(differing, 0, `${differing} pixels of level 5's lines differ from level5.png`);
    await untilChanged(page, () => tapKeys(page, "Escape"));  // give up ...
    await untilChanged(page, () => tapKeys(page, "Enter"));   // ... and accept
    assert.notDeepEqual(await aboveBar(page), level5, "level 5 was not given up");
    const arrows = ["ArrowUp", "ArrowUp", "ArrowDown", "ArrowDown", "ArrowLeft", "ArrowRight", "ArrowLeft", "ArrowRight"];
    assert.deepEqual(await keysSeen(page),
      ["+7", "ArrowDown", "+4", "+2", ...Array(10).fill("+ "), ...arrows, "+b", "+a", "Escape", "Enter"]);
    assert.equal(await focused(page), "keyfield", "the on-screen keys took the keyboard away");
    assert.equal(await ended(page), false);
  },

  // On the desktop too, text that comes without key events (an input
  // method, dictation) is the game's, a key each: level 1's "7" and level
  // 2's "42" (which "4422" would not solve).
  async "text without key events on the desktop"(start) {
    const page = await start.open();
    const keyboard = await keyboardOf(page);
    await untilChanged(page, () => clickAt(page, 360, 85));  // "Spielen"
    const level1 = await aboveBar(page);
    await keyboard.commit("7");
    await press(page, "ArrowDown");
    await frames(3);
    const level2 = await aboveBar(page);
    assert.notDeepEqual(level2, level1, "level 1 not solved");
    await keyboard.commit("42");
    assert.notDeepEqual(await aboveBar(page), level2, "level 2 not solved");
  },

  // Ten million characters pasted into the key field: the game gets the
  // first 256, as many as its queue of typed keys holds, each one key, and
  // the rest is dropped at once; the field is empty for the next.
  async "a paste of ten million characters"(start) {
    const page = await start.open();
    await untilChanged(page, () => clickAt(page, 360, 85));  // "Spielen"
    await watchKeys(page);
    const session = await page.target().createCDPSession();
    const pasted = "0123456789".repeat(1000000);
    await session.send("Input.insertText", { text: pasted });
    await frames(3);
    assert.deepEqual(await keysSeen(page), [...pasted.slice(0, 256)].map((c) => "+" + c));
    assert.equal(await page.evaluate(() => document.getElementById("keyfield").value), "");
    assert.equal(await ended(page), false);
  },

  // The name typed on the phone, a wrong letter taken back with the page's
  // Backspace and the name entered with its Enter: the row in "H.score" is
  // the desktop's, byte for byte (a Backspace twice would leave "Jög").
  async "a name entered with the on-screen keys"(start) {
    const page = await start.open(phone);
    const keyboard = await keyboardOf(page);
    await playToNameEntry(page, dataDir);
    await watchKeys(page);
    await keyboard.commit("Jörx");
    await tapKeys(page, "Backspace");
    await keyboard.android("g");
    await untilChanged(page, () => tapKeys(page, "Enter"));
    assert.deepEqual(await keysSeen(page), ["+J", "+ö", "+r", "+x", "Backspace", "+g", "Enter"]);
    await untilChanged(page, () => clickAt(page, 360, 272));  // "Zurück"
    await untilChanged(page, () => clickAt(page, 360, 255));  // "Ende"
    await press(page, "Enter");
    await page.waitForFunction(() => getComputedStyle(document.getElementById("ended")).display !== "none");
    assert.equal(await savedScores(page), fs.readFileSync(path.join(dataDir, "after_game.H.score"), "latin1"));
  },

  // What a keyboard composes reaches the game a character at a time; its
  // autocorrection (here "Jörx" made "Jörg") types nothing it did not add;
  // Backspace on the empty field (Android: key 8 with no key code) is one
  // Backspace. So the game has "Jörx", then "Jör", and "Jörg" in the end.
  async "a composed word, its autocorrection and Backspace on an empty field"(start) {
    const page = await start.open(phone);
    await playToNameEntry(page, dataDir);
    const session = await page.target().createCDPSession();
    await page.evaluate(() => {
      const field = document.getElementById("keyfield");
      const compose = (value) => {
        field.value = value;
        field.dispatchEvent(new InputEvent("input", { inputType: "insertCompositionText", isComposing: true }));
      };
      field.dispatchEvent(new CompositionEvent("compositionstart"));
      for (const value of ["J", "Jö", "Jör", "Jörx", "Jörg"]) compose(value);
      field.dispatchEvent(new CompositionEvent("compositionend"));
    });
    await frames(8);
    await watchKeys(page);
    await session.send("Input.dispatchKeyEvent", { type: "rawKeyDown", windowsVirtualKeyCode: 8, key: "Backspace" });
    await session.send("Input.dispatchKeyEvent", { type: "keyUp", windowsVirtualKeyCode: 8, key: "Backspace" });
    await frames(3);
    await (await keyboardOf(page)).commit("g");
    await untilChanged(page, () => tapKeys(page, "Enter"));
    assert.deepEqual(await keysSeen(page), ["Backspace", "+g", "Enter"]);
    await untilChanged(page, () => clickAt(page, 360, 272));  // "Zurück"
    await untilChanged(page, () => clickAt(page, 360, 255));  // "Ende"
    await press(page, "Enter");
    await page.waitForFunction(() => getComputedStyle(document.getElementById("ended")).display !== "none");
    assert.equal(await savedScores(page), fs.readFileSync(path.join(dataDir, "after_game.H.score"), "latin1"));
  },
};

// The cases that read the game's pixels (level 5's lines against the 1×
// picture, level 12's arrows) play at scale 1; the table above holds each
// window's own scale.
const atScaleOne = "?scale=1";
runCases(webDir, cases, {
  query: {
    "a phone plays through level 5": atScaleOne,
    "a name entered with the on-screen keys": atScaleOne,
    "a composed word, its autocorrection and Backspace on an empty field": atScaleOne,
  },
});
