// Figures of the browser build, measured in headless Chromium (SwiftShader) on loopback; a benchmark,
// not a test: nothing here fails on a number, it prints them beside their goals.
//   PELMORA_SITE=build/web/site node figures.mjs [--soak-minutes M] [--clock-rate R] [--runs N] [--frames N]
// The bundle sizes (raw, gzip -9, brotli 11), navigation to the first frame of play (cold, and
// again from the service worker), frame times at level 0 and at a half-placed 47 x 47 level, and the
// wasm memory after the bot has played up to 20 levels (or the minutes given, whichever comes first).
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync, brotliCompressSync, constants as zlib } from 'node:zlib';
import { availableParallelism } from 'node:os';
import { launch, phone, playing, serve, sleep, state, waitForState } from './harness.mjs';

const site = process.env.PELMORA_SITE;
const option = (name, fallback) => {
  const i = process.argv.indexOf(name);
  if (i < 0) return fallback;
  const value = Number(process.argv[i + 1]);
  if (!Number.isFinite(value) || value < 0 || value > 100000) {
    console.error(`figures.mjs: ${name} needs a number from 0 to 100000`);
    process.exit(2);
  }
  return value;
};
const soakMinutes = option('--soak-minutes', 10);
// The bot's clock runs this many times faster than the wall's for the memory figure, so 20 levels
// fit in minutes; the game clamps a frame's step to a quarter second, so beyond 15 it gains nothing.
const clockRate = Math.min(15, Math.max(1, option('--clock-rate', 12)));
const runs = Math.max(1, Math.round(option('--runs', 5)));
const frames = Math.max(10, Math.round(option('--frames', 600)));
// The 47 x 47 entry of the catalogue.
const kBigLevel = 19;

const mb = (n) => (n / 1048576).toFixed(2);
const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
};
const median = (values) => quantile(values, 0.5);

function sizes() {
  console.log('## Bundle (MB: raw / gzip -9 / brotli 11)');
  const total = { raw: 0, gz: 0, br: 0 };
  for (const name of readdirSync(site).sort()) {
    const file = join(site, name);
    if (!statSync(file).isFile()) continue;
    const body = readFileSync(file);
    const gz = gzipSync(body, { level: 9 }).length;
    const br = brotliCompressSync(body, { params: { [zlib.BROTLI_PARAM_QUALITY]: 11, [zlib.BROTLI_PARAM_SIZE_HINT]: body.length } }).length;
    total.raw += body.length; total.gz += gz; total.br += br;
    if (/^pelmora\.(wasm|js|data)$/.test(name) || body.length > 65536) {
      console.log(`${name.padEnd(22)} ${mb(body.length).padStart(7)} ${mb(gz).padStart(7)} ${mb(br).padStart(7)}${name === 'pelmora.wasm' ? '   (goal: wasm <= 2 MB)' : ''}`);
    }
  }
  console.log(`${'first visit, all files'.padEnd(22)} ${mb(total.raw).padStart(7)} ${mb(total.gz).padStart(7)} ${mb(total.br).padStart(7)}   (goal: <= 3 MB brotli)`);
}

