// The page around a visit: a tab switched away and back, a browser that
// cannot run the program or a program that stops, and what the page is
// besides the game (its title, icons and requests, installable as an app,
// full screen, the font's licence).
//   node visits_test.js <build/web> <docs/pictures> <test data>
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const {
  canvasPixels, clickAt, ended, frames, launch, playToNameEntry, pngPixels, pointAt, press, runCases, stepMs,
  storedRecords, typeText, untilChanged,
} = require("./driver");

const [webDir, , dataDir] = process.argv.slice(2).map((p) => path.resolve(p));

// "H.score" as IndexedDB holds it, read from another page of the same
// site: not what the program has in memory.
const storedScores = async (page) => {
  const record = (await storedRecords(page))["/save/H.score"];
  return record ? record.contents : null;
};

const aboveBar = async (page) => (await canvasPixels(page)).slice(0, 720 * 330).join();

// The line the page shows instead of the game, and whether the game area
// and the ended page are out of sight.
const failure = (page) =>
  page.evaluate(() => ({
    text: document.getElementById("failed").innerText.trim(),
    noscript: document.body.querySelector("noscript").textContent.trim(),
    play: getComputedStyle(document.getElementById("play")).display,
    ended: getComputedStyle(document.getElementById("ended")).display,
  }));

