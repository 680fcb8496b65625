// What the page's tests share: the server, the browser and a run of cases,
// and a player's hands on the page (pointer, keys, pixels, storage).
"use strict";
const assert = require("node:assert/strict");
const { spawn, execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");

const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
// A page that blocks (a dialog, a stuck loop) fails its step, never hangs;
// roomy, as the page's tests run side by side with the rest of the suite.
const stepMs = 30000;

// flags: serve.py's (--dev, --cacheable). stop() ends it and resolves once
// it has.
function serve(webDir, flags = []) {
  const server = spawn("python3", [path.join(__dirname, "serve.py"), ...flags, webDir, "0"], { stdio: ["ignore", "pipe", "inherit"] });
  const exited = new Promise((resolve) => server.once("exit", resolve));
  const stop = async () => {
    if (server.exitCode === null && server.signalCode === null) server.kill();
    await exited;
  };
  return new Promise((resolve, reject) => {
    server.stdout.once("data", (line) => resolve({ server, url: line.toString().trim(), stop }));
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

// A new tab of context on url, once its first frame is drawn, in a window
// of the viewport's size (puppeteer's viewport: width, height, and for a
// phone deviceScaleFactor, isMobile, hasTouch). before runs in the tab
// ahead of the page's scripts (evaluateOnNewDocument), on every visit.
// Every page error and browser dialog is a failure of the case.
async function open(context, url, failures, options = {}) {
  return visit(await context.newPage(), url, failures, options);
}

// The same in a window of its own: a tab opened beside another hides that
// one, and a hidden page runs its frames about once a second.
async function openWindow(context, url, failures, options = {}) {
  const session = await context.browser().target().createCDPSession();
  const { targetId } = await session.send("Target.createTarget", { url: "about:blank", newWindow: true, browserContextId: context.id });
  await session.detach();
  const target = await context.waitForTarget((t) => t._targetId === targetId);
  return visit(await target.page(), url, failures, options);
}

async function visit(page, url, failures, { viewport = { width: 900, height: 500 }, before } = {}) {
  page.setDefaultTimeout(stepMs);
  page.on("dialog", async (dialog) => {
    failures.push(`a browser dialog: ${dialog.message()}`);
    await dialog.dismiss();
  });
  // Not even exit()'s ExitStatus, which the page takes as the end it is.
  page.on("pageerror", (error) => failures.push(`page error: ${error.message}`));
  // What the console has as errors, for the cases that expect none.
  page.consoleErrors = [];
  page.on("console", (message) => message.type() === "error" && page.consoleErrors.push(message.text()));
  if (before) await page.evaluateOnNewDocument(before);
  // The driver's viewport sets the device pixel ratio, whatever Chromium's flag.
  await page.setViewport(viewport);
  await page.goto(url);
  await waitForMenu(page);
  return page;
}

// The menu's first button outline is black once the first frame is drawn,
// at the scale asked for (by default the one the canvas has).
async function waitForMenu(page, scale) {
  await page.waitForFunction(
    (asked) => {
      const canvas = document.getElementById("canvas");
      const s = asked || canvas.width / 720;
      if (!canvas || canvas.width !== 720 * s || ![1, 2, 3].includes(s)) return false;
      const pixel = canvas.getContext("2d").getImageData(232 * s, 85 * s, 1, 1).data;
      return pixel[0] === 0 && pixel[3] === 255;
    },
    {},
    scale,
  );
}

// The canvas's backing store and its box on the page (CSS pixels).
const canvasSize = (page) =>
  page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    const box = canvas.getBoundingClientRect();
    return [canvas.width, canvas.height, box.width, box.height];
  });

// The page's point over the game's pixel (x, y), the canvas scaled as shown.
async function pagePoint(page, x, y) {
  const box = await (await page.$("#canvas")).boundingBox();
  return { x: box.x + ((x + 0.5) * box.width) / 720, y: box.y + ((y + 0.5) * box.height) / 340 };
}

async function pointAt(page, x, y) {
  const at = await pagePoint(page, x, y);
  await page.mouse.move(at.x, at.y);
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

// The desktop's frame, pixel for pixel; its first rows alone where the
// rest moves (a level's time bar).
async function sameFrame(page, png, rows) {
  const expected = await pngPixels(page, png);
  const actual = await canvasPixels(page);
  await keepShot(page, path.basename(png));
  assert.equal(actual.length, expected.pixels.length, "canvas and screenshot sizes");
  const upTo = (rows ?? expected.height) * expected.width;
  const { count, first } = differences(actual.slice(0, upTo), expected.pixels.slice(0, upTo), expected.width);
  assert.equal(count, 0, `${count} pixels differ from ${path.basename(png)}: ${first}`);
}

// A box's caption bar above its client area, as the page draws it: its
// rows, framed in black like the box.
const captionRows = 20;

// The box over the canvas, pixel for pixel the desktop's box window's
// client area, centred as the page centres it, under a caption bar (light,
// framed in black, its text dark in the middle). With behind (the canvas
// without the box, and the rows to look at), the frame outside the box, its
// border a game pixel thick and its caption is that frame. In seen, the
// canvas's pixels taken earlier, while the box was open.
async function sameBox(page, png, behind, seen) {
  const expected = await pngPixels(page, png);
  const canvas = seen || (await canvasPixels(page));
  if (!seen) await keepShot(page, "canvas-" + path.basename(png));
  const [width, height] = await canvasSize(page);
  const scale = width / 720;
  const left = Math.floor((width - expected.width) / 2);
  const top = Math.floor((height - expected.height) / 2);
  const actual = [];
  for (let y = 0; y < expected.height; ++y)
    actual.push(...canvas.slice((top + y) * width + left, (top + y) * width + left + expected.width));
  const { count, first } = differences(actual, expected.pixels, expected.width);
  assert.equal(count, 0, `${count} pixels of the box differ from ${path.basename(png)}: ${first}`);
  const at = (x, y) => canvas[y * width + x];
  const captionTop = top - scale - captionRows * scale;
  assert.equal(at(left + 1, captionTop), 0, "no frame above the caption");
  assert.equal(at(left - scale, top - 10 * scale), 0, "no frame left of the caption");
  for (let i = 1; i <= scale; ++i)
    assert.equal(at(left + expected.width - 1 + i, top + expected.height - 1 + i), 0, "the frame is not a game pixel thick");
  assert.equal(at(left + 2, top - 3 * scale), 0xdcdcdc, "no caption bar");
  const textRow = top - 11 * scale;
  const text = canvas.slice(textRow * width + left + 2, textRow * width + left + expected.width - 2);
  assert.ok(text.some((pixel) => (pixel & 0xff) < 0x80), "no caption in the bar");
  if (!behind) return;
  const inBox = (i) => {
    const x = i % width, y = Math.floor(i / width);
    return (
      x >= left - scale && x < left + expected.width + scale && y >= captionTop && y < top + expected.height + scale
    );
  };
  const around = canvas.slice(0, behind.rows * width).map((pixel, i) => (inBox(i) ? behind.pixels[i] : pixel));
  const moved = differences(around, behind.pixels.slice(0, behind.rows * width), width);
  assert.equal(moved.count, 0, `${moved.count} pixels of the frame around the box differ: ${moved.first}`);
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
  const reader = path.join(__dirname, "..", "linux", "read_arrows.py");
  let arrows = "";
  try {
    arrows = execFileSync("python3", [reader, file], { stdio: ["ignore", "pipe", "pipe"] }).toString().trim();
  } finally {
    if (process.env.WEB_SHOTS) fs.copyFileSync(file, path.join(process.env.WEB_SHOTS, "level12.png"));
    fs.rmSync(file, { force: true });
  }
  assert.equal(arrows.length, 15, `read "${arrows}" off level 12`);
  return [...arrows].map((a) => ({ "<": "ArrowLeft", "^": "ArrowUp", ">": "ArrowRight", v: "ArrowDown" })[a]);
}

const ended = (page) => page.evaluate(() => getComputedStyle(document.getElementById("ended")).display !== "none");
const waitForEnded = (page) => page.waitForFunction(() => getComputedStyle(document.getElementById("ended")).display !== "none");

// "Ende" on the menu, and OK.
async function endFromMenu(page) {
  await untilChanged(page, () => clickAt(page, 360, 255));
  await press(page, "Enter");
  await waitForEnded(page);
}

// "H.score" in the page's memory, as the game last read or wrote it.
const savedScores = (page) =>
  page.evaluate(() => {
    try {
      return String.fromCharCode(...Module.FS.readFile("/save/H.score"));
    } catch (e) {
      return null;
    }
  });

// The page's IndexedDB records as the page has always kept them: by path,
// {timestamp, mode, contents} (contents a Uint8Array). In the page, so that
// it can be handed to page.evaluate.
function storeIn(mode, work) {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open("/save", 21);
    request.onupgradeneeded = () => {
      const store = request.result.createObjectStore("FILE_DATA");
      store.createIndex("timestamp", "timestamp", { unique: false });
    };
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      const transaction = db.transaction("FILE_DATA", mode);
      const result = work(transaction.objectStore("FILE_DATA"));
      transaction.oncomplete = () => {
        db.close();
        resolve(result);
      };
      transaction.onabort = () => reject(transaction.error);
    };
  });
}

