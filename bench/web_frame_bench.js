// Runs web_frame_bench in headless Chromium, page load by page load, in
// turns: linked with ASYNCIFY as the page is (SDL yields at every present),
// the same with SDL's yield off, and linked without ASYNCIFY, frames in one
// loop or one frame per zero timer (as a page without ASYNCIFY must hand the
// tab back). Prints for each µs per frame of level 5 drawn whole: the wall
// time, the main thread's time (the wall time less the yields' waits), and
// of that the game's part (less SDL's copy into the canvas); then the
// ratios of like to like. With frame_bench given, the native
// repaint/level5 beside them.
//   [WEB_SCALE=2] node web_frame_bench.js <build/emscripten/bench-web> [runs] [frame_bench]
//   (WEB_SCALE: the game drawn at that scale, ?scale= in the page's address)
//   (scripts/bench-web-asyncify.sh builds it all)
"use strict";
const { spawn, execFileSync } = require("node:child_process");
const path = require("node:path");
const puppeteer = require("puppeteer-core");

const benchDir = path.resolve(process.argv[2]);
const runs = Number(process.argv[3] || 6);
const frameBench = process.argv[4];
const variants = [
  { name: "asyncify", path: "asyncify/" },
  { name: "asyncify_no_sdl_yield", path: "asyncify/?sdl_yield=0" },
  { name: "plain", path: "plain/" },
  { name: "plain_per_timer", path: "plain/?per_timer=1" },
];
const stepMs = 120000;
// The scale joins each variant's address.
if (process.env.WEB_SCALE) {
  for (const v of variants) v.path += `${v.path.includes("?") ? "&" : "?"}scale=${process.env.WEB_SCALE}`;
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const spread = (values) => `${Math.min(...values).toFixed(0)}..${Math.max(...values).toFixed(0)}`;

// One page load: the median round of each figure (µs a frame).
async function runOnce(browser, url) {
  const context = await browser.createIncognitoBrowserContext();
  const page = await context.newPage();
  const lines = [];
  let failed = null;
  const finished = new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no result within ${stepMs} ms from ${url}`)), stepMs);
    page.on("console", (message) => {
      const text = message.text();
      lines.push(text);
      if (message.type() === "error") failed = text;
      if (text === "done") {
        clearTimeout(timer);
        resolve();
      }
    });
    page.on("pageerror", (error) => reject(error));
  });
  await page.goto(url);
  await finished;
  await context.close();
  if (failed) throw new Error(`${url}: ${failed}`);
  const field = (name) => Number((lines.find((l) => l.startsWith(name + "\t")) || "").split("\t")[1]);
  // A frame that drew nothing, or not level 5, is not the frame measured.
  if (field("level") !== 5 || !(field("ink_pixels") > 1000)) throw new Error(`${url}: level 5 not drawn (${lines.join(" | ")})`);
  const rounds = lines
    .filter((l) => l.startsWith("round\t"))
    .map((l) => {
      const [wall, copy, waited, yields] = l.split("\t").slice(1).map(Number);
      return { wall, busy: wall - waited, game: wall - waited - copy, copy, yields };
    });
  const result = {};
  for (const key of Object.keys(rounds[0])) result[key] = median(rounds.map((r) => r[key]));
  return result;
}

(async () => {
  const server = spawn("python3", [path.join(__dirname, "..", "tests", "web", "serve.py"), benchDir, "0"], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  const base = await new Promise((resolve) => server.stdout.once("data", (line) => resolve(line.toString().trim())));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: "new",
    args: ["--no-sandbox"],
  });
  const results = Object.fromEntries(variants.map((v) => [v.name, []]));
  try {
    for (let run = 0; run < runs; ++run) {
      // Turn about, so that none is always the first on a warm browser.
      const order = run % 2 ? [...variants].reverse() : variants;
      for (const variant of order) results[variant.name].push(await runOnce(browser, base + variant.path));
      console.log(
        `run ${run + 1}: ` +
          variants
            .map((v) => {
              const r = results[v.name][run];
              return `${v.name} ${r.wall.toFixed(0)} us wall, ${r.busy.toFixed(0)} main thread, ${r.game.toFixed(0)} game`;
            })
            .join("; "),
      );
    }
  } finally {
    await browser.close();
    server.kill();
  }
  const pick = (name, key) => results[name].map((r) => r[key]);
  const figure = (name, key) => `${median(pick(name, key)).toFixed(0)} (${spread(pick(name, key))})`;
  console.log(`us a frame of level 5 drawn whole, median of ${runs} page loads (range):`);
  for (const { name } of variants) {
    console.log(
      `  ${name}: wall ${figure(name, "wall")}, main thread ${figure(name, "busy")}, ` +
        `game ${figure(name, "game")}, the present into the canvas ${figure(name, "copy")}, yields a frame ${median(pick(name, "yields")).toFixed(2)}`,
    );
  }
  const ratio = (name, base, key) => {
    const each = results[name].map((r, i) => r[key] / results[base][i][key]);
    return `${median(each).toFixed(2)} (${Math.min(...each).toFixed(2)}..${Math.max(...each).toFixed(2)})`;
  };
  // As the page runs against a page without ASYNCIFY, which has to hand the
  // tab back once a frame too; and the instrumentation alone, no yields.
  for (const [name, base] of [
    ["asyncify", "plain_per_timer"],
    ["asyncify_no_sdl_yield", "plain"],
  ]) {
    console.log(
      `${name} / ${base}, run by run: main thread ${ratio(name, base, "busy")}, game ${ratio(name, base, "game")}, ` +
        `wall ${ratio(name, base, "wall")}`,
    );
  }
  if (frameBench) {
    const out = execFileSync(frameBench, ["--benchmark_filter=^repaint/level5$", "--benchmark_color=false"], {
      stdio: ["ignore", "pipe", "ignore"],
    });
    const [, time, unit] = out.toString().match(/^repaint\/level5\s+([\d.]+) (ns|us|ms)/m);
    const nativeUs = Number(time) * { ns: 1e-3, us: 1, ms: 1e3 }[unit];
    const toNative = (name) => (median(pick(name, "game")) / nativeUs).toFixed(1);
    console.log(
      `native repaint/level5: ${nativeUs.toFixed(0)} us; the game's part, page to native: ` +
        variants.map((v) => `${v.name} ${toNative(v.name)}`).join(", "),
    );
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
