// The site served on 127.0.0.1 and opened in a browser, for the browser tests
// and the web benchmark: a static server started here and ended by its own
// process id, one of the engines of engines.js with a fresh profile, and the
// page's terminal read through window.pastimes.terminal. Every request outside
// the site is refused and recorded where the engine's driver sees requests,
// and so is every error on the page and every answer of the server that is
// an error.
//
// Settings, from the environment:
//   PASTIMES_SITE      the site's folder (default: build/web/site)
//   and the browsers' own, in engines.js
'use strict';

const path = require('node:path');
const url = require('node:url');
const { Engines, start, end } = require('./engines.js');

const projectFolder = path.join(__dirname, '..', '..');

function siteFolder() {
  return process.env.PASTIMES_SITE || path.join(projectFolder, 'build', 'web', 'site');
}

// The static server of Python's that serves a file of the given extension as
// the given type instead (as a host that does not know .wasm may).
const ServerOfTypes = `
import functools, http.server, json, sys
class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **json.loads(sys.argv[2])}
http.server.test(HandlerClass=functools.partial(Handler, directory=sys.argv[1]),
                 ServerClass=http.server.ThreadingHTTPServer, port=0, bind='127.0.0.1')
`;

// Python's static server, as the README serves the site, on a free port of
// 127.0.0.1, with the types of some extensions changed if asked ({'.wasm':
// 'application/octet-stream'}); every answer of it that is an error is
// recorded from its log.
function serve(folder, types) {
  return new Promise((resolve, reject) => {
    const args = types ? ['-u', '-c', ServerOfTypes, folder, JSON.stringify(types)]
      : ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '--directory', folder, '0'];
    const server = start('python3', args, { stdio: ['ignore', 'pipe', 'pipe'] });
    const problems = [];
    let said = '';
    let logged = '';
    server.child.once('error', reject);
    server.child.stderr.on('data', (chunk) => {
      logged += chunk;
      const lines = logged.split('\n');
      logged = lines.pop();
      for (const line of lines) {
        const answer = /"([A-Z]+ \S+) [^"]*" (\d{3})/.exec(line);
        if (answer && Number(answer[2]) >= 400) problems.push(`the server answered ${answer[2]} to ${answer[1]}`);
      }
    });
    server.child.stdout.on('data', (chunk) => {
      said += chunk;
      const port = /port (\d+)/.exec(said);
      if (port) {
        resolve({ origin: `http://127.0.0.1:${port[1]}`, problems: () => [...problems], stop: () => end(server) });
      }
    });
    server.exited.then(({ code }) => reject(new Error(`the server ended (${code}) before serving: ${said}`)));
  });
}

// What the page's terminal shows: every line of its buffer, scrollback first,
// with the blanks at the end of each line left out (a blank written and one
// never written look the same); and where the cursor is.
// None, while the page has no terminal yet.
async function screenOf(tab) {
  return tab.evaluate(() => {
    if (!window.pastimes) return null;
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
async function waitForScreen(tab, check, what, timeoutMs = 15000) {
  const end = Date.now() + timeoutMs;
  let screen;
  for (;;) {
    screen = await screenOf(tab);
    if (screen !== null && check(textOf(screen), screen)) return screen;
    if (Date.now() > end) {
      throw new Error(`timed out waiting for ${what}; ` +
        (screen === null ? 'the page has no terminal' : `the screen shows:\n${textOf(screen)}`));
    }
    await new Promise((wake) => setTimeout(wake, 20));
  }
}

// Waits until fn, run in the page with the arguments, gives something true,
// and gives that.
async function waitUntil(tab, what, fn, ...args) {
  const end = Date.now() + 15000;
  for (;;) {
    const result = await tab.evaluate(fn, ...args);
    if (result) return result;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((wake) => setTimeout(wake, 20));
  }
}

// Runs use(tab, site) on the site in a fresh browser of the given engine
// (site: its origin, the address opened, the browser's profile folder, and a
// way to stop the server), then checks that the page made no request outside
// the site and met no error but those expected (expectedErrors, patterns of
// the console's errors, of the page's, where an engine reports a file it
// refuses as one, and of the addresses of failed requests). initScript,
// if given, runs in the page before its own scripts, on every load (where the
// engine can); window is the window's size, as engines.js has it; watch:
// false lets requests outside the site through unseen, as for the benchmark.
// The site is the given folder, opened at the given path, its files served
// with the given types (serve); or, with fromFile, that file of the folder is
// opened from the disk, and no server is started.
async function withSite(use, { engine = 'Chromium', timezone, initScript, window, watch = true,
  folder = siteFolder(), at = '/', types, fromFile, expectedErrors = [] } = {}) {
  if (!Object.hasOwn(Engines, engine)) throw new Error(`no engine ${engine}`);
  if (initScript && !Engines[engine].can.has('initScript')) {
    throw new Error(`${engine}'s driver runs no script before the page's own`);
  }
  const site = fromFile ? null : await serve(folder, types);
  const inside = fromFile ? `${url.pathToFileURL(folder).href}/` : `${site.origin}/`;
  const address = fromFile ? `${inside}${fromFile}` : `${site.origin}${at}`;
  let serving = site !== null;
  const stopServer = async () => {
    if (!serving) return;
    serving = false;
    await site.stop();
  };
  let tab;
  try {
    tab = await Engines[engine].open({ inside, timezone, initScript, size: window, watch });
    await tab.goto(address);
    await use(tab, { origin: site && site.origin, address, profile: tab.profile, stopServer });
    const closing = tab;
    tab = undefined;
    await closing.close();
    const expected = (problem) => {
      const at = /^(console error|page error|request failed): /.exec(problem);
      return at !== null && expectedErrors.some((pattern) => pattern.test(problem.slice(at[0].length)));
    };
    const problems = [...closing.problems(), ...(site ? site.problems() : [])].filter((problem) => !expected(problem));
    if (problems.length > 0) throw new Error(problems.join('\n'));
  } finally {
    if (tab) await tab.close().catch(() => {});
    await stopServer();
  }
}

module.exports = { withSite, serve, screenOf, textOf, waitForScreen, waitUntil, siteFolder, projectFolder, Engines };