// Puts value as the record of path (a byte array becomes the contents of a
// file as a save writes it).
async function putRecord(page, file, value) {
  await page.evaluate(
    async (storeSource, file, value) => {
      const storeIn = eval(`(${storeSource})`);
      const record = Array.isArray(value) ? { timestamp: new Date(), mode: 0x81b6, contents: new Uint8Array(value) } : value;
      await storeIn("readwrite", (store) => store.put(record, file));
    },
    storeIn.toString(),
    file,
    value,
  );
}

async function putScores(page, bytes) {
  await putRecord(page, "/save/H.score", [...bytes]);
}

// Every record by path; contents that are bytes come as a latin1 string.
async function storedRecords(page) {
  return page.evaluate(async (storeSource) => {
    const storeIn = eval(`(${storeSource})`);
    const records = {};
    await storeIn("readonly", (store) => {
      const cursor = store.openCursor();
      cursor.onsuccess = () => {
        if (!cursor.result) return;
        const value = cursor.result.value;
        const contents = value && ArrayBuffer.isView(value.contents) ? String.fromCharCode(...value.contents) : value && value.contents;
        records[cursor.result.key] = { ...value, contents, timestamp: String(value && value.timestamp) };
        cursor.result.continue();
      };
    });
    return records;
  }, storeIn.toString());
}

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

