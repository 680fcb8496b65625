// Figures of the page for docs/web.md, printed, never checked: the sizes of
// what is served, raw and gzipped, the first frame after navigation, the
// time a frame of level 5 takes in the page (as the game draws it, and
// drawn whole) beside the native frame_bench's whole repaint in the same
// run, and the main thread's time of an idle menu beside a page that runs
// only an empty 16 ms timer.
// Where WEB_BESIDE names another build's folder, its figures follow, from
// the same browser. Then rounds of pages taken in turn (WEB_ROUNDS, 5 by
// default), each page's main thread over 5 s: the idle menu, the other
// build's idle menu, the empty timer,
// and the floor of a page that runs a program once a frame: an empty wasm
// function called from the same 16 ms timer.
// WEB_ROUNDS_ONLY=1 prints the rounds alone.
//   [WEB_RATIO=2] [WEB_BESIDE=<other build/web>] node figures.js <build/web> [build/bench/bench/frame_bench]
//   (tests/web/run.sh installs the driver; WEB_RATIO is the device pixel
//   ratio, 1 by default)
"use strict";
const { spawn, execFileSync } = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const zlib = require("node:zlib");
const puppeteer = require("puppeteer-core");
const { countFrames } = require("./frame_probe");

const webDir = path.resolve(process.argv[2]);
const frameBench = process.argv[3];
const runs = 10;
const ratio = Number(process.env.WEB_RATIO || 1);
const viewport = { width: 900, height: 500, deviceScaleFactor: ratio };
const sampleMs = 5000;
const rounds = Number(process.env.WEB_ROUNDS || 5);
const beside = process.env.WEB_BESIDE ? path.resolve(process.env.WEB_BESIDE) : null;
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Script time and main-thread time so far, from the page's own metrics (s);
// enabling them again would start them from zero.
async function metered(page) {
  const session = await page.target().createCDPSession();
  await session.send("Performance.enable");
  return session;
}

async function busy(session) {
  const { metrics } = await session.send("Performance.getMetrics");
  const value = (name) => metrics.find((m) => m.name === name).value;
  return { script: value("ScriptDuration"), task: value("TaskDuration") };
}

async function key(page, ...keys) {
  for (const k of keys) {
    await page.keyboard.press(k);
    await pause(66);
  }
}

// Levels 1 to 4 solved as the player would, then the frames of level 5:
// the game's own, or (whole) each drawn whole.
async function level5FrameMs(browser, url, whole) {
  const context = await browser.createIncognitoBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(countFrames);
  await page.setViewport(viewport);
  await page.goto(url);
  await pause(1000);
  const box = await (await page.$("#canvas")).boundingBox();
  // The game reads the pointer once a frame: there first, then pressed.
  await page.mouse.move(box.x + 360, box.y + 85);
  await pause(100);
  await page.mouse.down();
  await page.mouse.up();
  await pause(300);
  await page.mouse.move(box.x + 700, box.y + 20);
  await pause(300);
  await key(page, "7", "ArrowDown");
  await pause(200);
  await key(page, "4", "2", ..." ".repeat(10));
  await pause(200);
  await key(page, "ArrowUp", "ArrowUp", "ArrowDown", "ArrowDown", "ArrowLeft", "ArrowRight", "ArrowLeft", "ArrowRight", "b", "a");
  await pause(500);
  // The present of the window's pixels into the canvas, timed on its own
  // (the page's, and SDL's where a box shows): what the dummy driver of
  // frame_bench does not have.
  await page.evaluate((w) => {
    window.sevenDownWhole = w;
    window.sevenDownCopyMs = 0;
    const timed = (body) =>
      function(...args) {
        const started = performance.now();
        const result = body.apply(this, args);
        window.sevenDownCopyMs += performance.now() - started;
        return result;
      };
    for (const [code, body] of Object.entries(ASM_CONSTS))
      if (String(body).includes("SDL2.ctx.putImageData(SDL2.image")) ASM_CONSTS[code] = timed(body);
    if (Module.sevenDownPut) Module.sevenDownPut = timed(Module.sevenDownPut);
  }, whole);
  const canvas = await page.evaluate(() => `${document.getElementById("canvas").width} x ${document.getElementById("canvas").height}`);
  const session = await metered(page);
  const counts = () =>
    page.evaluate(() => [window.sevenDownFrames, window.sevenDownPresents, window.sevenDownCopyMs, window.sevenDownBusyMs]);
  const before = await busy(session), [framesBefore, presentsBefore, copyBefore, busyBefore] = await counts();
  await pause(sampleMs);
  const after = await busy(session), [framesAfter, presentsAfter, copyAfter, busyAfter] = await counts();
  if (process.env.WEB_SHOTS) await page.screenshot({ path: path.join(process.env.WEB_SHOTS, `figures-level5${whole ? "-whole" : ""}.png`) });
  await context.close();
  const frames = framesAfter - framesBefore;
  return {
    canvas,
    ms: ((after.script - before.script) * 1000) / frames,
    taskMs: ((after.task - before.task) * 1000) / frames,
    perSecond: frames / (sampleMs / 1000),
    presented: (presentsAfter - presentsBefore) / frames,
    copyMs: (copyAfter - copyBefore) / frames,
    busyMs: (busyAfter - busyBefore) / frames,
  };
}

