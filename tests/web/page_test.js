// The page in headless Chromium as a player meets it: served on 127.0.0.1,
// its pixels compared with the desktop's screenshots of the same frames.
//   node page_test.js <build/web> <docs/pictures> <test data>
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { countFrames } = require("./frame_probe");
const {
  canvasPixels, canvasPrint, canvasSize, clickAt, differences, ended, frames, onOpenPage, open, playToLevel5, playToNameEntry, pointAt,
  press, putScores, reloadQuietly, runTables, sameBox, sameFrame, savedScores, silence, typeText, untilChanged, waitForMenu,
} = require("./driver");

const [webDir, picturesDir, dataDir] = process.argv.slice(2).map((p) => path.resolve(p));

// The desktop's whole game, up to the score list left with "Zurück": its
// row is in the table then.
async function playWholeGame(page) {
  await playToNameEntry(page, dataDir);
  await typeText(page, "Jörg");
  await untilChanged(page, () => press(page, "Enter"));
  await untilChanged(page, () => clickAt(page, 360, 272));  // "Zurück"
}

const cases = {
  // The same frame as the desktop's, pixel for pixel: pointer over "Spielen".
  async "menu as on the desktop"(page) {
    await pointAt(page, 360, 85);
    await frames(4);
    await sameFrame(page, path.join(picturesDir, "menu.png"));
  },

  // Keys go to the game, and none of them scrolls the page.
  async "keys stay with the game"(page) {
    await page.evaluate(() => {
      document.body.style.height = "3000px";
    });
    for (const key of ["ArrowDown", "PageDown", "Space", "End"]) await page.keyboard.press(key);
    assert.equal(await page.evaluate(() => window.scrollY), 0, "the page scrolled");
    assert.equal(await page.evaluate(() => document.activeElement.id), "keyfield");
  },

  // The game gives the tab back once a frame, in its frame wait, and not in
  // SDL's present as well: a zero timer there would wait out the browser's
  // 4 ms clamp in the middle of every frame put on the canvas.
  async "the tab handed back once a frame"(page) {
    await page.evaluate(countFrames);
    // Every frame drawn whole and put on the canvas.
    await page.evaluate(() => {
      window.sevenDownWhole = true;
    });
    const counts = () => page.evaluate(() => [window.sevenDownFrames, window.sevenDownTimers, window.sevenDownPresents]);
    const [framesBefore, timersBefore, presentsBefore] = await counts();
    await frames(60);
    const [framesAfter, timersAfter, presentsAfter] = await counts();
    const shown = framesAfter - framesBefore;
    const timers = timersAfter - timersBefore;
    const presents = presentsAfter - presentsBefore;
    assert.ok(shown >= 30, `only ${shown} frames in a second`);
    assert.ok(presents >= shown - 2, `only ${presents} of ${shown} frames put on the canvas`);
    assert.ok(timers <= shown + 2, `${timers} timers for ${shown} frames`);
  },

  // A score file put into the page's storage is read at the next visit:
  // the score list shows its rows as the desktop does.
  async "scores from IndexedDB after a reload"(page) {
    await putScores(page, fs.readFileSync(path.join(dataDir, "before_game.H.score")));
    await reloadQuietly(page);
    await clickAt(page, 360, 170);
    await frames(6);
    await sameFrame(page, path.join(picturesDir, "scores.png"));
  },

  // The copy in localStorage is newer than IndexedDB's when the page went
  // before the sync finished: it wins at start-up.
  async "a newer copy in localStorage wins"(page) {
    const sent = fs.readFileSync(path.join(dataDir, "after_game.H.score"), "latin1");
    await page.evaluate((text) => {
      const bytes = btoa(text);  // latin1: one byte a character
      localStorage.setItem("7down:copy:/save/H.score", JSON.stringify({ time: Date.now() + 1000, bytes }));
    }, sent);
    await reloadQuietly(page);
    const read = await page.evaluate(() => String.fromCharCode(...Module.FS.readFile("/save/H.score")));
    assert.equal(read, sent);
  },
  // "Ende" asks over the game's frame: Escape keeps the game, and the frame
  // behind the box is as it was; Enter ends it, and the page says so, with
  // no error on the console.
  async "Ende answered both ways"(page) {
    await pointAt(page, 360, 255);
    await frames(3);
    const menu = await canvasPrint(page);
    await untilChanged(page, () => clickAt(page, 360, 255));
    await untilChanged(page, () => press(page, "Escape"));
    assert.equal(await canvasPrint(page), menu, "the frame behind the box changed");
    assert.equal(await ended(page), false);
    await untilChanged(page, () => clickAt(page, 360, 255));
    await press(page, "Enter");
    await page.waitForFunction(() => getComputedStyle(document.getElementById("ended")).display !== "none");
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("play")).display), "none");
    assert.deepEqual(page.consoleErrors, []);
  },

  // Escape in a level asks to give up. Cancel (Escape in the box) keeps the
  // level: its frame is back (but for the time bar on the lower border, which
  // runs on), and its answer still solves it; OK (Enter) gives the next one
  // up. The box must have covered the frame for either to mean anything.
  async "the give-up box answered both ways"(page) {
    const aboveBar = async () => (await canvasPixels(page)).slice(0, 720 * 330).join();
    await untilChanged(page, () => clickAt(page, 360, 85));  // "Spielen": level 1
    await pointAt(page, 700, 20);
    await frames(3);
    const level1 = await aboveBar();
    const behind = { pixels: await canvasPixels(page), rows: 330 };
    await untilChanged(page, () => press(page, "Escape"));
    await sameBox(page, path.join(picturesDir, "giveup-box.png"), behind);
    await untilChanged(page, () => press(page, "Escape"));
    assert.equal(await aboveBar(), level1, "Cancel did not give level 1 back as it was");
    await frames(3);
    await typeText(page, "7");
    await press(page, "ArrowDown");
    await frames(6);
    const level2 = await aboveBar();
    assert.notEqual(level2, level1, "level 1's answer was not taken after Cancel");
    await untilChanged(page, () => press(page, "Escape"));
    await untilChanged(page, () => press(page, "Enter"));
    assert.notEqual(await aboveBar(), level2, "OK did not give level 2 up");
    assert.equal(await ended(page), false);
  },

  // Zoom or another screen while the give-up box is open: the box at once
  // at the new scale, over level 1 drawn again at it (as the game draws it
  // once the box is answered, but for the time bar, which runs on), and
  // Cancel still answers it.
  async "a change of scale while the give-up box is open"(page) {
    await untilChanged(page, () => clickAt(page, 360, 85));  // "Spielen": level 1
    await pointAt(page, 700, 20);
    await frames(3);
    await untilChanged(page, () => press(page, "Escape"));
    await sameBox(page, path.join(picturesDir, "giveup-box.png"));
    await page.evaluate(() => {
      window.sevenDownShownScale = () => 2;
      window.dispatchEvent(new Event("sevenDownScale"));
    });
    await page.waitForFunction(() => document.getElementById("canvas").width === 1440);
    await frames(3);
    const during = await canvasPixels(page);
    await untilChanged(page, () => press(page, "Escape"));
    assert.deepEqual(await canvasSize(page), [1440, 680, 720, 340]);
    const level1 = { pixels: await canvasPixels(page), rows: 660 };
    await sameBox(page, path.join(picturesDir, "giveup-box@2x.png"), level1, during);
  },

  // The desktop's whole game, typed: "H.score" is then the desktop's bytes
  // in IndexedDB, and there again at the next visit.
  async "a whole game saves the desktop's bytes"(page) {
    await playWholeGame(page);
    await untilChanged(page, () => clickAt(page, 360, 255));  // "Ende"
    await press(page, "Enter");
    await page.waitForFunction(() => getComputedStyle(document.getElementById("ended")).display !== "none");
    const golden = fs.readFileSync(path.join(dataDir, "after_game.H.score"), "latin1");
    assert.equal(await savedScores(page), golden, "H.score after the game");
    await page.reload();
    await waitForMenu(page);
    assert.equal(await savedScores(page), golden, "H.score at the next visit");
  },

  // The tab closed in the middle of the next game, whose row is only in
  // memory: the page's end saves it, and the next visit has it.
  async "a tab closed in the middle of a game"(page) {
    await playWholeGame(page);
    await untilChanged(page, () => clickAt(page, 360, 85));  // "Spielen"
    await typeText(page, "7");
    const context = page.browserContext();
    const url = page.url();
    await page.close();
    const again = await open(context, url, []);
    const golden = fs.readFileSync(path.join(dataDir, "after_game.H.score"), "latin1");
    assert.equal(await savedScores(again), golden, "H.score at the next visit");
  },

  // A damaged file (cut short, as the desktop's test cuts it): the
  // desktop's error box over the game, then the ended page.
  async "a damaged score file"(page) {
    await putScores(page, fs.readFileSync(path.join(dataDir, "before_game.H.score")).subarray(0, 50));
    await silence(page);
    await page.reload();
    await page.waitForFunction(() => document.getElementById("canvas").toDataURL() !== document.createElement("canvas").toDataURL());
    await frames(10);
    assert.equal(await ended(page), false, "ended before the error was shown");
    await sameBox(page, path.join(picturesDir, "error-box.png"));
    await press(page, "Enter");
    await page.waitForFunction(() => getComputedStyle(document.getElementById("ended")).display !== "none");
  },
};