const cases = {
  // Another tab for 3 s in the middle of level 3, after a game whose row is
  // only in memory: while the tab is hidden IndexedDB already holds that
  // row; back on the tab the game is still on level 3 (the clock ran on),
  // and its answer still solves it.
  async "a tab hidden for 3 s in the middle of level 3"(start) {
    const page = await start.open();
    await playToNameEntry(page, dataDir);
    await typeText(page, "Jörg");
    await untilChanged(page, () => press(page, "Enter"));
    await untilChanged(page, () => clickAt(page, 360, 272));  // "Zurück"
    const before = fs.readFileSync(path.join(dataDir, "before_game.H.score"), "latin1");
    assert.equal(await storedScores(page), before, "IndexedDB had the row before the tab was hidden");
    await untilChanged(page, () => clickAt(page, 360, 85));  // "Spielen"
    await pointAt(page, 700, 20);
    await typeText(page, "7");
    await press(page, "ArrowDown");
    await frames(3);
    await typeText(page, "42");
    await frames(3);
    const level3 = await aboveBar(page);

    const other = await start.context.newPage();
    await other.goto(start.url + "7DownSans-LICENSE.txt");
    await other.bringToFront();
    assert.equal(await page.evaluate(() => document.visibilityState), "hidden");
    await new Promise((resolve) => setTimeout(resolve, 1500));
    const golden = fs.readFileSync(path.join(dataDir, "after_game.H.score"), "latin1");
    assert.equal(await storedScores(other), golden, "IndexedDB did not hold the scores while the tab was hidden");
    await new Promise((resolve) => setTimeout(resolve, 1500));
    await page.bringToFront();
    await other.close();
    await frames(6);

    assert.equal(await ended(page), false, "the game ended");
    assert.equal(await aboveBar(page), level3, "not level 3 after the tab came back");
    await untilChanged(page, () => typeText(page, " ".repeat(10)));
    assert.notEqual(await aboveBar(page), level3, "level 3's answer did not solve it");
  },

  // Where the program cannot start or stops, the page says why in German,
  // and never that the game ended.
  async "a browser that cannot run it"(start) {
    const table = [
      {
        name: "no WebAssembly (--jitless)",
        args: ["--js-flags=--jitless"],
        text: "Dieser Browser kann 7Down nicht ausführen: Er kann kein WebAssembly",
      },
      {
        name: "a wasm that does not compile",
        file: "7down.wasm",
        response: { status: 200, contentType: "application/wasm", body: Buffer.from("\0asm\x01\0\0\0\x01\xff\xff") },
        text: "Dieser Browser kann 7Down nicht ausführen: 7down.wasm ließ sich nicht übersetzen (CompileError",
      },
      {
        name: "a wasm not there",
        file: "7down.wasm",
        response: { status: 404, contentType: "text/plain", body: "not found" },
        text: "Dieser Browser kann 7Down nicht ausführen: 7down.wasm ließ sich nicht laden (HTTP 404)",
      },
      {
        name: "the program not there",
        file: "7down.js",
        response: { status: 404, contentType: "text/plain", body: "not found" },
        text: "Dieser Browser kann 7Down nicht ausführen: 7down.js ließ sich nicht laden.",
      },
      { name: "JavaScript off", javaScript: false, noscript: "7Down braucht JavaScript" },
      {
        name: "an abort",
        // The runtime's abort, which every abort of the program comes to,
        // from a timer as the program's frames run.
        abort: "Testabbruch",
        text: "7Down ist wegen eines Fehlers stehen geblieben (Testabbruch)",
      },
    ];
    for (const row of table) {
      const launched = row.args ? await launch(row.args) : null;
      const context = launched ? await launched.browser.createIncognitoBrowserContext() : start.context;
      const page = await context.newPage();
      page.setDefaultTimeout(stepMs);
      const errors = [];
      page.on("pageerror", (error) => errors.push(error.message));
      try {
        if (row.javaScript === false) await page.setJavaScriptEnabled(false);
        if (row.file) {
          await page.setRequestInterception(true);
          page.on("request", (request) =>
            request.url().endsWith("/" + row.file) ? request.respond(row.response) : request.continue(),
          );
        }
        await page.goto(start.url);
        if (row.abort) {
          await page.waitForFunction(() => typeof abort === "function" && Module.calledRun);
          await frames(3);
          await page.evaluate((why) => setTimeout(() => abort(why), 0), row.abort);
        }
        if (row.text) {
          await page.waitForFunction(() => getComputedStyle(document.getElementById("failed")).display !== "none");
        }
        await frames(2);
        const seen = await failure(page);
        if (row.text) assert.ok(seen.text.startsWith(row.text), `${row.name}: "${seen.text}"`);
        if (row.noscript) assert.ok(seen.noscript.startsWith(row.noscript), `${row.name}: "${seen.noscript}"`);
        assert.equal(seen.play, "none", `${row.name}: the game area is still shown`);
        assert.equal(seen.ended, "none", `${row.name}: the page says the game ended`);
        assert.deepEqual(errors, [], `${row.name}: page errors`);
      } finally {
        await page.close();
        if (launched) await launched.close();
      }
    }
  },

  // Installable: Chromium finds nothing missing, the manifest names the
  // game in German from the page's own folder, standalone, and its icons
  // are the sizes they claim; the maskable one keeps its drawing inside the
  // safe circle (four fifths of the width) on the background colour.
  async "installable as an app"(start) {
    // Not in an incognito context, which Chromium never installs from.
    const page = await start.context.browser().defaultBrowserContext().newPage();
    await page.goto(start.url);
    await page.waitForFunction(() => Module.calledRun);
    const session = await page.target().createCDPSession();
    const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, []);
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector("link[rel=manifest]");
      return (await fetch(link.href)).json();
    });
    assert.deepEqual(
      [manifest.name, manifest.short_name, manifest.lang, manifest.start_url, manifest.scope, manifest.display],
      ["7Down", "7Down", "de", "./", "./", "standalone"],
    );
    const background = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
    const hex = (colour) => "#" + colour.match(/\d+/g).slice(0, 3).map((c) => Number(c).toString(16).padStart(2, "0")).join("");
    assert.equal(manifest.background_color, hex(background), "the background is not the page's");
    for (const icon of manifest.icons) {
      const { width, height, pixels } = await pngPixels(page, path.join(webDir, icon.src));
      assert.equal(`${width}x${height}`, icon.sizes, icon.src);
      if (icon.purpose !== "maskable") continue;
      const paper = parseInt(manifest.background_color.slice(1), 16);
      const outside = pixels.filter((pixel, i) => {
        const x = (i % width) + 0.5 - width / 2, y = Math.floor(i / width) + 0.5 - height / 2;
        return Math.hypot(x, y) > 0.4 * width && pixel !== paper;
      });
      assert.equal(outside.length, 0, `${icon.src}: ${outside.length} pixels of the drawing outside the safe circle`);
      assert.notEqual(pixels[(height / 2) * width + width / 2], paper, `${icon.src}: no drawing in the middle`);
    }
    await page.close();
  },

  // "Vollbild": the game area at the largest whole scale the screen holds,
  // drawn at it, and as before once full screen is left.
  async "the full-screen button"(start) {
    const page = await start.open({ width: 1600, height: 1000 });
    const size = () =>
      page.evaluate(() => {
        const canvas = document.getElementById("canvas");
        return { shown: canvas.getBoundingClientRect().width, drawn: canvas.width, full: document.fullscreenElement !== null };
      });
    assert.deepEqual(await size(), { shown: 720, drawn: 720, full: false });
    await page.click("#fullscreen");
    await page.waitForFunction(() => document.getElementById("canvas").width === 1440);
    assert.deepEqual(await size(), { shown: 1440, drawn: 1440, full: true });
    assert.equal(await page.$eval("#fullscreen", (button) => button.getAttribute("aria-pressed")), "true");
    await page.evaluate(() => document.exitFullscreen());
    await page.waitForFunction(() => document.getElementById("canvas").width === 720);
    assert.deepEqual(await size(), { shown: 720, drawn: 720, full: false });
    assert.equal(await ended(page), false);
  },

  // The page's own: a title, German, the game's icon (as a drawing, for
  // /favicon.ico and for a phone's home screen), a frame around the game
  // and a line on how to play; no request fails, and no box without the
  // caption the desktop's window manager gives it.
  async "the page around the game"(start) {
    const page = await start.context.newPage();
    const failed = [];
    page.on("response", (response) => response.status() >= 400 && failed.push(`${response.status()} ${response.url()}`));
    await page.goto(start.url);
    await page.waitForFunction(() => Module.calledRun);
    const seen = await page.evaluate(async () => {
      const icons = [...document.querySelectorAll("link[rel~=icon], link[rel=apple-touch-icon]")].map((l) => l.href);
      const fetched = await Promise.all([...icons, "/favicon.ico"].map(async (href) => {
        const response = await fetch(href);
        return `${response.status} ${response.headers.get("Content-Type")}`;
      }));
      const game = getComputedStyle(document.getElementById("game"));
      return {
        title: document.title,
        lang: document.documentElement.lang,
        icons: icons.length,
        fetched,
        border: game.borderTopWidth + " " + game.borderTopStyle,
        howto: document.getElementById("howto").textContent,
        viewport: document.querySelector("meta[name=viewport]").content,
      };
    });
    assert.equal(seen.title, "7Down");
    assert.equal(seen.lang, "de");
    assert.equal(seen.icons, 3);
    assert.deepEqual(seen.fetched.map((f) => f.split(" ")[0]), ["200", "200", "200", "200"], seen.fetched.join("; "));
    assert.match(seen.fetched[1], /image\/svg\+xml/);
    assert.match(seen.fetched[2], /image\/png/);
    assert.equal(seen.border, "1px solid");
    assert.match(seen.howto, /Antwort.*ohne Eingabetaste.*Escape gibt auf/);
    assert.match(seen.viewport, /width=device-width/);
    assert.deepEqual(failed, []);
    await page.close();
  },

  // The font is cut from one whose licence keeps its names for the
  // original: no file of the page nor of its file system bears them, and
  // the licence goes with it, after what was changed.
  async "the font by a name of its own, its licence beside it"(start) {
    const reserved = /liberation|arimo/i;
    assert.deepEqual(fs.readdirSync(webDir).filter((name) => reserved.test(name)), []);
    const page = await start.context.newPage();
    await page.goto(start.url);
    await page.waitForFunction(() => Module.calledRun);
    const seen = await page.evaluate(async () => {
      const response = await fetch("7DownSans-LICENSE.txt");
      return {
        fonts: Module.FS.readdir("/fonts").filter((name) => !name.startsWith(".")),
        licence: `${response.status} ${await response.text()}`,
      };
    });
    assert.deepEqual(seen.fonts, ["7DownSans-Regular.ttf"]);
    assert.match(seen.licence, /^200 7Down Sans, the font of the 7Down page/);
    assert.match(seen.licence, /Modified Version of Liberation Sans Regular/);
    assert.match(seen.licence, /SIL OPEN FONT LICENSE Version 1\.1/);
    await page.close();
  },
};

runCases(webDir, cases);