// Installed before the page's scripts: notes the time (ms from navigation start) of the first frame
// the game reports as play, and keeps every frame's timestamp and CPU time once asked to.
function recorder() {
  window.__figures = { firstPlay: null, stamps: [], cpu: [], draws: [], want: 0 };
  const tick = (now) => {
    const f = window.__figures;
    const M = window.Module;
    if (M && typeof M.ccall === 'function') {
      try {
        const s = JSON.parse(M.ccall('pelmora_state', 'string', [], []));
        if (f.firstPlay === null && s.phase === 'playing' && s.frame >= 1) f.firstPlay = now;
        if (f.stamps.length < f.want) {
          f.stamps.push(now);
          f.cpu.push(s.cpuFrameMs);
          f.draws.push(s.drawCalls);
        }
      } catch (e) { /* not up yet */ }
    }
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

async function recordedPage(browser, url, viewport) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument(recorder);
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

async function firstFrame(browser, origin, viewport) {
  console.log(`\n## Navigation to the first frame of play (ms, median of ${runs}; goal <= 1500)`);
  const cold = [], warm = [];
  for (let i = 0; i < runs; ++i) {
    const context = await browser.createBrowserContext();
    for (const list of [cold, warm]) {
      const page = await recordedPage(context, `${origin}?store=figures-start-${i}`, viewport);
      await page.waitForFunction(() => window.__figures.firstPlay !== null, { timeout: 60000, polling: 20 });
      list.push(await page.evaluate(() => window.__figures.firstPlay));
      // The second load comes from the service worker once it has cached the bundle.
      if (list === cold) await page.evaluate(() => navigator.serviceWorker && navigator.serviceWorker.ready);
      await page.close();
    }
    await context.close();
  }
  console.log(`first visit          ${median(cold).toFixed(0)}   (runs: ${cold.map((v) => v.toFixed(0)).join(' ')})`);
  console.log(`from service worker  ${median(warm).toFixed(0)}   (runs: ${warm.map((v) => v.toFixed(0)).join(' ')})`);
}

async function frameTimes(browser, origin, viewport, label, query, goal) {
  const page = await recordedPage(browser, `${origin}?${query}`, viewport);
  await waitForState(page, playing, { timeoutMs: 60000, what: label });
  await sleep(1000);  // past the start-up's first uploads
  await page.evaluate((n) => { window.__figures.want = n; }, frames + 1);
  await page.waitForFunction((n) => window.__figures.stamps.length >= n, { timeout: frames * 1000, polling: 200 }, frames + 1);
  const f = await page.evaluate(() => window.__figures);
  const s = await state(page);
  const deltas = f.stamps.slice(1).map((t, i) => t - f.stamps[i]);
  console.log(`${label.padEnd(30)} frame ${median(deltas).toFixed(1)} / ${quantile(deltas, 0.99).toFixed(1)} ms, ` +
    `cpu ${median(f.cpu).toFixed(1)} / ${quantile(f.cpu, 0.99).toFixed(1)} ms, draw calls ${Math.max(...f.draws)}, ` +
    `triangles ${s.triangles}, placed ${s.placed} of ${s.pieces}   (goal: p99 <= ${goal} ms, draw calls <= 64)`);
  await page.close();
}

async function memory(browser, origin, viewport) {
  console.log(`\n## Wasm memory while the bot plays (up to 20 levels or ${soakMinutes} min, its clock at ${clockRate}x)`);
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument((rate) => {
    const real = performance.now.bind(performance);
    const start = real();
    performance.now = () => start + (real() - start) * rate;
  }, clockRate);
  await page.goto(`${origin}?autoplay&store=figures-soak`, { waitUntil: 'load' });
  let s = await waitForState(page, playing, { timeoutMs: 60000, what: 'the bot' });
  const heap = () => page.evaluate(() => {
    const M = window.Module;
    const buffer = (M.HEAP8 && M.HEAP8.buffer) || (window.wasmMemory && window.wasmMemory.buffer);
    return buffer ? buffer.byteLength : 0;
  });
  const start = Date.now(), firstLevel = s.level;
  let lastLevel = s.level;
  console.log(`level ${s.level}: ${mb(await heap())} MB`);
  while (s.level - firstLevel < 20 && Date.now() - start < soakMinutes * 60000) {
    await sleep(2000);
    s = (await state(page)) || s;
    if (s.level !== lastLevel) {
      lastLevel = s.level;
      console.log(`level ${s.level} after ${((Date.now() - start) / 60000).toFixed(1)} min: ${mb(await heap())} MB`);
    }
  }
  console.log(`after ${s.level - firstLevel} levels: ${mb(await heap())} MB   (goal: <= 128 MB after 20)`);
  await page.close();
}

if (!site) {
  console.error('figures.mjs: PELMORA_SITE names the site folder');
  process.exit(2);
}
console.log(`# Pelmora in the browser (headless Chromium, SwiftShader, ${availableParallelism()} cores)\n`);
sizes();
const server = await serve();
const origin = `http://127.0.0.1:${server.port}/`;
const browser = await launch();
const viewport = { ...phone, deviceScaleFactor: Number(process.env.PELMORA_FIGURES_DPR || 2) };
try {
  await firstFrame(browser, origin, viewport);
  console.log(`\n## Frame time, median / p99 over ${frames} frames, 390 x 844 at ${viewport.deviceScaleFactor}x`);
  await frameTimes(browser, origin, viewport, 'level 0', 'store=figures-l0', 16.7);
  await frameTimes(browser, origin, viewport, '47 x 47, half placed', `store=figures-big&level=${kBigLevel}&fill=0.5`, 33);
  if (soakMinutes > 0) await memory(browser, origin, viewport);
} finally {
  await browser.close();
  await server.close();
}
