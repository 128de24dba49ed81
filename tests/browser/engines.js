// The three browser engines the site is played in, behind one small interface,
// so that every browser case and the web benchmark are written once:
//   Chromium  Debian's chromium, through playwright-core (Chrome's DevTools protocol);
//   Firefox   Debian's firefox-esr, headless, through puppeteer-core over WebDriver BiDi;
//   WebKit    Debian's WebKitWebDriver driving WebKitGTK's MiniBrowser under Xvfb,
//             through selenium-webdriver: classic WebDriver, which has no scripts
//             run before the page's own and no view of the page's requests (so
//             they go through a proxy of the test's).
// open({inside, timezone, initScript, size, watch}) starts the browser with a
// fresh, empty profile folder, its window's inner size as size ({width,
// height}, and where the engine can, scale: the device's pixels to a CSS
// pixel, touch: a touch screen and no mouse), and gives a tab. inside is how
// every address of the site starts; watch: whether requests elsewhere are
// refused and recorded (which costs every request some time). A tab:
//   goto(url), reload()        load a page, and wait for its load event
//   evaluate(fn, ...args)      run fn in the page (its arguments as JSON), and
//                              give what it returns, or its promise's value
//   type(text), press(key)     keys at whatever has the focus ("Enter",
//                              "Backspace", "Control+c")
//   click(x, y), tap(x, y)     a mouse click, a touch, at a point of the window
//   clickOn(selector), tapOn(selector)   the same, on the element's centre
//   screenshot(file)           the window's picture as PNG
//   resize(size)               the window's inner size, as open's
//   another(), closeTab()      a new tab in the same browser; this tab closed
//   problems()                 what went wrong on the pages so far: errors,
//                              console errors, requests outside the site
//   close()                    ends the browser and every process it started,
//                              and removes its profile
// and where the driver has them: cdp(), a session of Chrome's DevTools
// protocol; accessibilityTree(role, name), the accessibility tree of an
// element, as Playwright writes it.
// Each engine says what its driver can do (can), and a case that needs more
// is not run in it. Every process started here is ended by its own id.
//
// Settings, from the environment (each: the program, else found on PATH or at
// Debian's place):
//   PASTIMES_CHROMIUM        chromium or chromium-browser
//   PASTIMES_FIREFOX         firefox-esr or firefox
//   PASTIMES_WEBKIT_DRIVER   WebKitWebDriver
//   PASTIMES_WEBKIT_BROWSER  MiniBrowser, Debian's in /usr/lib/<arch>/webkit2gtk-4.1
//   PASTIMES_XVFB            Xvfb
'use strict';

const { spawn } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const { createRequire } = require('node:module');

// The drivers as web/package-lock.json pins them, installed by npm ci in web/.
const fromWeb = createRequire(path.join(__dirname, '..', '..', 'web', 'package.json'));

// The setting if it names a program, else the first of the names on PATH or
// in the given folders.
function program(setting, names, folders = []) {
  const value = process.env[setting];
  if (value && !value.endsWith('-NOTFOUND')) return value;
  const path_ = (process.env.PATH || '').split(path.delimiter).map((folder) => folder || '.');
  for (const folder of [...path_, ...folders]) {
    for (const name of names) {
      const candidate = path.join(folder, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  throw new Error(`no ${names.join(' or ')} found: install it, or name it in ${setting}`);
}

function miniBrowserFolders() {
  const lib = '/usr/lib';
  let arches = [];
  try {
    arches = fs.readdirSync(lib).filter((name) => name.endsWith('-linux-gnu'));
  } catch {
    // no such folder
  }
  return arches.flatMap((arch) => ['4.1', '4.0'].map((api) => path.join(lib, arch, `webkit2gtk-${api}`)));
}

// The profile folders made and not yet removed: removed too should the test
// itself end first.
const profiles = new Set();
function freshProfile(engine) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `pastimes-${engine.toLowerCase()}-`));
  profiles.add(profile);
  return profile;
}
function removeProfile(profile) {
  fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
  profiles.delete(profile);
}

