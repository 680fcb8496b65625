// The page as an installed app: offline after one visit, a new build taken
// over whole at a reload while a game in another tab goes on, the
// development server's reload of a changed build; the score table saved to
// a file and loaded from one.
//   node app_test.js <build/web> <docs> <test data>
"use strict";
const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const {
  clickAt, endFromMenu, ended, open, playToNameEntry, press, putScores, reloadQuietly, runCases, savedScores, scoreFile,
  scoreRecords, serve, shortGame, silence, storedRecords, typeText, untilChanged, waitForMenu,
} = require("./driver");

const [webDir, , dataDir] = process.argv.slice(2).map((p) => path.resolve(p));
const makeWorker = path.join(__dirname, "..", "..", "packaging", "web", "make_worker.py");
const workerTemplate = path.join(__dirname, "..", "..", "packaging", "web", "sw.js");

// A copy of the page to change and serve on its own.
function copyOfPage() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "7down-app-"));
  fs.cpSync(webDir, folder, { recursive: true });
  return folder;
}

// The build changed as a new one would be: the page's script and the
// program's each marked, and the worker written anew for it.
function rebuild(folder, mark) {
  fs.appendFileSync(path.join(folder, "page.js"), `\nwindow.sevenDownPageMark = ${JSON.stringify(mark)};\n`);
  fs.appendFileSync(path.join(folder, "7down.js"), `\nwindow.sevenDownProgramMark = ${JSON.stringify(mark)};\n`);
  execFileSync("python3", [makeWorker, workerTemplate, folder]);
}

const marks = (page) => page.evaluate(() => [window.sevenDownPageMark || "first", window.sevenDownProgramMark || "first"]);
const buildOf = (folder) => fs.readFileSync(path.join(folder, "sw.js"), "utf8").match(/const build = "([0-9a-f]+)"/)[1];
const cacheNames = (page) => page.evaluate(() => caches.keys());
const controlled = (page) => page.waitForFunction(() => navigator.serviceWorker.controller !== null);
// The build's worker in charge, and its cache the only one.
async function cachedAlone(page, build) {
  try {
    await page.waitForFunction(async (build) => {
      const names = await caches.keys();
      return names.length === 1 && names[0].endsWith(" " + build);
    }, { polling: 500 }, build);
  } catch (error) {
    const seen = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      const state = (worker) => (worker ? worker.state : "none");
      return `caches ${(await caches.keys()).join(", ")}; workers ${["installing", "waiting", "active"].map((w) => state(registration[w])).join(" ")}`;
    });
    throw new Error(`build ${build} not alone: ${seen} (${error.message})`);
  }
}

// The worker the page registers has taken over: it controls the page, or
// it has removed itself.
async function workerSettled(page) {
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.register("sw.js", { updateViaCache: "none" });
    const worker = registration.installing || registration.waiting || registration.active;
    await new Promise((resolve) => {
      const settled = () => ["activated", "redundant"].includes(worker.state) && resolve();
      worker.addEventListener("statechange", settled);
      settled();
    });
  });
  await page.waitForFunction(
    async () => navigator.serviceWorker.controller !== null || !(await navigator.serviceWorker.getRegistration()),
    { polling: 100 },
  );
}

// "Punkteliste sichern" clicked, and the file it saves, as latin1; null when
// it saved none (the line under the buttons is in page.tableMessage).
async function savedAsFile(page, context) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "7down-saved-"));
  try {
    const session = await context.browser().target().createCDPSession();
    await session.send("Browser.setDownloadBehavior", {
      behavior: "allow", downloadPath: folder, browserContextId: context.id, eventsEnabled: true,
    });
    const done = new Promise((resolve) => session.on("Browser.downloadProgress", (event) => event.state !== "inProgress" && resolve(event.state)));
    const before = await tableMessage(page);
    await page.click("#save-table");
    await page.waitForFunction((before) => document.getElementById("table-message").textContent !== before, {}, before);
    page.tableMessage = await tableMessage(page);
    if (!page.tableMessage.includes("gesichert")) return null;
    assert.equal(await done, "completed", "the download");
    await session.detach();
    assert.deepEqual(fs.readdirSync(folder), ["H.score"]);
    return fs.readFileSync(path.join(folder, "H.score"), "latin1");
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

const tableMessage = (page) => page.evaluate(() => document.getElementById("table-message").textContent);

// "Punkteliste laden" given a file of these bytes; the line it leaves.
async function loadFile(page, bytes) {
  const file = path.join(os.tmpdir(), `7down-load-${process.pid}-${Date.now()}.score`);
  fs.writeFileSync(file, bytes);
  try {
    await page.evaluate(() => (document.getElementById("table-message").textContent = ""));
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click("#load-table")]);
    await chooser.accept([file]);
    await page.waitForFunction(() => document.getElementById("table-message").textContent !== "");
    return tableMessage(page);
  } finally {
    fs.rmSync(file, { force: true });
  }
}

// Ten rows of a table the page has stored, with equal levels.
const pageRows = [
  { name: "Rita", level: 12 }, { name: "Sven", level: 9 }, { name: "Ute", level: 8 },
  ...Array.from({ length: 7 }, () => ({ name: "Tom", level: 1 })),
];