// The ten records of an "H.score" file, in file order: [{name, level}].
function scoreRecords(text) {
  const bytes = Buffer.from(text, "latin1");
  const rows = [];
  for (let at = 0; rows.length < 10; ) {
    const length = bytes.readInt32LE(at);
    const name = bytes.subarray(at + 4, at + 4 + length).toString("latin1");
    rows.push({ name, level: bytes.readInt32LE(at + 4 + length) });
    at += 8 + length;
  }
  return rows;
}

function scoreFile(rows) {
  return Buffer.concat(
    rows.map(({ name, level }) => {
      const record = Buffer.alloc(8 + name.length);
      record.writeInt32LE(name.length, 0);
      record.write(name, 4, "latin1");
      record.writeInt32LE(level, 4 + name.length);
      return record;
    }),
  );
}

// From the menu, levels 1 to 4 solved as a player solves them.
async function playToLevel5(page) {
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
  await frames(3);
}

// One game from the menu, given up on level 1 (score 1) under name, and
// back to the menu.
async function shortGame(page, name) {
  await untilChanged(page, () => clickAt(page, 360, 85));  // "Spielen"
  await untilChanged(page, () => press(page, "Escape"));
  await untilChanged(page, () => press(page, "Enter"));  // given up
  await typeText(page, name);
  await untilChanged(page, () => press(page, "Enter"));  // the score list
  await untilChanged(page, () => clickAt(page, 360, 272));  // "Zurück"
}

// The desktop's whole game typed from the menu with "before_game" scores,
// up to the name entry after the last level.
async function playToNameEntry(page, dataDir) {
  await putScores(page, fs.readFileSync(path.join(dataDir, "before_game.H.score")));
  await reloadQuietly(page);
  await playToLevel5(page);
  await untilChanged(page, () => press(page, "Escape"));  // level 5: give up ...
  await untilChanged(page, () => press(page, "Enter"));   // ... and accept
  for (const answer of ["goto 7", "dreiköpfiger affe", "490302270", "der beste", "elite", "fibonacci"])
    await typeText(page, answer);
  await frames(3);
  await press(page, ...(await arrowKeys(page)));
  await typeText(page, "nichts");
  await untilChanged(page, () => press(page, "End"));
  await untilChanged(page, () => press(page, "Enter"));  // "Wow, ..."
}