// Splits "Control+c" into its modifiers and its key.
function chord(key) {
  const parts = key.split('+');
  return { modifiers: parts.slice(0, -1), key: parts[parts.length - 1] };
}

// The expression that calls fn with the arguments, for every driver alike.
function call(fn, args) {
  return `(${fn})(...${JSON.stringify(args)})`;
}

// The processes this module started and has not yet seen end: ended if the
// test itself ends first (a timeout, an uncaught error). A program started as
// a group's leader is ended with every process of its group.
const running = new Set();
function signal(child, name) {
  try {
    process.kill(child.group ? -child.pid : child.pid, name);
  } catch {
    // already gone
  }
}
process.on('exit', () => {
  for (const child of running) signal(child, 'SIGKILL');
  for (const profile of profiles) {
    try {
      fs.rmSync(profile, { recursive: true, force: true });
    } catch {
      // a process not yet gone still writes there
    }
  }
});
for (const name of ['SIGINT', 'SIGTERM']) {
  process.once(name, () => process.exit(128 + os.constants.signals[name]));
}

// Starts a program, as the leader of a process group of its own if asked;
// exited resolves once it has exited.
function start(file, args, { group = false, ...options } = {}) {
  const child = spawn(file, args, { ...options, detached: group });
  child.group = group;
  running.add(child);
  const exited = new Promise((resolve) => child.once('exit', (code, name) => {
    if (!group) running.delete(child);
    resolve({ code, signal: name });
  }));
  child.once('error', () => running.delete(child));
  return { child, exited };
}

// The processes of the group that are still running (a zombie has ended),
// as /proc lists them.
function groupRunning(pgid) {
  const members = [];
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      if (Number(fields[2]) === pgid && fields[0] !== 'Z') members.push(Number(name));
    } catch {
      // gone meanwhile
    }
  }
  return members;
}

// Ends a program started by start(): asked first, then made to, after 5 s; a
// group's leader with every process of its group, which may outlive it.
async function end({ child, exited }) {
  if (!running.has(child)) return;
  signal(child, 'SIGTERM');
  const timer = setTimeout(() => signal(child, 'SIGKILL'), 5000);
  await exited;
  if (child.group) {
    for (let waited = 0; groupRunning(child.pid).length > 0; waited += 20) {
      if (waited === 5000) signal(child, 'SIGKILL');
      await new Promise((wake) => setTimeout(wake, 20));
    }
    running.delete(child);
  }
  clearTimeout(timer);
}

// Whether a request is one the page may make: inside its own site (the
// address the site's addresses start with), or data it carries itself.
function allowed(url, inside) {
  return url.startsWith(inside) || url.startsWith('data:');
}

// Records on a page of Playwright's or Puppeteer's, whose events are alike,
// what goes wrong there: its errors, its console's errors, the failures of the
// requests ours says are the site's own, and every answer that is an error.
function recordProblems(page, problems, ours) {
  page.on('pageerror', (error) => problems.push(`page error: ${error.stack || error}`));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
  });
  page.on('requestfailed', (request) => {
    if (ours(request.url())) problems.push(`request failed: ${request.url()}`);
  });
  page.on('response', (response) => {
    if (response.status() >= 400) problems.push(`${response.status()}: ${response.url()}`);
  });
}

// The window the cases play in, unless they ask for another.
const DefaultWindow = { width: 1000, height: 800 };

// The centre of the element a selector finds, in the window's CSS pixels.
function centreOf(selector) {
  const element = document.querySelector(selector);
  if (element === null) throw new Error(`nothing is ${selector}`);
  element.scrollIntoView({ block: 'nearest', inline: 'nearest' });
  const box = element.getBoundingClientRect();
  return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
}

// What every engine's tab does alike, from what its driver does: a click or
// a touch on an element, found by its selector.
function withElementCalls(tab) {
  return {
    ...tab,
    async clickOn(selector) {
      const { x, y } = await tab.evaluate(centreOf, selector);
      await tab.click(x, y);
    },
    async tapOn(selector) {
      const { x, y } = await tab.evaluate(centreOf, selector);
      await tab.tap(x, y);
    },
  };
}

