// The page's storage where it goes wrong: a damaged localStorage copy, a
// full localStorage, two windows saving, no IndexedDB, storage denied, and
// a stored table the game cannot read.
//   node storage_test.js <build/web>
"use strict";
const assert = require("node:assert/strict");
const path = require("node:path");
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
    await page.evaluate(fillLocalStorage);
    await shortGame(page, "Voll");
    await endFromMenu(page);
    const rows = scoreRecords((await storedTable(page)).contents);
    assert.deepEqual(rows[0], { name: "Voll", level: 1 });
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

runCases(webDir, onOpenPage(cases), {
  query: { "storage denied": "?sandboxed" },
  before: { "no IndexedDB": noIndexedDB },
});
