// What the page as an app costs a visit: the bytes a first visit fetches
// (the page's own requests and its worker's, as sent and as a compressing
// server would send them) and a second one, and the time from navigation
// to the menu's first frame on a first visit and on one with the server
// stopped and the network off. Not a test: it prints the figures.
//   node app_figures.js <build/web> [visits, 5 by default] [serve.py's flag: --cacheable]
"use strict";
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const zlib = require("node:zlib");
const { launch, serve, waitForMenu } = require("./driver");

const webDir = path.resolve(process.argv[2]);
const visits = Number(process.argv[3] || 5);
const flags = process.argv.slice(4);
const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Bytes over the network by file, for one target's session.
function countBytes(session, into) {
  const urls = {};
  session.on("Network.responseReceived", (event) => {
    if (!event.response.fromServiceWorker && !event.response.fromDiskCache) urls[event.requestId] = event.response.url;
  });
  session.on("Network.loadingFinished", (event) => {
    const url = urls[event.requestId];
    if (url) into.push({ name: new URL(url).pathname.slice(1) || "index.html", bytes: event.encodedDataLength });
  });
  return session.send("Network.enable");
}

async function visit(browser, url, { offline = false, stop } = {}) {
  const context = await browser.createIncognitoBrowserContext();
  const fetched = [];
  context.browser().on("targetcreated", async (target) => {
    if (target.type() !== "service_worker") return;
    const session = await target.createCDPSession().catch(() => null);
    if (session) await countBytes(session, fetched).catch(() => {});
  });
  const page = await context.newPage();
  await countBytes(await page.target().createCDPSession(), fetched);
  await page.setViewport({ width: 900, height: 500 });
  await page.goto(url);
  await waitForMenu(page);
  const first = await page.evaluate(() => performance.now());
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  // The worker's own fetches end as it takes over.
  await page.waitForFunction(async () => (await caches.keys()).length === 1);
  await new Promise((resolve) => setTimeout(resolve, 500));
  const firstBytes = fetched.splice(0);
  await page.reload();
  await waitForMenu(page);
  await new Promise((resolve) => setTimeout(resolve, 1500));
  const againBytes = fetched.splice(0);
  if (stop) await stop();
  if (offline) await page.setOfflineMode(true);
  await page.reload();
  await waitForMenu(page);
  const second = await page.evaluate(() => performance.now());
  await new Promise((resolve) => setTimeout(resolve, 500));
  const secondBytes = fetched.splice(0);
  await context.close();
  return { first, second, firstBytes, againBytes, secondBytes };
}

(async () => {
  const { browser, close } = await launch();
  const firsts = [], offlines = [];
  let sample;
  try {
    for (let i = 0; i < visits; ++i) {
      const folder = fs.mkdtempSync(path.join(os.tmpdir(), "7down-figures-"));
      fs.cpSync(webDir, folder, { recursive: true });
      const served = await serve(folder, flags);
      const seen = await visit(browser, served.url, { offline: true, stop: served.stop });
      firsts.push(seen.first);
      offlines.push(seen.second);
      sample = sample || seen;
      fs.rmSync(folder, { recursive: true, force: true });
    }
  } finally {
    await close();
  }
  const raw = sample.firstBytes.reduce((sum, f) => sum + f.bytes, 0);
  // Each file once, as a compressing server would send it.
  const names = [...new Set(sample.firstBytes.map((f) => f.name))];
  const gzipped = names.reduce((sum, name) => {
    const file = path.join(webDir, name);
    return sum + (fs.existsSync(file) ? zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length : 0);
  }, 0);
  const once = names.reduce((sum, name) => sum + (fs.existsSync(path.join(webDir, name)) ? fs.statSync(path.join(webDir, name)).size : 0), 0);
  const byName = {};
  for (const f of sample.firstBytes) if (f.bytes > 1000) byName[f.name] = (byName[f.name] || 0) + 1;
  console.log(`first visit: ${sample.firstBytes.length} responses, ${raw} bytes as sent; its ${names.length} files once ${once} bytes, ${gzipped} gzipped (-9)`);
  console.log(`  fetched whole twice (page and worker): ${Object.keys(byName).filter((n) => byName[n] > 1).join(" ") || "none"}`);
  console.log(`second visit: ${sample.againBytes.map((f) => `${f.name} ${f.bytes}`).join(", ") || "nothing"} over the network`);
  console.log(`offline reload: ${sample.secondBytes.length} responses over the network, ${sample.secondBytes.reduce((s, f) => s + f.bytes, 0)} bytes`);
  console.log(`first frame after navigation, first visit: median ${median(firsts).toFixed(0)} ms of ${visits} (${Math.min(...firsts).toFixed(0)}-${Math.max(...firsts).toFixed(0)})`);
  console.log(`first frame after navigation, offline: median ${median(offlines).toFixed(0)} ms of ${visits} (${Math.min(...offlines).toFixed(0)}-${Math.max(...offlines).toFixed(0)})`);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
