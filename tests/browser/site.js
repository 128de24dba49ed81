// The site served on 127.0.0.1 and opened in headless Chromium, for the browser
// tests and the web benchmark: a static server started here and ended by its
// own process id, Debian's Chromium with a fresh profile, and the page's
// terminal read through window.pastimes.terminal. Every request outside the
// site is refused and recorded, and so is every error on the page.
//
// Settings, from the environment:
//   PASTIMES_SITE      the site's folder (default: build/web/site)
//   PASTIMES_CHROMIUM  the browser (default: chromium or chromium-browser on PATH)
'use strict';

const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const url = require('node:url');
const { createRequire } = require('node:module');

// playwright-core as web/package-lock.json pins it, installed by npm ci in web/.
const { chromium } = createRequire(path.join(__dirname, '..', '..', 'web', 'package.json'))(
  'playwright-core');

const projectFolder = path.join(__dirname, '..', '..');

function siteFolder() {
  return process.env.PASTIMES_SITE || path.join(projectFolder, 'build', 'web', 'site');
}

// The setting if it names a program, else the first Chromium on PATH: never a
// browser that Playwright would download.
function chromiumPath() {
  const setting = process.env.PASTIMES_CHROMIUM;
  if (setting && !setting.endsWith('-NOTFOUND')) return setting;
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(folder || '.', name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  throw new Error('no chromium on PATH: install Debian\'s chromium, or name it in PASTIMES_CHROMIUM');
}

// Python's static server, as the README serves the site, on a free port of 127.0.0.1.
function serve(folder) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1',
      '--directory', folder, '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
    let said = '';
    const stopped = new Promise((done) => server.once('exit', done));
    const stop = async () => {
      process.kill(server.pid);
      await stopped;
    };
    server.once('error', reject);
    server.stderr.resume();
    server.stdout.on('data', (chunk) => {
      said += chunk;
      const port = /port (\d+)/.exec(said);
      if (port) resolve({ origin: `http://127.0.0.1:${port[1]}`, stop });
    });
    stopped.then((code) => reject(new Error(`the server ended (${code}) before serving: ${said}`)));
  });
}

// What the page's terminal shows: every line of its buffer, scrollback first,
// with the blanks at the end of each line left out (a blank written and one
// never written look the same); and where the cursor is.
async function screenOf(page) {
  return page.evaluate(() => {
    const terminal = window.pastimes.terminal;
    const buffer = terminal.buffer.active;
    const lines = [];
    for (let y = 0; y < buffer.length; ++y) lines.push(buffer.getLine(y).translateToString().trimEnd());
    return {
      lines,
      scrollback: buffer.baseY,
      cursor: { x: buffer.cursorX, y: buffer.cursorY },
      rows: terminal.rows,
      cols: terminal.cols,
      at: performance.now(),
    };
  });
}

// The screen's text, its lines joined, without the empty lines below the last.
function textOf(screen) {
  return screen.lines.join('\n').replace(/\n+$/, '');
}

// Waits until the terminal's text passes the check, and gives that screen.
async function waitForScreen(page, check, what, timeoutMs = 15000) {
  const end = Date.now() + timeoutMs;
  let screen;
  for (;;) {
    screen = await screenOf(page);
    if (check(textOf(screen), screen)) return screen;
    if (Date.now() > end) {
      throw new Error(`timed out waiting for ${what}; the screen shows:\n${textOf(screen)}`);
    }
    await new Promise((wake) => setTimeout(wake, 20));
  }
}

// Runs use(page, site) on the site in a fresh Chromium (site: its origin, the
// browser's context and profile folder, which names its processes, and a way
// to stop the server), then checks that the page made no request outside the
// site and met no error but those expected (expectedErrors, patterns of the
// console's errors). initScript, if given, runs in the page before its own
// scripts, on every load. The site is the given folder, opened at the given
// path; or, with fromFile, that file of the folder is opened from the disk,
// and no server is started. device is the window's and the screen's
// emulation (Playwright's viewport, deviceScaleFactor, isMobile, hasTouch).
async function withSite(use, {
  timezoneId, initScript, folder = siteFolder(), at = '/', fromFile, device = {},
  expectedErrors = [],
} = {}) {
  const site = fromFile ? null : await serve(folder);
  const inside = fromFile ? `${url.pathToFileURL(folder).href}/` : `${site.origin}/`;
  const address = fromFile ? `${inside}${fromFile}` : `${site.origin}${at}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pastimes-chromium-'));
  let context;
  let serving = site !== null;
  const stopServer = async () => {
    if (!serving) return;
    serving = false;
    await site.stop();
  };
  try {
    context = await chromium.launchPersistentContext(profile, {
      executablePath: chromiumPath(),
      headless: true,
      args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync'],
      viewport: { width: 1000, height: 800 },
      timezoneId,
      ...device,
    });
    const outside = [];
    const errors = [];
    await context.route((requested) => !requested.href.startsWith(inside) && requested.protocol !== 'data:',
      (route) => {
        outside.push(route.request().url());
        return route.abort();
      });
    if (initScript) await context.addInitScript(initScript);
    const page = context.pages()[0] || (await context.newPage());
    const expected = (text) => expectedErrors.some((pattern) => pattern.test(text));
    page.on('pageerror', (error) => errors.push(`page error: ${error.stack || error}`));
    page.on('console', (message) => {
      if (message.type() === 'error' && !expected(message.text())) {
        errors.push(`console error: ${message.text()}`);
      }
    });
    page.on('requestfailed', (request) => {
      if (request.url().startsWith(inside) && !expected(request.url())) {
        errors.push(`request failed: ${request.url()}`);
      }
    });
    page.on('response', (response) => {
      if (response.status() >= 400) errors.push(`${response.status()}: ${response.url()}`);
    });
    await page.goto(address);
    await use(page, { origin: site && site.origin, address, profile, context, stopServer });
    if (outside.length > 0) throw new Error(`requests outside the site: ${outside.join(', ')}`);
    if (errors.length > 0) throw new Error(errors.join('\n'));
  } finally {
    if (context) await context.close();
    await stopServer();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

module.exports = { withSite, screenOf, textOf, waitForScreen, siteFolder, projectFolder };