// The game's next frame (the frame probe installed).
async function nextFrame(page) {
  const now = await page.evaluate(() => window.sevenDownFrames);
  await page.waitForFunction((n) => window.sevenDownFrames > n, {}, now);
}

// A key as the keyboard sends it through the browser: one key down, held
// for some of the game's frames with the keyboard's repeats, one key up.
async function holdKey(page, key, keyCode, repeats) {
  const session = await page.target().createCDPSession();
  const send = (type, autoRepeat) =>
    session.send("Input.dispatchKeyEvent", { type, key, code: key, windowsVirtualKeyCode: keyCode, autoRepeat });
  await send("rawKeyDown", false);
  for (let i = 0; i < repeats; ++i) {
    await nextFrame(page);
    await send("rawKeyDown", true);
  }
  await nextFrame(page);
  await send("keyUp", false);
  await session.detach();
}

const pageCases = {
  // Level 4's answer with its first Down held over several frames: the
  // keyboard's repeats add no token (as on the desktop), so Up Up Down
  // (held) Down Left Right Left Right b a still solves it into level 5.
  async "a held arrow key is one press"(page) {
    await untilChanged(page, () => clickAt(page, 360, 85));  // "Spielen"
    await pointAt(page, 700, 20);
    await typeText(page, "7");
    await press(page, "ArrowDown");
    await frames(3);
    await typeText(page, "42");
    await typeText(page, " ".repeat(10));
    await frames(3);
    await page.evaluate(countFrames);
    await press(page, "ArrowUp", "ArrowUp");
    await holdKey(page, "ArrowDown", 40, 5);
    await press(page, "ArrowDown", "ArrowLeft", "ArrowRight", "ArrowLeft", "ArrowRight");
    await typeText(page, "ba");
    await frames(3);
    await sameFrame(page, path.join(picturesDir, "level5.png"), 330);
  },

  // A real press of the pointer on each on-screen key leaves the keyboard
  // with the game's text field, and is one key to the game.
  async "the on-screen keys keep the focus where it is"(page) {
    assert.equal(await page.evaluate(() => document.activeElement.id), "keyfield");
    await page.evaluate(() => {
      window.keysSeen = [];
      addEventListener("keydown", (event) => window.keysSeen.push(event.key));
    });
    const keys = await page.$$eval("#keys button", (all) => all.map((b) => b.dataset.key));
    for (const key of keys.filter((k) => k !== "Escape" && k !== "Enter")) {
      const box = await (await page.$(`#keys button[data-key="${key}"]`)).boundingBox();
      await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
      assert.equal(await page.evaluate(() => document.activeElement.id), "keyfield", `${key} took the focus`);
    }
    assert.deepEqual(await page.evaluate(() => window.keysSeen), keys.filter((k) => k !== "Escape" && k !== "Enter"));
  },

  // At three times the pixels (?scale=3): the menu as the page draws it at
  // a device pixel ratio of 3, and the give-up box opened and answered,
  // the heap grown under the canvas's image meanwhile.
  async "the page at three times the pixels"(page, { url, open: openAt }) {
    await page.goto(url + "?scale=3");
    await waitForMenu(page, 3);
    assert.deepEqual(await canvasSize(page), [2160, 1020, 720, 340]);
    await pointAt(page, 360, 85);
    await frames(4);
    const asked = await canvasPixels(page);
    const byRatio = await openAt({ width: 900, height: 500, deviceScaleFactor: 3 });
    await waitForMenu(byRatio, 3);
    await pointAt(byRatio, 360, 85);
    await frames(4);
    const { count, first } = differences(asked, await canvasPixels(byRatio), 2160);
    assert.equal(count, 0, `${count} pixels differ from the page at a ratio of 3: ${first}`);
    await byRatio.close();
    await untilChanged(page, () => clickAt(page, 360, 85));  // "Spielen": level 1
    await pointAt(page, 700, 20);
    await frames(3);
    const level1 = (await canvasPixels(page)).slice(0, 2160 * 990).join();
    await untilChanged(page, () => press(page, "Escape"));
    await untilChanged(page, () => press(page, "Escape"));
    assert.equal((await canvasPixels(page)).slice(0, 2160 * 990).join(), level1, "Cancel did not give level 1 back");
    // The game runs on: its time bar is put on the canvas again.
    await untilChanged(page, async () => {});
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("failed")).display), "none",
      await page.evaluate(() => document.getElementById("failure").textContent));
    assert.equal(await ended(page), false);
  },
};

