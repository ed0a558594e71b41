// The browser build in headless Chromium, served on 127.0.0.1: the first frame, a tap, saves that
// survive a reload and a crashed tab, the offline start, the message without WebGL 2, and the first
// level played with the fingers alone. Each test plays in a save slot of its own (?store=).
//   PELMORA_SITE=build/web/site PELMORA_SHOTS=DIR node --test browser.test.mjs
// PELMORA_WEB_LONG=1 makes the crash rounds 100 instead of 20.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import {
  colourDistance, framesAfter, hold, killRenderers, launch, openPage, phone, pixelAt, playing, serve, sleep, state,
  tapButton, waitForState,
} from './harness.mjs';

// The worker button's panel, light blue, left of its icon, as the desktop draws it (sRGB), and how far
// a pixel may stray from it (SwiftShader's filtering and the page's colour conversion).
const kWorkerButtonRgb = [129, 204, 255];
const kColourTolerance = 24;
const kCrashRounds = process.env.PELMORA_WEB_LONG ? 100 : 20;
const shots = process.env.PELMORA_SHOTS;
const kShort = { timeout: 120000 };

let browser;
let server;
let origin;

before(async () => {
  server = await serve();
  origin = `http://127.0.0.1:${server.port}/`;
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

describe('first frame', () => {
  // Both phone sizes: the button is drawn where the game says it is, in its own colour.
  for (const size of [{ width: 390, height: 844 }, { width: 360, height: 640 }]) {
    test(`the worker button is drawn at ${size.width}x${size.height}`, kShort, async () => {
      const page = await openPage(browser, `${origin}?store=first-${size.width}`, { ...phone, ...size });
      const s = await waitForState(page, playing, { what: 'the first frames of play' });
      await framesAfter(page, s, 3);
      const [x, y, w, h] = s.buttons.worker;
      assert.ok(x >= 0 && y >= 0 && x + w <= size.width && y + h <= size.height, `button ${s.buttons.worker} on screen`);
      const colour = await pixelAt(page, x + w * 0.15, y + h * 0.5);
      assert.ok(colourDistance(colour, kWorkerButtonRgb) <= kColourTolerance,
        `worker button colour ${colour}, expected about ${kWorkerButtonRgb}`);
      if (shots) {
        mkdirSync(shots, { recursive: true });
        await page.screenshot({ path: join(shots, `web-${size.width}x${size.height}.png`) });
      }
      await page.close();
    });
  }
});

describe('saves', () => {
  test('a tap on the worker button buys one worker', kShort, async () => {
    const page = await openPage(browser, `${origin}?store=tap`);
    const before = await waitForState(page, playing, { what: 'play' });
    assert.equal(before.workers, 0);
    await tapButton(page, before, 'worker');
    const bought = await waitForState(page, (s) => s.workers !== before.workers, { what: 'the hire' });
    assert.equal(bought.workers, 1);
    assert.ok(bought.gold <= before.gold, `gold ${before.gold} -> ${bought.gold}`);  // the first one is free
    // One tap is one worker, not one per frame the finger was down.
    const later = await framesAfter(page, bought, 10);
    assert.equal(later.workers, 1);
    // The tap was the page's first gesture: sound starts with it, and the play music loops.
    let music = null;
    for (let i = 0; i < 50 && !(music && music.name); ++i) {
      music = await page.evaluate(() => {
        const a = window.Module.pelAudio;
        return a ? { context: a.context.state, name: a.music && a.music.name } : null;
      });
      if (!(music && music.name)) await sleep(100);
    }
    assert.deepEqual(music, { context: 'running', name: 'sounds/background2' });
    // ... and the first finger's lift asks for the whole screen, which Chromium grants.
    assert.ok(await page.evaluate(() => !!document.fullscreenElement), 'the page is full screen after the first tap');
    await page.close();
  });

  test('a reload resumes the level, gold and workers', kShort, async () => {
    const page = await openPage(browser, `${origin}?store=reload`);
    const start = await waitForState(page, playing, { what: 'play' });
    await tapButton(page, start, 'worker');
    const hired = await waitForState(page, (s) => s.workers === 1, { what: 'the hire' });
    const seen = await framesAfter(page, hired, 30);
    await page.reload({ waitUntil: 'load' });
    const back = await waitForState(page, playing, { what: 'play after the reload' });
    assert.equal(back.level, seen.level);
    assert.equal(back.workers, seen.workers);
    assert.ok(back.gold >= seen.gold, `gold ${seen.gold} before, ${back.gold} after`);
    assert.ok(back.placed >= seen.placed, `placed ${seen.placed} before, ${back.placed} after`);
    await page.close();
  });

  // The tab's renderer is killed right after a state is read: what that frame showed must be back.
  test(`a crashed tab loses nothing older than a frame, ${kCrashRounds} rounds`, { timeout: kCrashRounds * 30000 }, async () => {
    const url = `${origin}?store=crash`;
    let page = await openPage(browser, url);
    let s = await waitForState(page, playing, { what: 'play' });
    let hires = 0;
    for (let round = 0; round < kCrashRounds; ++round) {
      // A hire when the gold allows one (the button stands still), then the crash a varying number
      // of frames later.
      if (s.buttons && s.buttons.worker) await tapButton(page, s, 'worker');
      s = await framesAfter(page, s, 1 + (round % 4));
      const seen = s;
      const crashed = new Promise((ok) => page.once('error', ok));  // puppeteer's word for a crash
      assert.ok(killRenderers(browser).length > 0, 'a renderer was killed');
      await Promise.race([crashed, sleep(5000)]);
      await page.close().catch(() => {});
      page = await openPage(browser, url);
      s = await waitForState(page, playing, { what: `play after crash ${round}` });
      const where = `round ${round}: before ${JSON.stringify(seen)}, after ${JSON.stringify(s)}`;
      assert.equal(s.level, seen.level, where);
      assert.equal(s.workers, seen.workers, where);
      assert.ok(s.gold >= seen.gold, where);
      assert.ok(s.placed >= seen.placed, where);
      hires = s.workers;
    }
    assert.ok(hires >= 1, 'at least one hire was crashed over');
    await page.close();
  });
});

describe('offline', () => {
  test('a second load with the server gone starts from the service worker', kShort, async () => {
    const context = await browser.createBrowserContext();
    const page = await openPage(context, `${origin}?store=offline`);
    await waitForState(page, playing, { what: 'play' });
    // The worker has cached the whole bundle once it is active.
    const active = await page.evaluate(() => Promise.race([
      navigator.serviceWorker.ready.then((registration) => registration.active.state),
      new Promise((ok) => setTimeout(() => ok('no service worker after 30 s'), 30000)),
    ]));
    assert.equal(active, 'activated');
    const port = server.port;
    await server.close();
    try {
      const response = await page.reload({ waitUntil: 'load' });
      assert.ok(response.fromServiceWorker(), 'the page came from the service worker');
      const s = await waitForState(page, playing, { what: 'play offline' });
      assert.equal(s.phase, 'playing');
    } finally {
      server = await serve(port);
      await context.close();
    }
  });
});

describe('home screen', () => {
  test('Chromium finds the page installable: manifest, icons and service worker', kShort, async () => {
    const page = await openPage(browser, `${origin}?store=install`);
    await waitForState(page, playing, { what: 'play' });
    await page.evaluate(() => navigator.serviceWorker.ready);
    const session = await page.createCDPSession();
    const manifest = await session.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    await page.close();
  });
});

describe('missing features', () => {
  const cases = [
    { reason: 'webgl2', words: /WebGL 2/, hide: () => {
      const real = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : real.call(this, kind, ...rest);
      };
    } },
    { reason: 'wasm', words: /WebAssembly/, hide: () => { delete window.WebAssembly; } },
  ];
  for (const c of cases) {
    test(`without ${c.reason} the page says why and loads nothing`, kShort, async () => {
      const page = await browser.newPage();
      await page.setViewport(phone);
      const fetched = [];
      page.on('request', (request) => fetched.push(request.url()));
      await page.evaluateOnNewDocument(c.hide);
      await page.goto(`${origin}?store=missing`, { waitUntil: 'load' });
      const shown = await page.$eval('#message', (box) => ({
        visible: !box.hidden && box.getBoundingClientRect().height > 0,
        reason: box.dataset.reason,
        text: box.innerText,
      }));
      assert.ok(shown.visible, 'the message shows');
      assert.equal(shown.reason, c.reason);
      assert.match(shown.text, c.words);
      assert.ok(!fetched.some((url) => /pelmora\.(wasm|js|data)$/.test(url)), `fetched ${fetched}`);
      await page.close();
    });
  }
});

describe('the first level', () => {
  // Taps on the buttons and a resting finger only, as a player would, until the next level starts.
  test('plays through to the next level with taps alone', { timeout: 20 * 60 * 1000 }, async () => {
    // The page's clock runs four times faster: the player's taps and holds are the same, the level
    // takes a quarter of the wall time (a slow CI machine would otherwise spend many minutes here).
    const page = await openPage(browser, `${origin}?store=level`, phone, { clockRate: 4 });
    let s = await waitForState(page, playing, { what: 'play' });
    const rest = { x: phone.width * 0.5, y: phone.height * 0.35 };
    const end = Date.now() + 18 * 60 * 1000;
    let rounds = 0;
    while (s.phase !== 'end' && Date.now() < end) {
      for (const name of Object.keys(s.buttons)) {
        if (name !== 'next') await tapButton(page, s, name);
      }
      await hold(page, rest.x, rest.y, 3000);
      s = (await state(page)) || s;
      if (++rounds % 15 === 0) console.log(`level 0 after ${rounds} rounds: ${s.placed} of ${s.pieces} placed, ${s.workers} workers, gold ${s.gold}`);
    }
    assert.equal(s.phase, 'end', `the level ended: ${JSON.stringify(s)}`);
    // The level-end panel's button leads on; a tap while the panel still moves in may go unheard, so
    // a player taps again.
    for (let tries = 0; tries < 5 && s.phase !== 'playing'; ++tries) {
      s = await waitForState(page, (x) => x.phase === 'playing' || (x.buttons && x.buttons.next), { what: 'the next button' });
      if (s.phase === 'playing') break;
      await tapButton(page, s, 'next');
      s = await waitForState(page, (x) => x.phase === 'playing', { timeoutMs: 8000, what: 'the next level' }).catch(() => s);
    }
    // The catalogue's second entry: 26 x 26 pieces, none placed yet.
    assert.equal(s.phase, 'playing', `the next level plays: ${JSON.stringify(s)}`);
    assert.equal(s.level, 1);
    assert.equal(s.pieces, 26 * 26);
    assert.ok(s.placed < s.pieces);
    await page.close();
  });
});
