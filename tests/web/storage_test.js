// The page's storage where it goes wrong: a damaged localStorage copy, a
// full localStorage, two windows saving, no IndexedDB, storage denied, and
// a stored table the game cannot read.
//   node storage_test.js <build/web>
"use strict";
const assert = require("node:assert/strict");
const path = require("node:path");
const { countFrames } = require("./frame_probe");
const {
  clickAt,
  frames,
  untilChanged,
  press,
  typeText,
  ended,
  waitForEnded,
  waitForMenu,
  endFromMenu,
  savedScores,
  putRecord,
  putScores,
  storedRecords,
  reloadQuietly,
  silence,
  scoreRecords,
  scoreFile,
  onOpenPage,
  runCases,
  shortGame,
} = require("./driver");

const [webDir] = process.argv.slice(2).map((p) => path.resolve(p));

// Ten rows at level 0: a game given up on level 1 ranks above them all.
const oldRows = Array.from({ length: 10 }, (_, i) => ({ name: `Alt${i}`, level: 0 }));
const oldTable = scoreFile(oldRows);
const table = "/save/H.score";

const storedTable = async (page) => (await storedRecords(page))[table];

// The site's turn to save taken by the page's own script (a save cannot
// tell it from another tab's), once it has it; window.endTurn() gives it
// back.
const holdTurn = (page) =>
  page.evaluate(
    () =>
      new Promise((granted) => {
        navigator.locks.request("7down:save", () => {
          granted();
          return new Promise((resolve) => (window.endTurn = resolve));
        });
      }),
  );

// Another tab in front of page, which is hidden then.
async function hide(page, { context, url }) {
  const other = await context.newPage();
  await other.goto(url + "LICENSE.txt");
  await other.bringToFront();
  assert.equal(await page.evaluate(() => document.visibilityState), "hidden");
  return other;
}

// What a page without storage shows, and that it plays and ends as if it
// had kept the scores: no error at the end.
async function playsWithoutStorage(page) {
  const note = await page.evaluate(() => {
    const line = document.getElementById("no-storage");
    return line && !line.hidden && getComputedStyle(line).display !== "none" ? line.textContent : null;
  });
  assert.equal(note, "In diesem Browser kann die Punkteliste nicht gespeichert werden.");
  await shortGame(page, "Gast");
  await endFromMenu(page);
}

const noIndexedDB = () => Object.defineProperty(window, "indexedDB", { get: () => undefined, configurable: true });

// Fills localStorage to its quota, to the last character.
const fillLocalStorage = () => {
  const chunk = "x".repeat(1 << 20);
  for (let size = chunk.length, i = 0; size >= 1; ) {
    try {
      localStorage.setItem(`fill${i++}`, chunk.slice(0, size));
    } catch (e) {
      size >>= 1;
    }
  }
};

// The page's localStorage copy of the table as a closed tab leaves it.
const copyOf = (bytes, time) => JSON.stringify({ time, bytes: Buffer.from(bytes).toString("base64") });
const putCopy = (page, copy) => page.evaluate((copy) => localStorage.setItem("7down:copy:/save/H.score", copy), copy);

// What the tab's stand-ins hold: the rows of each, by key.
const standIns = (page) =>
  page.evaluate(() =>
    Object.keys(localStorage)
      .filter((key) => key.startsWith("7down:standin:"))
      .map((key) => atob(JSON.parse(localStorage.getItem(key)).bytes)),
  );

// Polls what(), a promise, until it gives something truthy.
async function until(what, why, ms = 20000) {
  for (const deadline = Date.now() + ms; Date.now() < deadline; await frames(5)) {
    const seen = await what();
    if (seen) return seen;
  }
  assert.fail(`${why} within ${ms / 1000} s`);
}

// The saves the page starts from now on, counted as they put their bytes
// into storage.
const countSaves = (page) =>
  page.evaluate(() => {
    window.savesKept = 0;
    const keep = Module.sevenDownKeep;
    Module.sevenDownKeep = (...args) => {
      ++window.savesKept;
      return keep(...args);
    };
  });

