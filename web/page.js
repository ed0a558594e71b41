// The page around the game: checks what the browser offers, turns a few query flags into the game's
// arguments, downloads the bundle with a byte count on the loading bar, hands it to the game's
// loader and registers the service worker that keeps the game for offline starts.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const loading = $('loading');
  const statusLine = $('status');
  const barFill = $('bar-fill');
  let stopped = false;

  function showMessage(reason, title, text, canReload) {
    stopped = true;
    loading.hidden = true;
    const box = $('message');
    box.dataset.reason = reason;
    $('message-title').textContent = title;
    $('message-text').textContent = text;
    $('message-reload').hidden = !canReload;
    box.hidden = false;
  }

  function hasWebAssembly() {
    return typeof WebAssembly === 'object' && typeof WebAssembly.instantiate === 'function' &&
      typeof WebAssembly.Memory === 'function';
  }

  // Probed on a canvas of its own, so the game's canvas gets its context with the game's attributes.
  function hasWebGL2() {
    try {
      const gl = document.createElement('canvas').getContext('webgl2');
      if (!gl) return false;
      const lose = gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
      return true;
    } catch (e) {
      return false;
    }
  }

  if (!hasWebAssembly()) {
    showMessage('wasm', 'Pelmora cannot run in this browser',
      'It needs WebAssembly, which this browser does not have or has switched off (some strict ' +
      'security modes do). A current Chrome, Firefox, Safari or Edge runs it.', false);
    return;
  }
  if (!hasWebGL2()) {
    showMessage('webgl2', 'Pelmora cannot draw in this browser',
      'It needs WebGL 2, which this browser does not offer or has switched off. A current Chrome, ' +
      'Firefox, Edge or Safari (15 or later) runs it; if yours is one, turning on hardware ' +
      'acceleration in its settings may help.', false);
    return;
  }

  // Only these flags reach the game, and only with values it could accept; anything else is ignored.
  const kFlags = [
    ['autoplay', /^(|1|true)$/, (v) => ['--autoplay']],
    ['seed', /^[0-9]{1,10}$/, (v) => ['--seed', v]],
    ['level', /^[0-9]{1,5}$/, (v) => ['--level', v]],
    ['store', /^[A-Za-z0-9_-]{1,32}$/, (v) => ['--store', v]],
    ['fill', /^(0(\.[0-9]{1,6})?|1(\.0{1,6})?|\.[0-9]{1,6})$/, (v) => ['--fill', v]],
  ];
  const query = new URLSearchParams(location.search);
  const args = [];
  for (const [name, pattern, toArgs] of kFlags) {
    if (!query.has(name)) continue;
    const value = query.get(name);
    if (pattern.test(value)) args.push(...toArgs(value));
    else console.warn(`pelmora: ignoring ?${name}=${value}`);
  }

  const errorLines = [];
  const megabytes = (n) => (n / 1048576).toFixed(1);

  function setProgress(loaded, total) {
    const fraction = total > 0 ? Math.min(1, loaded / total) : 0;
    barFill.style.width = `${(fraction * 100).toFixed(1)}%`;
    $('bar').setAttribute('aria-valuenow', String(Math.round(fraction * 100)));
    statusLine.textContent = total > 0
      ? `Loading… ${megabytes(loaded)} of ${megabytes(total)} MB`
      : `Loading… ${megabytes(loaded)} MB`;
  }

  const Module = window.Module = {
    canvas: $('canvas'),
    arguments: args,
    locateFile: (path) => path,
    print: (text) => console.log(text),
    printErr: (text) => {
      console.warn(text);
      errorLines.push(String(text));
      if (errorLines.length > 4) errorLines.shift();
    },
    // The loader reports its own stages; an empty status means the game runs.
    setStatus: (text) => {
      if (stopped) return;
      if (!text) {
        loading.hidden = true;
        return;
      }
      if (!/^Downloading/.test(text)) statusLine.textContent = text.replace(/\.\.\.$/, '…');
    },
    monitorRunDependencies: (left) => {
      if (!stopped && left === 0) statusLine.textContent = 'Starting…';
    },
    onAbort: (what) => {
      const detail = errorLines.length ? errorLines[errorLines.length - 1] : String(what || '');
      showMessage('abort', 'The game stopped', `Something went wrong: ${detail}. Reloading starts it ` +
        'again where it was saved.', true);
    },
  };

  // Reads one file of the bundle, counting its bytes as they arrive.
  async function download(name, onBytes) {
    const response = await fetch(name);
    if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
    if (!response.body || !response.body.getReader) {
      const whole = await response.arrayBuffer();
      onBytes(whole.byteLength);
      return whole;
    }
    const reader = response.body.getReader();
    const parts = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      size += value.byteLength;
      onBytes(value.byteLength);
    }
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const part of parts) {
      bytes.set(part, at);
      at += part.byteLength;
    }
    return bytes.buffer;
  }

  // bundle.json (written by the build) holds the sizes, so the bar knows its end even when the
  // server compresses and sends no length.
  async function bundleSizes() {
    try {
      const response = await fetch('bundle.json', { cache: 'no-cache' });
      if (response.ok) return await response.json();
    } catch (e) { /* the bar then counts without an end */ }
    return { files: {} };
  }

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = src;
      script.async = true;
      script.onload = resolve;
      script.onerror = () => reject(new Error(`${src} could not be loaded`));
      document.body.appendChild(script);
    });
  }

  async function start() {
    const sizes = (await bundleSizes()).files || {};
    const names = ['pelmora.wasm', 'pelmora.data'];
    const total = names.reduce((sum, name) => sum + (Number(sizes[name]) > 0 ? Number(sizes[name]) : 0), 0) +
      (Number(sizes['pelmora.js']) > 0 ? Number(sizes['pelmora.js']) : 0);
    let loaded = 0;
    const count = (n) => { loaded += n; setProgress(loaded, total); };
    setProgress(0, total);
    const [wasm, data] = await Promise.all(names.map((name) => download(name, count)));
    Module.wasmBinary = wasm;
    Module.getPreloadedPackage = (name, size) => {
      if (/pelmora\.data$/.test(name) && data.byteLength === size) return data;
      return null;  // the loader then fetches the file itself
    };
    await loadScript('pelmora.js');
    if (Number(sizes['pelmora.js']) > 0) count(Number(sizes['pelmora.js']));
  }

  start().catch((error) => {
    console.error(error);
    showMessage('load', 'Pelmora could not be loaded',
      `${error.message || error}. Check the connection and reload; once it has loaded, it starts ` +
      'without one.', true);
  });

  // Keep the page itself from scrolling or zooming under a finger (iOS ignores user-scalable=no).
  const stop = (event) => event.preventDefault();
  document.addEventListener('touchmove', stop, { passive: false });
  document.addEventListener('gesturestart', stop, { passive: false });
  document.addEventListener('dblclick', stop, { passive: false });

  // Service workers need a secure context: https, or 127.0.0.1 / localhost. A LAN http address
  // plays the same but does not keep the game offline and cannot install it.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((error) => console.warn('pelmora: no offline copy:', error));
    });
  }
})();