// The renderers' main threads' time on a core (ns), by the kernel's
// count: unlike the tasks' durations, not lengthened where another
// program has the core meanwhile, as on a machine shared with builds.
async function onCoreNs(browser) {
  const session = await browser.target().createCDPSession();
  const { processInfo } = await session.send("SystemInfo.getProcessInfo");
  await session.detach();
  let ns = 0;
  for (const { type, id } of processInfo) {
    if (type !== "renderer") continue;
    try {
      ns += Number(fs.readFileSync(`/proc/${id}/schedstat`, "utf8").split(" ")[0]);
    } catch (e) {
      // Gone meanwhile.
    }
  }
  return ns;
}

// Shares of a second: the main thread's tasks, and the renderers' main
// threads on a core.
async function mainThreadShare(browser, url, both = false) {
  const context = await browser.createIncognitoBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  await page.goto(url);
  await pause(1000);
  const session = await metered(page);
  const before = await busy(session), coreBefore = await onCoreNs(browser);
  await pause(sampleMs);
  const after = await busy(session), coreAfter = await onCoreNs(browser);
  await context.close();
  const task = (after.task - before.task) / (sampleMs / 1000);
  return both ? { task, core: (coreAfter - coreBefore) / 1e9 / (sampleMs / 1000) } : task;
}

async function sizesAndFrames(browser, url, dir) {
  console.log(`== ${dir}`);
  for (const name of ["7down.wasm", "7down.js", "7down.data", "index.html"]) {
    const bytes = fs.readFileSync(path.join(dir, name));
    console.log(`${name}: ${bytes.length} bytes, ${zlib.gzipSync(bytes, { level: 9 }).length} gzipped`);
  }
  const times = [];
  for (let i = 0; i < runs; ++i) {
    const context = await browser.createIncognitoBrowserContext();
    const page = await context.newPage();
    await page.setViewport(viewport);
    await page.goto(url);
    // The first frame: the menu's first outline is drawn.
    const ms = await page.evaluate(
      (s) =>
        new Promise((resolve) => {
          const poll = () => {
            const canvas = document.getElementById("canvas");
            const pixel = canvas.getContext("2d").getImageData(232 * s, 85 * s, 1, 1).data;
            if (pixel[0] === 0 && pixel[3] === 255) resolve(performance.now());
            else requestAnimationFrame(poll);
          };
          poll();
        }),
      Math.round(ratio),
    );
    times.push(ms);
    await context.close();
  }
  times.sort((a, b) => a - b);
  console.log(`first frame after navigation: median ${times[runs >> 1].toFixed(0)} ms of ${runs} (${times[0].toFixed(0)}..${times[runs - 1].toFixed(0)})`);

  const own = await level5FrameMs(browser, url, false);
  const whole = await level5FrameMs(browser, url, true);
  const shown = (f) =>
    `${(f.busyMs * 1000).toFixed(0)} us of the main thread (of it ${(f.copyMs * 1000).toFixed(0)} us the present into the canvas), ` +
    `${(f.ms * 1000).toFixed(0)} us of script (ScriptDuration), ${(f.taskMs * 1000).toFixed(0)} us of tasks (TaskDuration); ${(f.presented * 100).toFixed(0)} % of ${f.perSecond.toFixed(0)} frames a second put on the canvas`;
  console.log(`device pixel ratio ${ratio}, canvas ${own.canvas} pixels`);
  console.log(`level 5 in the page, as the game draws it: ${shown(own)}`);
  console.log(`level 5 in the page, drawn whole: ${shown(whole)}`);
  if (frameBench) {
    // Its table, then its own figures: the row of repaint/level5.
    const out = execFileSync(frameBench, ["--benchmark_filter=^repaint/level5$", "--benchmark_color=false"], { stdio: ["ignore", "pipe", "ignore"] });
    const [, time, unit] = out.toString().match(/^repaint\/level5\s+([\d.]+) (ns|us|ms)/m);
    const nativeUs = Number(time) * { ns: 1e-3, us: 1, ms: 1e3 }[unit];
    const ratio = (ms) => ((ms * 1000) / nativeUs).toFixed(1);
    console.log(`native repaint/level5: ${nativeUs.toFixed(0)} us; drawn whole, page to native: main thread ${ratio(whole.busyMs)}, script ${ratio(whole.ms)}`);
  }
}

