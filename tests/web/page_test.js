// The page in headless Chromium as a player meets it: served on 127.0.0.1,
// its pixels compared with the desktop's screenshots of the same frames.
//   node page_test.js <build/web> <docs> <test data>
"use strict";
const assert = require("node:assert/strict");
const { spawn } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");
const { countFrames } = require("./frame_probe");

const [webDir, docsDir, dataDir] = process.argv.slice(2).map((p) => path.resolve(p));
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
// A page that blocks (a dialog, a stuck loop) fails the run, never hangs it.
const stepMs = 15000;
setTimeout(() => {
  console.error("FAIL: the whole run took longer than 150 s");
  process.exit(1);
}, 150000).unref();

function serve() {
  const server = spawn("python3", [path.join(__dirname, "serve.py"), webDir, "0"], { stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((resolve, reject) => {
    server.stdout.once("data", (line) => resolve({ server, url: line.toString().trim() }));
    server.once("exit", (code) => reject(new Error(`the server ended with ${code}`)));
  });
}

// The canvas's pixels, or a PNG's, as 0xRRGGBB per pixel.
async function canvasPixels(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    const out = [];
    for (let i = 0; i < data.length; i += 4) out.push((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    return out;
  });
}

// The PNG's own bytes: the desktop's screenshots carry gAMA and cHRM
// chunks, and a colour-managed decode moves every grey between black and
// white by up to 9 levels.
async function pngPixels(page, file) {
  const bytes = fs.readFileSync(file).toString("base64");
  return page.evaluate(async (base64) => {
    const blob = new Blob([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], { type: "image/png" });
    const image = await createImageBitmap(blob, { colorSpaceConversion: "none", premultiplyAlpha: "none" });
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const data = context.getImageData(0, 0, image.width, image.height).data;
    const pixels = [];
    for (let i = 0; i < data.length; i += 4) pixels.push((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    return { width: image.width, height: image.height, pixels };
  }, bytes);
}

async function open(context, url, failures) {
  const page = await context.newPage();
  page.setDefaultTimeout(stepMs);
  page.on("dialog", async (dialog) => {
    failures.push(`a browser dialog: ${dialog.message()}`);
    await dialog.dismiss();
  });
  // Not even exit()'s ExitStatus, which the page takes as the end it is.
  page.on("pageerror", (error) => failures.push(`page error: ${error.message}`));
  await page.setViewport({ width: 900, height: 500 });
  await page.goto(url);
  await waitForMenu(page);
  return page;
}

// The menu's first button outline is black once the first frame is drawn.
async function waitForMenu(page) {
  await page.waitForFunction(() => {
    const canvas = document.getElementById("canvas");
    if (!canvas || canvas.width !== 720) return false;
    const pixel = canvas.getContext("2d").getImageData(232, 85, 1, 1).data;
    return pixel[0] === 0 && pixel[3] === 255;
  });
}

async function pointAt(page, x, y) {
  const box = await (await page.$("#canvas")).boundingBox();
  await page.mouse.move(box.x + x, box.y + y);
}

async function clickAt(page, x, y) {
  await pointAt(page, x, y);
  await page.mouse.down();
  await page.mouse.up();
}

const frames = (n) => new Promise((resolve) => setTimeout(resolve, n * 16 + 50));

// The pixels that differ between two pictures of one width, the first few
// of them named.
function differences(actual, expected, width) {
  let count = 0;
  const first = [];
  for (let i = 0; i < expected.length; ++i) {
    if (actual[i] === expected[i]) continue;
    if (++count <= 5) first.push(`${i % width},${Math.floor(i / width)}: ${actual[i].toString(16)} != ${expected[i].toString(16)}`);
  }
  return { count, first: first.join("; ") };
}

async function keepShot(page, name) {
  if (!process.env.WEB_SHOTS) return;
  const shot = await page.evaluate(() => document.getElementById("canvas").toDataURL("image/png"));
  fs.writeFileSync(path.join(process.env.WEB_SHOTS, name), Buffer.from(shot.split(",")[1], "base64"));
}

// The desktop's frame, pixel for pixel.
async function sameFrame(page, png) {
  const expected = await pngPixels(page, png);
  const actual = await canvasPixels(page);
  await keepShot(page, path.basename(png));
  assert.equal(actual.length, expected.pixels.length, "canvas and screenshot sizes");
  const { count, first } = differences(actual, expected.pixels, expected.width);
  assert.equal(count, 0, `${count} pixels differ from ${path.basename(png)}: ${first}`);
}

// The box over the canvas, pixel for pixel the desktop's box window's
// client area, centred as the page centres it. With behind (the canvas
// before the box, and the rows to look at), the frame outside the box and
// its one-pixel border is that frame still.
async function sameBox(page, png, behind) {
  const expected = await pngPixels(page, png);
  const canvas = await canvasPixels(page);
  await keepShot(page, "canvas-" + path.basename(png));
  const left = Math.floor((720 - expected.width) / 2);
  const top = Math.floor((340 - expected.height) / 2);
  const actual = [];
  for (let y = 0; y < expected.height; ++y)
    actual.push(...canvas.slice((top + y) * 720 + left, (top + y) * 720 + left + expected.width));
  const { count, first } = differences(actual, expected.pixels, expected.width);
  assert.equal(count, 0, `${count} pixels of the box differ from ${path.basename(png)}: ${first}`);
  if (!behind) return;
  const inBox = (i) => {
    const x = i % 720, y = Math.floor(i / 720);
    return x >= left - 1 && x <= left + expected.width && y >= top - 1 && y <= top + expected.height;
  };
  const around = canvas.slice(0, behind.rows * 720).map((pixel, i) => (inBox(i) ? behind.pixels[i] : pixel));
  const moved = differences(around, behind.pixels.slice(0, behind.rows * 720), 720);
  assert.equal(moved.count, 0, `${moved.count} pixels of the frame around the box changed: ${moved.first}`);
}

// The canvas as one string, to see it change.
const canvasPrint = (page) => page.evaluate(() => document.getElementById("canvas").toDataURL());

// Runs action and waits until the canvas shows something else, then a
// few frames more.
async function untilChanged(page, action) {
  const before = await canvasPrint(page);
  await action();
  await page.waitForFunction((old) => document.getElementById("canvas").toDataURL() !== old, {}, before);
  await frames(3);
}

async function press(page, ...keys) {
  for (const key of keys) {
    await page.keyboard.press(key);
    await frames(1);
  }
}

async function typeText(page, text) {
  for (const char of text) {
    if (char.charCodeAt(0) < 128) {
      await page.keyboard.type(char);
    } else {
      // Beyond the US layout the driver sends no key events: the key
      // press the browser would send, which SDL reads its text from.
      await page.evaluate((code) => {
        window.dispatchEvent(new KeyboardEvent("keypress", { charCode: code, keyCode: code, which: code, bubbles: true }));
      }, char.charCodeAt(0));
    }
    await frames(1);
  }
  await frames(3);
}

// Level 12's arrows, read off the canvas as the desktop test reads them.
async function arrowKeys(page) {
  const shot = await page.evaluate(() => document.getElementById("canvas").toDataURL("image/png"));
  const file = path.join(os.tmpdir(), `7down-level12-${process.pid}.png`);
  fs.writeFileSync(file, Buffer.from(shot.split(",")[1], "base64"));
  const reader = path.join(__dirname, "..", "window", "read_arrows.py");
  let arrows = "";
  try {
    arrows = require("node:child_process").execFileSync("python3", [reader, file], { stdio: ["ignore", "pipe", "pipe"] }).toString().trim();
  } finally {
    if (process.env.WEB_SHOTS) fs.copyFileSync(file, path.join(process.env.WEB_SHOTS, "level12.png"));
    fs.rmSync(file, { force: true });
  }
  assert.equal(arrows.length, 15, `read "${arrows}" off level 12`);
  return [...arrows].map((a) => ({ "<": "ArrowLeft", "^": "ArrowUp", ">": "ArrowRight", v: "ArrowDown" })[a]);
}

const ended = (page) => page.evaluate(() => getComputedStyle(document.getElementById("ended")).display !== "none");
const savedScores = (page) =>
  page.evaluate(() => {
    try {
      return String.fromCharCode(...Module.FS.readFile("/save/H.score"));
    } catch (e) {
      return null;
    }
  });

// A page reloaded ends its game, which saves its own table over what a
// case has just put into storage: the page that seeds storage stays silent
// (neither the end nor the save of a hidden page).
const silence = (page) =>
  page.evaluate(() => {
    Module._SevenDownPageHidden = Module._SevenDownSaveAsked = () => {};
  });

async function reloadQuietly(page) {
  await silence(page);
  await page.reload();
  await waitForMenu(page);
}

async function putScores(page, bytes) {
  const stored = await page.evaluate(
    (b) =>
      new Promise((resolve) => {
        Module.FS.writeFile("/save/H.score", new Uint8Array(b));
        Module.FS.syncfs(false, (error) => resolve(!error));
      }),
    [...bytes],
  );
  assert.ok(stored, "IndexedDB took the file");
}

// The desktop's whole game typed from the menu with "before_game" scores,
// up to the score list left with "Zurück": its row is in the table then.
async function playWholeGame(page) {
  await putScores(page, fs.readFileSync(path.join(dataDir, "before_game.H.score")));
  await reloadQuietly(page);
  await untilChanged(page, () => clickAt(page, 360, 85));
  await pointAt(page, 700, 20);
  await typeText(page, "7");
  await press(page, "ArrowDown");
  await frames(3);
  await frames(3);
  await typeText(page, "42");
  // A solved level throws away the keys of its last frame: a pause after each.
  await typeText(page, " ".repeat(10));
  await frames(3);
  await press(page, "ArrowUp", "ArrowUp", "ArrowDown", "ArrowDown", "ArrowLeft", "ArrowRight", "ArrowLeft", "ArrowRight");
  await typeText(page, "ba");
  await untilChanged(page, () => press(page, "Escape"));  // level 5: give up ...
  await untilChanged(page, () => press(page, "Enter"));   // ... and accept
  for (const answer of ["goto 7", "dreiköpfiger affe", "490302270", "der beste", "elite", "fibonacci"])
    await typeText(page, answer);
  await frames(3);
  await press(page, ...(await arrowKeys(page)));
  await typeText(page, "nichts");
  await untilChanged(page, () => press(page, "End"));
  await untilChanged(page, () => press(page, "Enter"));  // "Wow, ..."
  await typeText(page, "Jörg");
  await untilChanged(page, () => press(page, "Enter"));
  await untilChanged(page, () => clickAt(page, 360, 272));  // "Zurück"
}

const cases = {
  // The same frame as the desktop's, pixel for pixel: pointer over "Spielen".
  async "menu as on the desktop"(page) {
    await pointAt(page, 360, 85);
    await frames(4);
    await sameFrame(page, path.join(docsDir, "menu.png"));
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
    const counts = () => page.evaluate(() => [Module.sevenDownFrames, window.sevenDownTimers, window.sevenDownPresents]);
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
    await sameFrame(page, path.join(docsDir, "scores.png"));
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
  // behind the box is as it was; Enter ends it, and the page says so.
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
    await sameBox(page, path.join(dataDir, "giveup-box.png"), behind);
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
    await sameBox(page, path.join(dataDir, "error-box.png"));
    await press(page, "Enter");
    await page.waitForFunction(() => getComputedStyle(document.getElementById("ended")).display !== "none");
  },
};

(async () => {
  const { server, url } = await serve();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "7down-web-"));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: "new",
    userDataDir: profile,
    args: ["--no-sandbox", "--force-device-scale-factor=1", "--font-render-hinting=none"],
  });
  let failed = 0;
  try {
    // WEB_CASES (a pattern) runs only the cases it matches.
    const only = new RegExp(process.env.WEB_CASES || "");
    for (const [name, run] of Object.entries(cases)) {
      if (!only.test(name)) continue;
      const failures = [];
      const started = Date.now();
      // Each case has storage of its own, empty at its start.
      const context = await browser.createIncognitoBrowserContext();
      try {
        const page = await open(context, url, failures);
        await run(page);
        assert.deepEqual(failures, []);
        console.log(`ok   ${name} (${Date.now() - started} ms)`);
      } catch (error) {
        ++failed;
        console.log(`FAIL ${name}: ${error.message}${failures.length ? " [" + failures.join("; ") + "]" : ""}`);
      } finally {
        await context.close().catch(() => {});
      }
    }
  } finally {
    await browser.close();
    server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  process.exit(failed ? 1 : 0);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