// Chromium, through playwright-core: every request outside the site aborted
// and recorded, the page's errors and failed requests recorded; a window of
// any size, device scale and touch; Chrome's DevTools protocol, and the
// accessibility tree as Playwright reads it. Playwright starts Chromium
// without its sandbox itself (--no-sandbox), for every user.
const Chromium = {
  can: new Set(['initScript', 'touch', 'scale', 'cdp', 'accessibilityTree']),
  async open({ inside, timezone, initScript, size = DefaultWindow, watch = true }) {
    const { chromium } = fromWeb('playwright-core');
    const profile = freshProfile('Chromium');
    const problems = [];
    let context;
    try {
      context = await chromium.launchPersistentContext(profile, {
        executablePath: program('PASTIMES_CHROMIUM', ['chromium', 'chromium-browser']),
        headless: true,
        args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
          '--disable-component-update', '--disable-sync'],
        viewport: { width: size.width, height: size.height },
        deviceScaleFactor: size.scale,
        hasTouch: size.touch,
        isMobile: size.touch,
        timezoneId: timezone,
      });
      if (watch) {
        await context.route((url) => !allowed(url.href, inside), (route) => {
          problems.push(`request outside the site: ${route.request().url()}`);
          return route.abort();
        });
      }
      if (initScript) await context.addInitScript(initScript);
      const tabOf = (page) => {
        recordProblems(page, problems, (url) => allowed(url, inside));
        return withElementCalls({
          engine: 'Chromium',
          profile,
          page,
          goto: (url) => page.goto(url),
          reload: () => page.reload(),
          evaluate: (fn, ...args) => page.evaluate(call(fn, args)),
          type: (text) => page.keyboard.type(text),
          press: (key) => page.keyboard.press(key),
          click: (x, y) => page.mouse.click(x, y),
          tap: (x, y) => page.touchscreen.tap(x, y),
          screenshot: (file) => page.screenshot({ path: file }),
          resize: ({ width, height }) => page.setViewportSize({ width, height }),
          cdp: () => context.newCDPSession(page),
          // The accessibility tree of the element of that role and name, as YAML.
          accessibilityTree: (role, name) => page.getByRole(role, { name }).ariaSnapshot(),
          another: async () => tabOf(await context.newPage()),
          closeTab: () => page.close(),
          problems: () => [...problems],
          async close() {
            try {
              await context.close();
            } finally {
              removeProfile(profile);
            }
          },
        });
      };
      return tabOf(context.pages()[0] || (await context.newPage()));
    } catch (error) {
      if (context) await context.close().catch(() => {});
      removeProfile(profile);
      throw error;
    }
  },
};

// Firefox's preferences beyond puppeteer's own, which keep it off every
// network but the site's: no checks for a captive portal or a connection, no
// prefetching, no telemetry, remote settings from an address that is no host
// (else it looks up Mozilla's, or puppeteer's dummy.test, at every start).
const FirefoxPreferences = {
  'network.captive-portal-service.enabled': false,
  'network.connectivity-service.enabled': false,
  'network.dns.disablePrefetch': true,
  'network.prefetch-next': false,
  'toolkit.telemetry.enabled': false,
  'toolkit.telemetry.unified': false,
  'toolkit.telemetry.server': '',
  'browser.ping-centre.telemetry': false,
  'extensions.blocklist.enabled': false,
  'browser.region.network.url': '',
  'browser.aboutHomeSnippets.updateUrl': '',
  'services.settings.server': 'data:,#remote-settings-dummy/v1',
  // As a player's Firefox has it: a page opened from a file reaches no other
  // file (puppeteer would let it).
  'security.fileuri.strict_origin_policy': true,
};

