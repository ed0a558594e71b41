// What the browser tests share: headless Chromium with WebGL 2 on SwiftShader, the site served on
// 127.0.0.1, the game's state read through its test hook, touches on its buttons.
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';
import { startServer } from './serve.mjs';

export const kChromium = process.env.PELMORA_CHROMIUM || '/usr/bin/chromium';
export const kSite = process.env.PELMORA_SITE;

export const kChromiumArgs = [
  '--no-sandbox',  // CI runs as root
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  '--ignore-gpu-blocklist',
  '--disable-dev-shm-usage',
  '--no-first-run',
  '--mute-audio',
  '--autoplay-policy=no-user-gesture-required',
];

export async function launch(extraArgs = []) {
  const profile = mkdtempSync(join(tmpdir(), 'pelmora-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: kChromium,
    headless: true,
    userDataDir: profile,
    args: [...kChromiumArgs, ...extraArgs],
    protocolTimeout: 120000,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

export async function serve(port = 0) {
  if (!kSite) throw new Error('PELMORA_SITE names the site folder to serve');
  return startServer({ root: kSite, port, hosts: ['127.0.0.1'] });
}

export const phone = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

// clockRate > 1 runs the page's clock that many times faster (the game steps by performance.now),
// so a test of minutes of play takes seconds without a change to what the player does.
export async function openPage(browser, url, viewport = phone, { clockRate = 1 } = {}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  if (clockRate > 1) {
    await page.evaluateOnNewDocument((rate) => {
      const real = performance.now.bind(performance);
      const start = real();
      performance.now = () => start + (real() - start) * rate;
    }, clockRate);
  }
  page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

// The game's state, or null while its runtime is not up (or the page is gone).
export async function state(page) {
  try {
    return await page.evaluate(() => {
      const M = window.Module;
      if (!M || typeof M.ccall !== 'function') return null;
      try {
        return JSON.parse(M.ccall('pelmora_state', 'string', [], []));
      } catch (e) {
        return null;
      }
    });
  } catch (e) {
    return null;
  }
}

export const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// Polls the state until `until` holds; fails with the last state seen.
export async function waitForState(page, until, { timeoutMs = 30000, what = 'the game' } = {}) {
  const end = Date.now() + timeoutMs;
  let last = null;
  while (Date.now() < end) {
    last = await state(page);
    if (last && until(last)) return last;
    await sleep(25);
  }
  throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(last)}`);
}

export const playing = (s) => s.phase === 'playing' && s.frame >= 2;

// Waits for `frames` more frames of play after the state `from`.
export function framesAfter(page, from, frames = 2) {
  return waitForState(page, (s) => s.frame >= from.frame + frames, { what: `${frames} frames` });
}

export function centre(rect) {
  if (!Array.isArray(rect) || rect.length !== 4 || !rect.every(Number.isFinite) || rect[2] <= 0 || rect[3] <= 0) {
    throw new Error(`not a button rectangle: ${JSON.stringify(rect)}`);
  }
  return { x: rect[0] + rect[2] / 2, y: rect[1] + rect[3] / 2 };
}

// A finger down and up on the button, as a phone sends it.
export async function tapButton(page, s, name) {
  const at = centre(s.buttons && s.buttons[name]);
  await page.touchscreen.tap(at.x, at.y);
}

// A finger resting on the screen for `ms`, away from the bar of buttons.
export async function hold(page, x, y, ms) {
  await page.touchscreen.touchStart(x, y);
  await sleep(ms);
  try {
    await page.touchscreen.touchEnd();
  } catch (error) {
    // Chromium once answered a lift with "Internal error" under load; the finger must not stay down.
    if (!/Internal error/.test(error.message)) throw error;
    await sleep(100);
    await page.touchscreen.touchEnd();
  }
}

// The colour on screen at a point (CSS pixels), read from a screenshot of the composited page.
export async function pixelAt(page, x, y) {
  const png = await page.screenshot({ clip: { x: Math.floor(x), y: Math.floor(y), width: 1, height: 1 }, encoding: 'base64' });
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const p = context.getImageData(0, 0, 1, 1).data;
    return [p[0], p[1], p[2]];
  }, png);
}

export const colourDistance = (a, b) => Math.max(...a.map((v, i) => Math.abs(v - b[i])));

// Kills (SIGKILL) the renderer processes of this browser only, as an out-of-memory kill would: the
// descendants of its own browser process whose command line says --type=renderer.
export function killRenderers(browser) {
  const root = browser.process()?.pid;
  if (!root) throw new Error('the browser has no process of its own to look under');
  const parentOf = new Map();
  const commandOf = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^[0-9]+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parentOf.set(Number(name), Number(fields[1]));
      commandOf.set(Number(name), readFileSync(`/proc/${name}/cmdline`, 'utf8'));
    } catch (e) { /* gone meanwhile */ }
  }
  const underRoot = (pid) => {
    for (let p = parentOf.get(pid), hops = 0; p && hops < 16; p = parentOf.get(p), ++hops) {
      if (p === root) return true;
    }
    return false;
  };
  const killed = [];
  for (const [pid, command] of commandOf) {
    if (command.includes('--type=renderer') && underRoot(pid)) {
      try {
        process.kill(pid, 'SIGKILL');
        killed.push(pid);
      } catch (e) { /* already gone */ }
    }
  }
  return killed;
}