// Launches Chromium (with args besides the usual ones) on the served page.
// A browser that does not come up (a busy machine, a crash at start) is
// tried again in a new profile, three times in all, before the reasons fail
// the run.
async function launch(args = [], ratio = 1) {
  const reasons = [];
  for (let attempt = 1; attempt <= 3; ++attempt) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "7down-web-"));
    try {
      const browser = await puppeteer.launch({
        executablePath: chromium,
        headless: "new",
        userDataDir: profile,
        args: ["--no-sandbox", `--force-device-scale-factor=${ratio}`, "--font-render-hinting=none", ...args],
      });
      if (attempt > 1) console.log(`note: Chromium started on try ${attempt} after: ${reasons.join("; ")}`);
      const close = async () => {
        await browser.close();
        fs.rmSync(profile, { recursive: true, force: true });
      };
      return { browser, close };
    } catch (error) {
      reasons.push(`[try ${attempt}] ${error.message.split("\n")[0]}`);
      fs.rmSync(profile, { recursive: true, force: true });
    }
  }
  throw new Error(`Chromium did not start: ${reasons.join("; ")}`);
}

// Runs the tables of cases, each table in a browser of its own at its
// device pixel ratio and each case in a browser context of its own (storage
// of its own, empty at its start), and ends the process: status 1 if one
// failed or the whole run took longer than limitMs. A case gets { context,
// url, failures, open(viewport), openWindow(viewport) } and fails on an
// exception or anything in failures; query (by case) is added to its url,
// and before (by case) runs in its tabs ahead of the page. WEB_CASES (a
// pattern) runs only the cases it matches.
function runTables(webDir, tables, { limitMs = 600000 } = {}) {
  setTimeout(() => {
    console.error(`FAIL: the whole run took longer than ${limitMs / 1000} s`);
    process.exit(1);
  }, limitMs).unref();
  (async () => {
    const { server, url } = await serve(webDir);
    const only = new RegExp(process.env.WEB_CASES || "");
    let failed = 0;
    try {
      for (const { cases, ratio = 1, query = {}, before = {} } of tables) {
        if (!Object.keys(cases).some((name) => only.test(name))) continue;
        const { browser, close } = await launch([], ratio);
        try {
          for (const [name, run] of Object.entries(cases)) {
            if (!only.test(name)) continue;
            const failures = [];
            const started = Date.now();
            const context = await browser.createIncognitoBrowserContext();
            const address = url + (query[name] || "");
            const options = (viewport = { width: 900, height: 500, deviceScaleFactor: ratio }) => ({ viewport, before: before[name] });
            try {
              await run({
                context,
                url: address,
                failures,
                open: (viewport) => open(context, address, failures, options(viewport)),
                openWindow: (viewport) => openWindow(context, address, failures, options(viewport)),
              });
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
          await close();
        }
      }
    } finally {
      server.kill();
    }
    process.exit(failed ? 1 : 0);
  })().catch((error) => {
    console.error(error);
    process.exit(1);
  });
}

// One table at a ratio of 1; options as a table's, and limitMs.
const runCases = (webDir, cases, { limitMs, ...table } = {}) => runTables(webDir, [{ cases, ...table }], { limitMs });

// Cases that each begin on a page opened at 900 × 500, as
// run(page, start).
const onOpenPage = (cases) =>
  Object.fromEntries(Object.entries(cases).map(([name, run]) => [name, async (start) => run(await start.open(), start)]));

module.exports = {
  arrowKeys, canvasPixels, canvasPrint, canvasSize, clickAt, differences, endFromMenu, ended, frames, keepShot, launch, onOpenPage,
  open, openWindow, pagePoint, playToNameEntry, pngPixels, pointAt, press, putRecord, putScores, reloadQuietly, runCases, runTables,
  playToLevel5, sameBox, sameFrame, savedScores, scoreFile, scoreRecords, serve, shortGame, silence, stepMs, storedRecords, typeText,
  untilChanged, waitForEnded, waitForMenu,
};
