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
  clickAt, endFromMenu, ended, open, playToNameEntry, press, runCases, savedScores, serve, silence, typeText,
  untilChanged, waitForMenu,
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
  // the game from the worker's cache, a whole game is played and saved, and
  // a new tab shows its row.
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