// A page whose program has ended with pageRows stored.
async function endedWithTable(start) {
  const page = await start.open();
  await putScores(page, scoreFile(pageRows));
  await reloadQuietly(page);
  await endFromMenu(page);
  const stored = (await storedRecords(page))["/save/H.score"].contents;
  assert.deepEqual(scoreRecords(stored), pageRows, "the table the case begins with");
  return { page, stored };
}

// A case on a copy of the page served by a server of its own, which it may stop.
const onCopy = (run, flags = []) => async (start) => {
  const folder = copyOfPage();
  const served = await serve(folder, flags);
  try {
    await run({ ...start, folder, url: served.url, stop: served.stop, open: (url = served.url) => open(start.context, url, start.failures) });
  } finally {
    await served.stop();
    fs.rmSync(folder, { recursive: true, force: true });
  }
};

const cases = {
  // One visit, then the server gone and the network off: a reload starts
  // the game from the worker's cache, the desktop's whole game is played and
  // saved, "Punkteliste sichern" gives the desktop's H.score for it, and a
  // new tab shows its row.
  "offline after the first visit": onCopy(async ({ context, open: openPage, stop, url }) => {
    const first = await openPage();
    await controlled(first);
    await stop();
    await first.setOfflineMode(true);
    // The menu's made-up rows are not saved over the table the game starts with.
    await silence(first);
    await first.reload();
    await waitForMenu(first);
    await playToNameEntry(first, dataDir);
    await typeText(first, "Jörg");
    await untilChanged(first, () => press(first, "Enter"));
    await untilChanged(first, () => clickAt(first, 360, 272));  // "Zurück"
    await endFromMenu(first);
    const golden = fs.readFileSync(path.join(dataDir, "after_game.H.score"), "latin1");
    assert.equal(await savedScores(first), golden, "the game's save");
    assert.equal(await savedAsFile(first, context), golden, "the table saved as a file");
    const second = await context.newPage();
    await second.setOfflineMode(true);
    await second.goto(url);
    await waitForMenu(second);
    assert.equal(await savedScores(second), golden, "a new tab without the server");
  }),

  // A second build on the server: the next visit still runs the first and
  // fetches the second meanwhile, which then takes over and leaves its cache
  // alone; the reload after it runs the second whole, while a game in
  // another tab, begun before, plays on.
  "a new build takes over at the reload after the visit that fetched it": onCopy(async ({ folder, open: openPage }) => {
    const playing = await openPage();
    await controlled(playing);
    await untilChanged(playing, () => clickAt(playing, 360, 85));  // "Spielen"
    await playing.evaluate(() => (window.sevenDownSameTab = true));
    const first = buildOf(folder);
    rebuild(folder, "second");
    assert.notEqual(buildOf(folder), first);

    const visit = await openPage();
    assert.deepEqual(await marks(visit), ["first", "first"], "the visit that finds the new build");
    await cachedAlone(visit, buildOf(folder));
    assert.deepEqual(await marks(visit), ["first", "first"], "the visit was started again");
    await visit.reload();
    await waitForMenu(visit);
    assert.deepEqual(await marks(visit), ["second", "second"], "the reload after it");
    assert.equal((await cacheNames(visit)).length, 1);

    assert.equal(await playing.evaluate(() => window.sevenDownSameTab), true, "the game in the other tab was reloaded");
    assert.equal(await ended(playing), false, "the game in the other tab ended");
    assert.deepEqual(await marks(playing), ["first", "first"]);
  }),

  // The desktop's table loaded: its rows join the page's as a run's join the
  // file at a save, ranking first among equal levels; the stored table is
  // the ten best, the old one kept beside it, and the next game shows them.
  // Before, the game's own save asked the browser to keep the storage.
  async "a desktop H.score loaded joins the page's rows"(start) {
    const { page, stored } = await endedWithTable(start);
    // The game's save asked the browser to keep the storage; the line under
    // the game says whether it will.
    const persisted = await page.evaluate(() => navigator.storage.persisted());
    assert.equal(await page.evaluate(() => document.getElementById("not-persisted").hidden), persisted);
    const message = await loadFile(page, fs.readFileSync(path.join(dataDir, "after_game.H.score")));
    assert.match(message, /ist geladen/);
    const expected = [
      ["Jörg", 15], ["Anna", 12], ["Rita", 12], ["Bert", 9], ["Cleo", 9], ["Sven", 9], ["Ute", 8], ["Dora", 7], ["Emil", 7],
      ["Fritz", 5],
    ].map(([name, level]) => ({ name, level }));
    const records = await storedRecords(page);
    assert.deepEqual(scoreRecords(records["/save/H.score"].contents), expected);
    const kept = Object.keys(records).filter((key) => key.startsWith("/save/H.score.before-load-"));
    assert.equal(kept.length, 1, Object.keys(records).join(", "));
    assert.equal(records[kept[0]].contents, stored, "the old table kept");
    await page.click("#ended button");  // "Nochmal spielen"
    await waitForMenu(page);
    assert.deepEqual(scoreRecords(await savedScores(page)), expected, "the table the next game reads");
  },

  // Files that are no table: each refused with its reason, the stored
  // table as it was and nothing set beside it.
  async "a file that is no score table changes nothing"(start) {
    const { page } = await endedWithTable(start);
    const whole = fs.readFileSync(path.join(dataDir, "after_game.H.score"));
    const noise = Buffer.alloc(1 << 20);
    for (let i = 0, x = 12345; i < noise.length; ++i) noise[i] = (x = (x * 1103515245 + 12345) >>> 0) >>> 24;
    const int = (value) => {
      const bytes = Buffer.alloc(4);
      bytes.writeInt32LE(value);
      return bytes;
    };
    const table = [
      { name: "empty", bytes: Buffer.alloc(0), reason: "Die Datei ist leer." },
      { name: "cut short", bytes: whole.subarray(0, whole.length - 2), reason: "Sie endet mitten im 10. Eintrag." },
      { name: "cut in a length", bytes: whole.subarray(0, 14), reason: "Sie endet mitten im 2. Eintrag." },
      { name: "a length past the file", bytes: Buffer.concat([int(0x7fffffff), whole]), reason: "länger als die ganze Datei" },
      { name: "a negative length", bytes: Buffer.concat([int(-3), whole]), reason: "negative Namenslänge (-3)" },
      { name: "more after ten rows", bytes: Buffer.concat([whole, Buffer.from("x")]), reason: "folgen noch 1 Byte." },
      { name: "another file", bytes: fs.readFileSync(path.join(webDir, "icon-192.png")), reason: "länger als die ganze Datei" },
      { name: "a megabyte of noise", bytes: noise, reason: "länger als die ganze Datei (1048576 Bytes)" },
    ];
    const before = await storedRecords(page);
    for (const row of table) {
      const message = await loadFile(page, row.bytes);
      assert.ok(message.startsWith("Das ist keine Punkteliste von 7Down, nichts wurde geändert: "), `${row.name}: ${message}`);
      assert.ok(message.includes(row.reason), `${row.name}: ${message}`);
      assert.deepEqual(await storedRecords(page), before, `${row.name}: the stored records changed`);
    }
  },

  // While the program runs the table is not yet what it shows: neither
  // button does anything but say so.
  async "the table's buttons wait for the end of the game"(start) {
    const page = await start.open();
    await putScores(page, scoreFile(pageRows));
    await reloadQuietly(page);
    const before = await storedRecords(page);
    assert.equal(await savedAsFile(page, start.context), null, "a file saved while the game runs");
    assert.match(page.tableMessage, /wenn das Spiel zu Ende ist/);
    await page.evaluate(() => (document.getElementById("table-message").textContent = ""));
    let chooser = false;
    page.waitForFileChooser({ timeout: 2000 }).then(() => (chooser = true), () => {});
    await page.click("#load-table");
    await page.waitForFunction(() => document.getElementById("table-message").textContent !== "");
    assert.equal(chooser, false, "a file asked for while the game runs");
    assert.deepEqual(await storedRecords(page), before);
    assert.equal(await ended(page), false);
  },

  // Served cacheable, as an ordinary server does: a game's row, only in
  // memory, then another page and back. The page comes back from the
  // back/forward cache and starts again (or, kept out of it, loads again),
  // the row saved as it left.
  "back from another page": onCopy(async ({ context, url }) => {
    const page = await open(context, url, [], {
      before: () => addEventListener("pageshow", (event) => event.persisted && sessionStorage.setItem("restored", "yes")),
    });
    // Rows a game given up on level 1 ranks above.
    await putScores(page, scoreFile(Array.from({ length: 10 }, () => ({ name: "Null", level: 0 }))));
    await reloadQuietly(page);
    await shortGame(page, "Rück");
    const session = await page.target().createCDPSession();
    await session.send("Page.enable");
    const notUsed = [];
    session.on("Page.backForwardCacheNotUsed", (event) => notUsed.push(...event.notRestoredExplanations.map((e) => e.reason)));
    await page.goto(url + "LICENSE.txt");
    await page.goBack();
    await waitForMenu(page);
    // Chromium may keep it out of that cache (a save holding the site's
    // lock as it left, on a busy machine): then it was loaded again, which
    // must keep the row as well.
    if ((await page.evaluate(() => sessionStorage.getItem("restored"))) !== "yes")
      console.log(`note: back from another page: loaded again, not restored (${notUsed.join(", ")})`);
    assert.equal(await ended(page), false, "the ended page came back");
    assert.deepEqual(scoreRecords(await savedScores(page))[0], { name: "Rück", level: 1 });
  }, ["--cacheable"]),

  // scripts/serve-web.sh's server for working on the page: a changed build
  // is there at the next reload.
  "the development server's reload runs a changed build": onCopy(async ({ folder, open: openPage }) => {
    const page = await openPage();
    await workerSettled(page);
    rebuild(folder, "changed");
    await page.reload();
    await waitForMenu(page);
    assert.deepEqual(await marks(page), ["changed", "changed"]);
  }, ["--dev"]),
};

runCases(webDir, cases);
