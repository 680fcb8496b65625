// Figures of the page for the README, printed, never checked: the sizes of
// what is served, raw and gzipped, and the first frame after navigation.
//   node figures.js <build/web>   (tests/web/run.sh installs the driver)
"use strict";
const { spawn } = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const zlib = require("node:zlib");
const puppeteer = require("puppeteer-core");

const webDir = path.resolve(process.argv[2]);
const runs = 10;

(async () => {
  for (const name of ["7down.wasm", "7down.js", "7down.data", "index.html"]) {
    const bytes = fs.readFileSync(path.join(webDir, name));
    console.log(`${name}: ${bytes.length} bytes, ${zlib.gzipSync(bytes, { level: 9 }).length} gzipped`);
  }
  const server = spawn("python3", [path.join(__dirname, "serve.py"), webDir, "0"], { stdio: ["ignore", "pipe", "inherit"] });
  const url = await new Promise((resolve) => server.stdout.once("data", (line) => resolve(line.toString().trim())));
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: "new", args: ["--no-sandbox"] });
  const times = [];
  for (let i = 0; i < runs; ++i) {
    const context = await browser.createIncognitoBrowserContext();
    const page = await context.newPage();
    await page.goto(url);
    // The first frame: the menu's first outline is drawn.
    const ms = await page.evaluate(
      () =>
        new Promise((resolve) => {
          const poll = () => {
            const pixel = document.getElementById("canvas").getContext("2d").getImageData(232, 85, 1, 1).data;
            if (pixel[0] === 0 && pixel[3] === 255) resolve(performance.now());
            else requestAnimationFrame(poll);
          };
          poll();
        }),
    );
    times.push(ms);
    await context.close();
  }
  times.sort((a, b) => a - b);
  console.log(`first frame after navigation: median ${times[runs >> 1].toFixed(0)} ms of ${runs} (${times[0].toFixed(0)}..${times[runs - 1].toFixed(0)})`);
  await browser.close();
  server.kill();
})();