// The read error's box after a reload, answered: the ended page, its
// buttons, and "Neue Punkteliste anlegen" pressed; the records after it.
async function freshTable(page, what) {
  await silence(page);
  await page.reload();
  await page.waitForFunction(() => document.getElementById("canvas").toDataURL() !== document.createElement("canvas").toDataURL());
  await frames(10);
  assert.equal(await ended(page), false, `${what}: ended before the error was shown`);
  await press(page, "Enter");
  await waitForEnded(page);
  const buttons = await page.$$eval("#ended button", (all) => all.filter((b) => !b.hidden).map((b) => b.textContent));
  assert.deepEqual(buttons, ["Nochmal spielen", "Neue Punkteliste anlegen"], what);
  await Promise.all([page.waitForNavigation(), page.click("#fresh-table")]);
  await waitForMenu(page);
  return storedRecords(page);
}

const cases = {
  // A copy that is not as a save writes it is passed over: the game starts
  // on IndexedDB's table.
  async "a damaged localStorage copy is passed over"(page) {
    const otherTable = scoreFile(oldRows.map((row) => ({ ...row, name: "Kopie" }))).toString("base64");
    const later = Date.now() + 100000;
    const damages = {
      "not JSON": "{time:",
      null: "null",
      "not base64": JSON.stringify({ time: later, bytes: "*nicht base64*" }),
      "bytes a number": JSON.stringify({ time: later, bytes: 12 }),
      "bytes an array": JSON.stringify({ time: later, bytes: [1, 2, 3] }),
      "time a string": JSON.stringify({ time: String(later), bytes: otherTable }),
    };
    await putScores(page, oldTable);
    for (const [what, copy] of Object.entries(damages)) {
      await page.evaluate((copy) => localStorage.setItem("7down:copy:/save/H.score", copy), copy);
      await reloadQuietly(page).catch((error) => assert.fail(`${what}: ${error.message}`));
      assert.equal(await savedScores(page), oldTable.toString("latin1"), `${what}: the table read`);
    }
  },

  // The copy cannot be written: the save is IndexedDB's alone, and the page
  // ends as ever.
  async "a full localStorage"(page) {
    await putScores(page, oldTable);
    await reloadQuietly(page);
    // An older copy, smaller than the one this save would write.
    await putCopy(page, copyOf(oldTable.subarray(0, 8), Date.now() - 60000));
    await page.evaluate(fillLocalStorage);
    await shortGame(page, "Voll");
    await endFromMenu(page);
    const rows = scoreRecords((await storedTable(page)).contents);
    assert.deepEqual(rows[0], { name: "Voll", level: 1 });
    assert.equal(await page.evaluate(() => localStorage.getItem("7down:copy:/save/H.score")), null, "an older copy stayed");
  },

  // Two windows on the table, each with a game, saved one after the other:
  // both rows are kept, the later save's first, as on the desktop.
  async "two windows keep both rows"(first, { openWindow }) {
    await putScores(first, oldTable);
    await reloadQuietly(first);
    const second = await openWindow();
    await shortGame(first, "Anna");
    await shortGame(second, "Bert");
    await endFromMenu(first);
    await endFromMenu(second);
    const rows = scoreRecords((await storedTable(second)).contents);
    assert.deepEqual(rows.slice(0, 2), [{ name: "Bert", level: 1 }, { name: "Anna", level: 1 }]);
    assert.deepEqual(rows.slice(2).map((row) => row.level), Array(8).fill(0));
  },

  // A save waits while another tab has the site's turn to save, and reads
  // the table as that tab left it: its row and the other tab's are kept.
  async "a save waits for another tab's turn"(page) {
    await putScores(page, oldTable);
    await reloadQuietly(page);
    await shortGame(page, "Anna");
    await page.evaluate(() => {
      navigator.locks.request("7down:save", () => new Promise((resolve) => (window.endTurn = resolve)));
    });
    await untilChanged(page, () => clickAt(page, 360, 255));  // "Ende"
    await press(page, "Enter");
    await frames(20);
    assert.equal(await ended(page), false, "the save did not wait");
    await putScores(page, scoreFile([{ name: "Bert", level: 1 }, ...oldRows.slice(0, 9)]));
    await page.evaluate(() => window.endTurn());
    await waitForEnded(page);
    const rows = scoreRecords((await storedTable(page)).contents);
    assert.deepEqual(rows.slice(0, 2), [{ name: "Anna", level: 1 }, { name: "Bert", level: 1 }]);
  },

  // A tab switched away saves as the end does, in its turn, and plays on:
  // nothing is written while the turn is taken (here by the page's own
  // script, as the save cannot tell), and then the table as another tab
  // left it gets this tab's row as well.
  async "a hidden tab saves in its turn and plays on"(page, start) {
    await putScores(page, oldTable);
    await reloadQuietly(page);
    await shortGame(page, "Anna");
    await holdTurn(page);
    const other = await hide(page, start);
    await frames(60);
    assert.equal((await storedTable(other)).contents, oldTable.toString("latin1"), "saved without its turn");
    await putScores(other, scoreFile([{ name: "Bert", level: 1 }, ...oldRows.slice(0, 9)]));
    await page.evaluate(() => window.endTurn());
    const both = [{ name: "Anna", level: 1 }, { name: "Bert", level: 1 }];
    let rows = [];
    for (const until = Date.now() + 5000; Date.now() < until; await frames(10)) {
      rows = scoreRecords((await storedTable(other)).contents);
      if (rows[0].name === "Anna") break;
    }
    assert.deepEqual(rows.slice(0, 2), both, "the hidden tab's save");
    await page.bringToFront();
    await other.close();
    assert.equal(await ended(page), false, "the game ended");
    assert.deepEqual(scoreRecords(await savedScores(page)).slice(0, 2), both, "the table the game has");
    await untilChanged(page, () => clickAt(page, 360, 85));  // "Spielen"
  },

  // A tab closed while another has the turn cannot wait for it: its save
  // goes to localStorage at once, and the next visit has its row.
  async "a tab closed while another has the turn"(first, { openWindow }) {
    await putScores(first, oldTable);
    await reloadQuietly(first);
    await shortGame(first, "Anna");
    const other = await openWindow();
    await other.evaluate(() => {
      navigator.locks.request("7down:save", () => new Promise(() => {}));
    });
    await first.close({ runBeforeUnload: false });
    const again = await openWindow();
    assert.deepEqual(scoreRecords(await savedScores(again))[0], { name: "Anna", level: 1 });
  },

  // The same when the tab was switched away first and its save is already
  // waiting for the turn: closed, it goes on at once.
  async "a hidden tab closed while its save waits for the turn"(page, start) {
    await putScores(page, oldTable);
    await reloadQuietly(page);
    await shortGame(page, "Anna");
    await holdTurn(page);
    const other = await hide(page, start);
    await frames(30);
    assert.equal((await storedTable(other)).contents, oldTable.toString("latin1"), "saved without its turn");
    await page.close({ runBeforeUnload: false });
    await other.close();
    const again = await start.openWindow();
    assert.deepEqual(scoreRecords(await savedScores(again))[0], { name: "Anna", level: 1 });
  },

  // A stored table that is whole is read over a newer one that is not, and
  // a copy older than the record never wins, whatever else localStorage
  // holds.
  async "the newest whole table is read"(page) {
    const recordRows = oldRows.map((row) => ({ ...row, name: "Satz" }));
    const copyRows = oldRows.map((row) => ({ ...row, name: "Kopie" }));
    const later = Date.now() + 100000;
    const table = [
      { what: "a newer copy cut short", copy: copyOf(scoreFile(copyRows).subarray(0, 50), later), read: recordRows },
      { what: "a newer copy with a length of 0x7fffffff", copy: copyOf([0xff, 0xff, 0xff, 0x7f, 1, 2, 3, 4], later), read: recordRows },
      { what: "an older copy and a garbage synced key", copy: copyOf(scoreFile(copyRows), Date.now() - 100000), synced: "nicht", read: recordRows },
      { what: "a newer whole copy", copy: copyOf(scoreFile(copyRows), later), read: copyRows },
    ];
    for (const { what, copy, synced, read } of table) {
      await putScores(page, scoreFile(recordRows));
      await putCopy(page, copy);
      await page.evaluate((synced) => {
        if (synced === undefined) localStorage.removeItem("7down:synced:/save/H.score");
        else localStorage.setItem("7down:synced:/save/H.score", synced);
      }, synced);
      await reloadQuietly(page).catch((error) => assert.fail(`${what}: ${error.message}`));
      assert.deepEqual(scoreRecords(await savedScores(page)), read, what);
    }
  },

  // Where no stored table is whole, the fresh table keeps each of them as a
  // record of its own: what the game could not read is among them,
  // whichever store it came from.
  async "a fresh table keeps every table it replaces"(page) {
    const cutShort = [...oldTable.subarray(0, 50)];
    const otherCut = [...oldTable.subarray(0, 30)];
    const table = [
      { what: "the record alone", record: cutShort, kept: [cutShort] },
      { what: "the copy alone", copy: otherCut, kept: [otherCut] },
      { what: "a newer copy over the record", record: cutShort, copy: otherCut, kept: [cutShort, otherCut] },
    ];
    let before = [];
    for (const { what, record, copy, kept } of table) {
      if (record) await putRecord(page, "/save/H.score", record);
      if (copy) await putCopy(page, copyOf(copy, Date.now() + 100000));
      const records = await freshTable(page, what);
      assert.equal(records["/save/H.score"], undefined, `${what}: the damaged table is still there`);
      assert.equal(await page.evaluate(() => localStorage.getItem("7down:copy:/save/H.score")), null, `${what}: the copy is still there`);
      const aside = Object.keys(records).filter((name) => name.startsWith("/save/H.score.damaged-") && !before.includes(name));
      assert.deepEqual(aside.map((name) => records[name].contents).sort(), kept.map((bytes) => String.fromCharCode(...bytes)).sort(), what);
      before = Object.keys(records);
    }
  },

  // A tab whose save reached only its localStorage copy (closed before
  // IndexedDB had it): the next save of a tab that was open all along reads
  // that copy, and both rows are kept.
  async "a closed tab's copy is read by the next save"(page) {
    await putScores(page, oldTable);
    await reloadQuietly(page);
    await putCopy(page, copyOf(scoreFile([{ name: "Anna", level: 1 }, ...oldRows.slice(0, 9)]), Date.now()));
    await shortGame(page, "Bert");
    await endFromMenu(page);
    const rows = scoreRecords((await storedTable(page)).contents);
    assert.deepEqual(rows.slice(0, 2), [{ name: "Bert", level: 1 }, { name: "Anna", level: 1 }]);
  },

  // The end's save waits its 10 s for a turn another tab keeps, then it is
  // the write error: nothing stored changes, neither the record nor the copy.
  async "a turn not granted is the write error"(page) {
    await putScores(page, oldTable);
    await reloadQuietly(page);
    await shortGame(page, "Anna");
    await holdTurn(page);
    await untilChanged(page, () => clickAt(page, 360, 255));  // "Ende"
    await press(page, "Enter");
    await until(() => page.consoleErrors.some((line) => line.includes("Error writing to stream")), "no write error", 30000);
    assert.equal((await storedTable(page)).contents, oldTable.toString("latin1"), "saved without its turn");
    assert.equal(await page.evaluate(() => localStorage.getItem("7down:copy:/save/H.score")), null, "copied without its turn");
    await press(page, "Enter");
    await waitForEnded(page);
    await page.evaluate(() => window.endTurn());
  },

  // Hidden while another tab keeps the turn for longer than a save waits:
  // the game goes on, its row in the tab's stand-in in localStorage, and
  // once the turn is free it is saved into IndexedDB, beside what the
  // other tab saved meanwhile.
  async "a hidden tab keeps its row while another tab keeps the turn"(page, start) {
    await putScores(page, oldTable);
    await reloadQuietly(page);
    await shortGame(page, "Anna");
    await holdTurn(page);
    const other = await hide(page, start);
    const held = await until(async () => (await standIns(other))[0], "no stand-in");
    assert.deepEqual(scoreRecords(held)[0], { name: "Anna", level: 1 }, "the stand-in");
    // Past the wait a save has for the turn.
    await other.waitForFunction((deadline) => Date.now() > deadline, { timeout: 30000, polling: 200 }, Date.now() + 10500);
    assert.equal(await ended(page), false, "the game ended");
    assert.equal((await storedTable(other)).contents, oldTable.toString("latin1"), "saved without its turn");
    await putScores(other, scoreFile([{ name: "Bert", level: 1 }, ...oldRows.slice(0, 9)]));
    await page.evaluate(() => window.endTurn());
    const both = [{ name: "Anna", level: 1 }, { name: "Bert", level: 1 }];
    await until(async () => scoreRecords((await storedTable(other)).contents)[0].name === "Anna", "not saved once the turn was free");
    assert.deepEqual(scoreRecords((await storedTable(other)).contents).slice(0, 2), both, "the hidden tab's save");
    await until(async () => (await standIns(other)).length === 0, "the stand-in stayed");
    await page.bringToFront();
    await other.close();
    assert.equal(await ended(page), false, "the game ended");
    assert.deepEqual(page.consoleErrors.filter((line) => line.includes("Error")), [], "errors");
    await untilChanged(page, () => clickAt(page, 360, 85));  // "Spielen"
  },

  // Hidden once and shown again: one save, not one every frame.
  async "one hide, one save"(page, start) {
    await countSaves(page);
    await page.evaluate(countFrames);
    const other = await hide(page, start);
    await until(() => page.evaluate(() => window.savesKept >= 1), "no save when hidden");
    await page.bringToFront();
    await other.close();
    const shown = await page.evaluate(() => window.sevenDownFrames);
    await page.waitForFunction((n) => window.sevenDownFrames >= n, {}, shown + 30);
    assert.equal(await page.evaluate(() => window.savesKept), 1);
  },

  // Another tab holds the database open at an older version and never lets
  // go: the game plays after a few seconds, saying that the scores cannot
  // be kept, and the database opened later is not taken mid-game.
  async "a database kept open at an older version"(start) {
    const other = await start.context.newPage();
    await other.goto(start.url + "LICENSE.txt");
    await other.evaluate(
      () =>
        new Promise((opened) => {
          const request = indexedDB.open("/save", 1);
          request.onsuccess = () => {
            window.heldOpen = request.result;
            opened();
          };
        }),
    );
    const page = await start.open();
    const note = await page.evaluate(() => {
      const line = document.getElementById("no-storage");
      return line && !line.hidden ? line.textContent : null;
    });
    assert.equal(note, "In diesem Browser kann die Punkteliste nicht gespeichert werden.");
    await other.evaluate(() => window.heldOpen.close());
    await other.waitForFunction(async () => (await indexedDB.databases()).some((db) => db.name === "/save" && db.version === 21), { polling: 100 });
    await shortGame(page, "Gast");
    await endFromMenu(page);
    assert.equal((await storedRecords(other))["/save/H.score"], undefined, "saved to the database opened late");
  },

  async "no IndexedDB"(page) {
    await playsWithoutStorage(page);
  },

  // An opaque origin, as in a sandboxed frame: localStorage and IndexedDB
  // both refuse.
  async "storage denied"(page) {
    assert.equal(await page.evaluate(() => origin), "null", "the page's origin");
    await playsWithoutStorage(page);
  },

  // The game's read error, then the ended page: a fresh table puts the
  // damaged record aside, as it was, and the game starts.
  async "a damaged stored table is set aside for a fresh one"(page) {
    const cutShort = [...oldTable.subarray(0, 50)];
    const hugeLength = [0xff, 0xff, 0xff, 0x7f, 1, 2, 3, 4, 5, 6, 7, 8];
    const wrongTypes = { timestamp: "gestern", mode: "Datei", contents: "kaputt" };
    const damages = { "cut short": cutShort, "a length of 0x7fffffff": hugeLength, "wrong types": wrongTypes };
    let kept = 0;
    for (const [what, damage] of Object.entries(damages)) {
      await putRecord(page, table, damage);
      await silence(page);
      await page.reload();
      // The error box, drawn over a blank canvas; OK ends the game.
      await page.waitForFunction(() => document.getElementById("canvas").toDataURL() !== document.createElement("canvas").toDataURL());
      await frames(10);
      assert.equal(await ended(page), false, `${what}: ended before the error was shown`);
      await press(page, "Enter");
      await waitForEnded(page);
      const buttons = await page.$$eval("#ended button", (all) => all.filter((b) => !b.hidden).map((b) => b.textContent));
      assert.deepEqual(buttons, ["Nochmal spielen", "Neue Punkteliste anlegen"], what);
      await Promise.all([page.waitForNavigation(), page.click("#fresh-table")]);
      await waitForMenu(page);
      const records = await storedRecords(page);
      assert.equal(records[table], undefined, `${what}: the damaged table is still there`);
      const aside = Object.keys(records).filter((name) => name.startsWith(`${table}.damaged-`));
      assert.equal(aside.length, ++kept, `${what}: tables set aside`);
      const newest = records[aside.sort().at(-1)];
      if (Array.isArray(damage)) assert.equal(newest.contents, String.fromCharCode(...damage), what);
      else assert.deepEqual(newest, damage, what);
    }
  },
};

const { "a database kept open at an older version": olderVersion, ...onPage } = cases;
runCases(webDir, { ...onOpenPage(onPage), "a database kept open at an older version": olderVersion }, {
  query: { "storage denied": "?sandboxed" },
  before: { "no IndexedDB": noIndexedDB },
});