// A touch screen and no mouse, as Firefox is told by its preferences (its
// driver's touch emulation is not there in this Firefox): touch events, a
// coarse pointer, the points of touch a phone reports.
const FirefoxTouch = {
  'dom.w3c_touch_events.enabled': 1,
  'ui.primaryPointerCapabilities': 1,
  'ui.allPointerCapabilities': 1,
  'dom.maxtouchpoints.testing.value': 5,
};

// Firefox, through puppeteer-core over WebDriver BiDi: as Chromium, but its
// interception also sees the page's data: addresses, which are let through,
// and a touch screen is its preferences' (FirefoxTouch). Headless Firefox
// reports document.hasFocus() false, and its performance.now() is coarsened
// to a millisecond.
const Firefox = {
  can: new Set(['initScript', 'touch', 'scale']),
  async open({ inside, timezone, initScript, size = DefaultWindow, watch = true }) {
    const puppeteer = fromWeb('puppeteer-core');
    const profile = freshProfile('Firefox');
    const problems = [];
    let browser;
    try {
      browser = await puppeteer.launch({
        browser: 'firefox',
        executablePath: program('PASTIMES_FIREFOX', ['firefox-esr', 'firefox']),
        headless: true,
        userDataDir: profile,
        extraPrefsFirefox: { ...FirefoxPreferences, ...(size.touch ? FirefoxTouch : {}) },
        defaultViewport: null,
        // Firefox takes the remote settings' address from its preferences
        // only with this set.
        env: { ...process.env, MOZ_REMOTE_SETTINGS_DEVTOOLS: '1', ...(timezone ? { TZ: timezone } : {}) },
      });
      const tabOf = async (page) => {
        const viewport = (view) => page.setViewport({
          width: view.width,
          height: view.height,
          deviceScaleFactor: view.scale || 1,
        });
        await viewport(size);
        if (watch) {
          await page.setRequestInterception(true);
          page.on('request', (request) => {
            if (request.isInterceptResolutionHandled()) return;
            if (allowed(request.url(), inside)) {
              request.continue();
            } else {
              problems.push(`request outside the site: ${request.url()}`);
              request.abort();
            }
          });
        }
        if (initScript) await page.evaluateOnNewDocument(initScript);
        recordProblems(page, problems, (url) => url.startsWith(inside));
        return withElementCalls({
          engine: 'Firefox',
          profile,
          page,
          goto: (url) => page.goto(url),
          reload: () => page.reload(),
          evaluate: (fn, ...args) => page.evaluate(call(fn, args)),
          type: (text) => page.keyboard.type(text),
          async press(key) {
            const { modifiers, key: last } = chord(key);
            for (const modifier of modifiers) await page.keyboard.down(modifier);
            await page.keyboard.press(last);
            for (const modifier of modifiers.reverse()) await page.keyboard.up(modifier);
          },
          click: (x, y) => page.mouse.click(x, y),
          tap: (x, y) => page.touchscreen.tap(x, y),
          screenshot: (file) => page.screenshot({ path: file }),
          resize: (view) => viewport({ ...size, ...view }),
          another: async () => tabOf(await browser.newPage()),
          closeTab: () => page.close(),
          problems: () => [...problems],
          async close() {
            try {
              await browser.close();
            } finally {
              removeProfile(profile);
            }
          },
        });
      };
      return await tabOf((await browser.pages())[0] || (await browser.newPage()));
    } catch (error) {
      if (browser) await browser.close().catch(() => {});
      removeProfile(profile);
      throw error;
    }
  },
};

