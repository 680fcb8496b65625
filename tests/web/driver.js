// Headless Chromium on the page served from 127.0.0.1, driven as a player
// would: the browser, the server, the player's hands and a run of cases.
"use strict";
const assert = require("node:assert/strict");
const { spawn } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");

const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
// A page that blocks (a dialog, a stuck loop) fails its step, never hangs.
const stepMs = 15000;

function serve(webDir) {
  const server = spawn("python3", [path.join(__dirname, "serve.py"), webDir, "0"], { stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((resolve, reject) => {
    server.stdout.once("data", (line) => resolve({ server, url: line.toString().trim() }));
    server.once("exit", (code) => reject(new Error(`the server ended with ${code}`)));
  });
}

// A new tab of context on url, its menu drawn. before runs in the tab
// ahead of the page's scripts (evaluateOnNewDocument), on every visit.
async function open(context, url, failures, before) {
  return visit(await context.newPage(), url, failures, before);
}

// The same in a window of its own: a tab opened beside another hides that
// one, and a hidden page ends its game, as when the player leaves it.
async function openWindow(context, url, failures, before) {
  const session = await context.browser().target().createCDPSession();
  const { targetId } = await session.send("Target.createTarget", { url: "about:blank", newWindow: true, browserContextId: context.id });
  await session.detach();
  const target = await context.waitForTarget((t) => t._targetId === targetId);
  return visit(await target.page(), url, failures, before);
}

async function visit(page, url, failures, before) {
  page.setDefaultTimeout(stepMs);
  page.on("dialog", async (dialog) => {
    failures.push(`a browser dialog: ${dialog.message()}`);
    await dialog.dismiss();
  });
  // exit() ends the program by throwing ExitStatus: no fault.
  page.on("pageerror", (error) => error.message === "ExitStatus" || failures.push(`page error: ${error.message}`));
  if (before) await page.evaluateOnNewDocument(before);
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
// case has just put into storage: the page that seeds storage stays silent.
async function reloadQuietly(page) {
  await page.evaluate(() => {
    Module._SevenDownPageHidden = () => {};
  });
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

// Runs the cases, each in a browser context of its own (storage of its
// own, empty at its start) whose first tab has reached the menu; a case's
// `before` (a function, or an object of them by case) runs in its tabs
// ahead of the page. Ends the process, with status 1 if one failed.
// WEB_CASES (a pattern) runs only the cases it matches.
async function runCases(webDir, cases, { totalMs = 150000, query = {}, before = {} } = {}) {
  setTimeout(() => {
    console.error(`FAIL: the whole run took longer than ${totalMs / 1000} s`);
    process.exit(1);
  }, totalMs).unref();
  const { server, url } = await serve(webDir);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "7down-web-"));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: "new",
    userDataDir: profile,
    args: ["--no-sandbox", "--force-device-scale-factor=1", "--font-render-hinting=none"],
  });
  let failed = 0;
  try {
    const only = new RegExp(process.env.WEB_CASES || "");
    for (const [name, run] of Object.entries(cases)) {
      if (!only.test(name)) continue;
      const failures = [];
      const started = Date.now();
      const context = await browser.createIncognitoBrowserContext();
      try {
        const address = url + (query[name] || "");
        const page = await open(context, address, failures, before[name]);
        await run(page, { url: address, failures, openWindow: () => openWindow(context, address, failures, before[name]) });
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
}

module.exports = {
  stepMs,
  open,
  openWindow,
  waitForMenu,
  pointAt,
  clickAt,
  frames,
  canvasPrint,
  untilChanged,
  press,
  typeText,
  ended,
  waitForEnded,
  endFromMenu,
  savedScores,
  putRecord,
  putScores,
  storedRecords,
  reloadQuietly,
  scoreRecords,
  scoreFile,
  runCases,
};