(async () => {
  const server = spawn("python3", [path.join(__dirname, "serve.py"), webDir, "0"], { stdio: ["ignore", "pipe", "inherit"] });
  const url = await new Promise((resolve) => server.stdout.once("data", (line) => resolve(line.toString().trim())));
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: "new", args: ["--no-sandbox", `--force-device-scale-factor=${ratio}`] });
  const timerPage = "data:text/html,<title>timer</title><script>(function tick(){setTimeout(tick,16)})()</script>";
  const other = beside && spawn("python3", [path.join(__dirname, "serve.py"), beside, "0"], { stdio: ["ignore", "pipe", "inherit"] });
  const otherUrl = other && (await new Promise((resolve) => other.stdout.once("data", (line) => resolve(line.toString().trim()))));
  if (!process.env.WEB_ROUNDS_ONLY) {
    for (const [dir, at] of [[webDir, url], ...(other ? [[beside, otherUrl]] : [])]) {
      await sizesAndFrames(browser, at, dir);
      const idle = await mainThreadShare(browser, at);
      const timer = await mainThreadShare(browser, timerPage);
      console.log(`main thread busy: idle menu ${(idle * 100).toFixed(2)} %, empty 16 ms timer ${(timer * 100).toFixed(2)} %; ratio ${(idle / timer).toFixed(1)}`);
    }
  }

  // A module of one empty function f, exported: (module (func (export "f"))).
  const empty = [0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0, 7, 5, 1, 1, 102, 0, 0, 10, 4, 1, 2, 0, 11];
  const floorPage =
    "data:text/html,<title>floor</title><script>var f = new WebAssembly.Instance(new WebAssembly.Module(new Uint8Array([" +
    empty.join(",") + "]))).exports.f;(function tick(){f();setTimeout(tick,16)})()</script>";
  const pages = [["idle menu", url], ...(other ? [[`idle menu of ${beside}`, otherUrl]] : []), ["empty timer", timerPage], ["floor", floorPage]];
  const taken = pages.map(() => []);
  for (let round = 0; round < rounds; ++round)
    for (let i = 0; i < pages.length; ++i) taken[i].push(await mainThreadShare(browser, pages[i][1], true));
  const median = (values) => values.slice().sort((a, b) => a - b)[values.length >> 1];
  for (const [kind, what] of [["task", "tasks (TaskDuration)"], ["core", "on a core (schedstat)"]]) {
    const of = (i) => taken[i].map((shares) => shares[kind]);
    const timer = of(pages.length - 2);
    console.log(`main thread, ${what}:`);
    for (let i = 0; i < pages.length; ++i) {
      const byRound = of(i).map((share, round) => (share / timer[round]).toFixed(2)).join(" ");
      console.log(`  ${pages[i][0]}: median ${(median(of(i)) * 1000).toFixed(2)} ms a second of ${rounds} rounds, ` +
        `${(median(of(i)) / median(timer)).toFixed(2)} times the empty timer's (by round ${byRound})`);
    }
  }
  await browser.close();
  server.kill();
  if (other) other.kill();
})();