// A free port on 127.0.0.1, as the system hands one out.
function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Xvfb on the first free display, which it names on a pipe of its own.
async function startXvfb() {
  const xvfb = start(program('PASTIMES_XVFB', ['Xvfb']),
    ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let said = '';
  xvfb.child.stderr.on('data', (chunk) => {
    said += chunk;
  });
  const display = await new Promise((resolve, reject) => {
    let named = '';
    xvfb.child.stdio[3].on('data', (chunk) => {
      named += chunk;
      if (named.includes('\n')) resolve(`:${named.trim()}`);
    });
    xvfb.child.once('error', reject);
    xvfb.exited.then(({ code }) => reject(new Error(`Xvfb ended (${code}) before naming its display: ${said}`)));
  });
  return { ...xvfb, display };
}

// WebKitWebDriver on a free port, once it answers there, as the leader of a
// process group that MiniBrowser and its web and network processes join (they
// may outlive the session a while, writing to the profile). Should the port
// be taken meanwhile by some other program, the driver ends and another is tried.
async function startWebKitDriver(env) {
  const driverPath = program('PASTIMES_WEBKIT_DRIVER', ['WebKitWebDriver']);
  for (let attempt = 1; ; ++attempt) {
    const port = await freePort();
    const driver = start(driverPath, [`--port=${port}`, '--host=127.0.0.1'],
      { stdio: ['ignore', 'ignore', 'pipe'], env, group: true });
    let said = '';
    driver.child.stderr.on('data', (chunk) => {
      said += chunk;
    });
    let over = false;
    driver.exited.then(() => {
      over = true;
    });
    const url = `http://127.0.0.1:${port}`;
    const until = Date.now() + 10000;
    while (!over && Date.now() < until) {
      try {
        if ((await fetch(`${url}/status`)).ok) return { ...driver, url };
      } catch {
        // not listening yet
      }
      await new Promise((wake) => setTimeout(wake, 25));
    }
    await end(driver);
    if (attempt === 3) throw new Error(`WebKitWebDriver did not answer on ${url}: ${said}`);
  }
}

// A proxy on 127.0.0.1 that every request of a browser goes through: the
// site's are passed on to it, every other is refused (502, or no tunnel for
// https) and recorded. For a driver that sees no requests itself.
async function startProxy(inside, problems) {
  const site = new URL(inside);
  const proxy = http.createServer((request, response) => {
    if (!allowed(request.url, inside) || site.protocol !== 'http:') {
      problems.push(`request outside the site: ${request.url}`);
      response.writeHead(502).end();
      return;
    }
    const target = new URL(request.url);
    const onward = http.request({
      host: site.hostname,
      port: site.port,
      method: request.method,
      path: `${target.pathname}${target.search}`,
      headers: request.headers,
    }, (answer) => {
      response.writeHead(answer.statusCode, answer.statusMessage, answer.headers);
      answer.pipe(response);
    });
    onward.once('error', (error) => response.destroy(error));
    request.pipe(onward);
  });
  // WebKit speaks TLS to its proxy for https (the proxy's address taken as an
  // https address), which the parser refuses: the site has no https. A
  // connection the browser resets is no error of the page.
  proxy.on('clientError', (error, socket) => {
    if (error.code && error.code.startsWith('HPE_')) {
      problems.push(error.rawPacket && error.rawPacket[0] === 0x16 ? 'request outside the site: an https connection'
        : `a request that is no HTTP: ${error.code}`);
    }
    socket.destroy();
  });
  proxy.on('connect', (request, socket) => {
    problems.push(`request outside the site: https://${request.url}`);
    socket.end('HTTP/1.1 502 Bad Gateway\r\n\r\n');
  });
  await new Promise((resolve, reject) => {
    proxy.once('error', reject);
    proxy.listen(0, '127.0.0.1', resolve);
  });
  return {
    address: `127.0.0.1:${proxy.address().port}`,
    close: () => new Promise((resolve) => {
      proxy.closeAllConnections();
      proxy.close(resolve);
    }),
  };
}

// The page's errors, as a listener put in after each load records them (the
// driver reaches a page only once it has loaded).
function watchPage() {
  if (window.pastimesProblems) return;
  window.pastimesProblems = [];
  window.addEventListener('error', (event) => window.pastimesProblems.push(
    `page error: ${event.message} at ${event.filename}:${event.lineno}`));
  window.addEventListener('unhandledrejection', (event) => window.pastimesProblems.push(
    `page error: unhandled rejection: ${event.reason && (event.reason.stack || event.reason)}`));
  const error = console.error.bind(console);
  console.error = (...args) => {
    window.pastimesProblems.push(`console error: ${args.join(' ')}`);
    error(...args);
  };
}

// MiniBrowser's toolbar, whose buttons would keep its window wider than a
// phone's (447 px at least), made as small as GTK lets it.
const MiniBrowserStyle = 'button, entry { min-width: 0; min-height: 0; padding: 0; margin: 0; }\n';

// WebKit: WebKitWebDriver and MiniBrowser under an Xvfb of their own, with a
// fresh home, data and cache folder for the browser. Classic WebDriver has no
// scripts before the page's own and no interception: every request goes
// through a proxy of the test's instead (startProxy), and the errors on a page
// are read from the page itself before it is left, from its load on. The
// window's outer size is set, then corrected to give the inner size asked;
// MiniBrowser has no device scale or touch to emulate.
const WebKit = {
  // Classic WebDriver: no script before the page's own, no touch screen, no
  // device scale, no DevTools; every case that needs none of them.
  can: new Set(),
  async open({ inside, timezone, size = DefaultWindow, watch = true }) {
    const { Builder, Key } = fromWeb('selenium-webdriver');
    const profile = freshProfile('WebKit');
    const problems = [];
    let proxy;
    let xvfb;
    let driverProcess;
    let driver;
    const stopAll = async () => {
      try {
        if (driver) await driver.quit();
      } finally {
        if (driverProcess) await end(driverProcess);
        if (xvfb) await end(xvfb);
        if (proxy) await proxy.close();
        removeProfile(profile);
      }
    };
    try {
      if (watch) proxy = await startProxy(inside, problems);
      xvfb = await startXvfb();
      fs.mkdirSync(path.join(profile, 'config', 'gtk-3.0'), { recursive: true });
      fs.writeFileSync(path.join(profile, 'config', 'gtk-3.0', 'gtk.css'), MiniBrowserStyle);
      const env = {
        ...process.env,
        DISPLAY: xvfb.display,
        HOME: profile,
        XDG_CONFIG_HOME: path.join(profile, 'config'),
        XDG_DATA_HOME: path.join(profile, 'data'),
        XDG_CACHE_HOME: path.join(profile, 'cache'),
        ...(timezone ? { TZ: timezone } : {}),
      };
      driverProcess = await startWebKitDriver(env);
      driver = await new Builder().usingServer(driverProcess.url).withCapabilities({
        browserName: 'MiniBrowser',
        'webkitgtk:browserOptions': {
          binary: program('PASTIMES_WEBKIT_BROWSER', ['MiniBrowser'], miniBrowserFolders()),
          args: ['--automation'],
        },
        ...(proxy ? { proxy: { proxyType: 'manual', httpProxy: proxy.address, sslProxy: proxy.address, noProxy: [] } }
          : {}),
      }).build();
      const keys = { Enter: Key.ENTER, Backspace: Key.BACK_SPACE, Control: Key.CONTROL, Shift: Key.SHIFT,
        Alt: Key.ALT, Escape: Key.ESCAPE, Tab: Key.TAB };
      const keyOf = (name) => keys[name] || name;
      // The driver works in one window at a time: each tab is a window of its
      // own, switched to before anything is done in it.
      const open = new Set(); // the tabs whose window is open, with a page loaded or not
      let current = await driver.getWindowHandle();
      const tabOf = async (handle) => {
        const into = async () => {
          if (current !== handle) await driver.switchTo().window(handle);
          current = handle;
        };
        const evaluate = async (fn, ...args) => {
          await into();
          return driver.executeScript(`return ${call(fn, args)};`);
        };
        let loaded = false;
        // The page being left is marked, and the next one waited for until
        // it has loaded (the driver may answer a moment before it has).
        const leaving = () => evaluate(() => {
          window.pastimesLeft = true;
        });
        const arrived = async (href) => {
          for (const end = Date.now() + 15000; ;) {
            const here = await evaluate((at) => !window.pastimesLeft && document.readyState === 'complete' &&
              (at === null || location.href === at), href);
            if (here) return;
            if (Date.now() > end) throw new Error(`the page ${href || 'reloaded'} never loaded`);
            await new Promise((wake) => setTimeout(wake, 20));
          }
        };
        // Before a page is left: what went wrong there.
        const harvest = async () => {
          if (!loaded) return;
          try {
            problems.push(...await evaluate(() => window.pastimesProblems || []));
          } catch (error) {
            problems.push(`the page could not be read: ${error.message}`);
          }
        };
        const innerSize = () => evaluate(() => ({ width: innerWidth, height: innerHeight }));
        // The window's inner size once the page has it, some moments after the
        // driver has asked for it: the size asked for, or another it keeps.
        const settled = async (before, width, height) => {
          let inner = before;
          let since = Date.now();
          for (const end = Date.now() + 3000; Date.now() < end;) {
            await new Promise((wake) => setTimeout(wake, 20));
            const now = await innerSize();
            if (now.width === width && now.height === height) return now;
            if (now.width !== inner.width || now.height !== inner.height) {
              inner = now;
              since = Date.now();
            } else if (inner !== before && Date.now() - since > 200) {
              return inner;
            }
          }
          return inner;
        };
        // The window's outer size, then corrected by the difference once:
        // the driver sets the outer size, toolbar included.
        const resize = async ({ width, height }) => {
          await into();
          let inner = await innerSize();
          if (inner.width === width && inner.height === height) return;
          await driver.manage().window().setRect({ width, height });
          inner = await settled(inner, width, height);
          if (inner.width !== width || inner.height !== height) {
            const outer = await driver.manage().window().getRect();
            await driver.manage().window().setRect({
              width: outer.width + width - inner.width,
              height: outer.height + height - inner.height,
            });
            inner = await settled(inner, width, height);
          }
          if (inner.width !== width || inner.height !== height) {
            throw new Error(`MiniBrowser's window is ${inner.width}x${inner.height} inside, not ${width}x${height}`);
          }
        };
        await resize(size);
        const tab = withElementCalls({
          engine: 'WebKit',
          profile,
          driver,
          async goto(url) {
            await harvest();
            await leaving();
            await driver.get(url);
            await arrived(new URL(url).href);
            loaded = true;
            await evaluate(watchPage);
          },
          async reload() {
            await harvest();
            await leaving();
            await driver.navigate().refresh();
            await arrived(null);
            await evaluate(watchPage);
          },
          evaluate,
          async type(text) {
            await into();
            await driver.actions().sendKeys(text).perform();
          },
          async press(key) {
            await into();
            const { modifiers, key: last } = chord(key);
            let actions = driver.actions();
            for (const modifier of modifiers) actions = actions.keyDown(keyOf(modifier));
            actions = actions.sendKeys(keyOf(last));
            for (const modifier of modifiers.reverse()) actions = actions.keyUp(keyOf(modifier));
            await actions.perform();
          },
          async click(x, y) {
            await into();
            await driver.actions().move({ x: Math.round(x), y: Math.round(y), origin: 'viewport' }).click().perform();
          },
          async screenshot(file) {
            await into();
            fs.writeFileSync(file, Buffer.from(await driver.takeScreenshot(), 'base64'));
          },
          resize,
          async another() {
            await driver.switchTo().newWindow('tab');
            current = await driver.getWindowHandle();
            return tabOf(current);
          },
          async closeTab() {
            await harvest();
            await into();
            await driver.close();
            open.delete(tab);
            current = null;
          },
          problems: () => [...problems],
          async close() {
            try {
              for (const other of open) await other.harvest();
            } finally {
              await stopAll();
            }
          },
        });
        tab.harvest = harvest;
        open.add(tab);
        return tab;
      };
      return await tabOf(current);
    } catch (error) {
      await stopAll().catch(() => {});
      throw error;
    }
  },
};

const Engines = { Chromium, Firefox, WebKit };

module.exports = { Engines, start, end };