// At a device pixel ratio of 2 (Chromium's flag and the driver's viewport):
// the canvas's backing store at the scale, its box the game's size.
const scaledCases = {
  async "the menu at twice the pixels"(page) {
    assert.deepEqual(await canvasSize(page), [1440, 680, 720, 340]);
    await pointAt(page, 360, 85);
    await frames(4);
    await sameFrame(page, path.join(picturesDir, "menu@2x.png"));
    // A click on the button's last device pixel row is a click on it.
    await untilChanged(page, () => clickAt(page, 360, 85 + 15));
    assert.equal((await canvasPixels(page)).length, 1440 * 680);
  },

  async "?scale=1 at twice the ratio"(page, { url }) {
    await page.goto(url + "?scale=1");
    await waitForMenu(page, 1);
    assert.deepEqual(await canvasSize(page), [720, 340, 720, 340]);
    await pointAt(page, 360, 85);
    await frames(4);
    await sameFrame(page, path.join(picturesDir, "menu.png"));
  },

  async "the score list at twice the pixels"(page) {
    await putScores(page, fs.readFileSync(path.join(dataDir, "before_game.H.score")));
    await reloadQuietly(page);
    await clickAt(page, 360, 170);
    await frames(6);
    await sameFrame(page, path.join(picturesDir, "scores@2x.png"));
  },

  // Its text drawn at twice its size as well: from the 36-px font, stretched.
  async "level 5 at twice the pixels"(page) {
    await playToLevel5(page);
    await sameFrame(page, path.join(picturesDir, "level5@2x.png"), 676);
  },

  async "the give-up box at twice the pixels"(page) {
    await untilChanged(page, () => clickAt(page, 360, 85));  // "Spielen": level 1
    await pointAt(page, 700, 20);
    await frames(3);
    await untilChanged(page, () => press(page, "Escape"));
    await sameBox(page, path.join(picturesDir, "giveup-box@2x.png"));
  },

  // Zoom or another screen (the ratio), and the page's own answer, each at once.
  async "a change of scale takes effect at once"(page) {
    await page.setViewport({ width: 901, height: 500, deviceScaleFactor: 1 });
    await waitForMenu(page, 1);
    await pointAt(page, 360, 85);
    await frames(4);
    await sameFrame(page, path.join(picturesDir, "menu.png"));
    await page.evaluate(() => {
      window.sevenDownShownScale = () => 2;
      window.dispatchEvent(new Event("sevenDownScale"));
    });
    await waitForMenu(page, 2);
    assert.deepEqual(await canvasSize(page), [1440, 680, 720, 340]);
    await frames(4);
    await sameFrame(page, path.join(picturesDir, "menu@2x.png"));
  },
};

// Each case on a page opened at 900 × 500, at its table's ratio.
runTables(webDir, [
  { cases: onOpenPage({ ...cases, ...pageCases }), ratio: 1 },
  { cases: onOpenPage(scaledCases), ratio: 2 },
]);
