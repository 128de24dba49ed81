// The web build's figures, run by hand once the site is built (about three
// minutes an engine; it needs what the browser tests need, tests/browser/site.js):
//   cmake --workflow --preset web && node bench/web_site.js [engine...]
// in Chromium, Firefox and WebKit, or the engines named.
// 1. The site's size, each file and in all, raw and gzipped (gzip -9, as a
//    static host that compresses would send it): what a visit loads, its
//    service worker, manifest and icons included; and pastimes.html's, the
//    game in one file, which only a download takes, where the build makes it.
// 2. Page load to the main menu on 127.0.0.1 (Python's static server), in each
//    engine: from the start of the navigation to the menu's prompt on the
//    terminal's screen, looked for at every frame: the first load in each of
//    20 fresh profiles (a browser started afresh for each: every file
//    fetched), and 20 reloads in one browser (from its cache, and once the
//    site's service worker has the site, from there). Where the driver runs
//    no script before the page's own (WebKit), the frames are watched from
//    the moment the driver reaches the page, after its load event: a menu
//    already there by then counts at that moment, an upper bound, and the
//    count of those is given.
//    No request is intercepted: the page loads as a player's does.
// 3. The Mastermind tutorial's pacing: each character's moment as the program
//    hands it to the terminal, against its nominal moment: the total from the
//    first character to the menu against the nominal 48.03 s (947 characters
//    at 40 ms and 10.15 s of pauses; target within 0.05 %), and the median and
//    99th percentile of the distance of each character from its moment,
//    counted from the first character and from the schedule's start (which
//    begins on a whole millisecond, up to 1 ms before it). The terminal's own
//    delay from a write to its having parsed it comes on top. Firefox's clock
//    in the page (performance.now()) is coarsened to 1 ms.
// 4. CPU: all of the browser's processes (/proc: every process this benchmark
//    started, but the server), and in Chromium the page's main thread
//    (TaskDuration), idle at the menu's prompt for 20 s (after 5 s to
//    settle), while a key is typed at the prompt ten times a second for 20 s,
//    and while the tutorial is typed.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { withSite, screenOf, textOf, siteFolder, Engines } = require('../tests/browser/site.js');

// The tutorial's paragraphs as the schedule sees them: the pause after each, and
// whether it is written whole. Their texts are taken from what is written.
const Tutorial = [
  [500, false], [1000, false], [650, false], [500, false], [500, true],
  [500, true], [500, true], [500, true], [500, false], [1000, false],
  [1500, false], [2000, false], [500, false],
].map(([pauseMs, whole]) => ({ pauseMs, whole }));
const CharacterMs = 40;
const NominalTotalMs = 48030;
const PageStart = 'This game is called';
const MenuStart = '======';

// In the page: the moment, from the navigation's start, at which the terminal
// first has the menu's prompt on its screen, looked for at every frame from
// now on; late if it was there already.
function menuMoment() {
  return new Promise((resolve) => {
    const look = (first) => {
      const terminal = window.pastimes && window.pastimes.terminal;
      const line = terminal && terminal.buffer.active.getLine(8);
      if (line && line.translateToString().startsWith('Your choice:')) {
        resolve({ at: performance.now(), late: first });
      } else {
        requestAnimationFrame(() => look(false));
      }
    };
    look(true);
  });
}

// Before the page's scripts, where the engine can: menuMoment from the start,
// its answer kept in the page.
function watchForMenu() {
  window.pastimesMenuShown = new Promise((resolve) => {
    const look = () => {
      const terminal = window.pastimes && window.pastimes.terminal;
      const line = terminal && terminal.buffer.active.getLine(8);
      if (line && line.translateToString().startsWith('Your choice:')) {
        resolve({ at: performance.now(), late: false });
      } else {
        requestAnimationFrame(look);
      }
    };
    requestAnimationFrame(look);
  });
}

// When the page just loaded showed its menu.
function menuShown(tab) {
  return Engines[tab.engine].can.has('initScript') ? tab.evaluate(() => window.pastimesMenuShown)
    : tab.evaluate(menuMoment);
}

// From now on, every write to the page's terminal, with its moment.
function recordWrites() {
  const terminal = window.pastimes.terminal;
  const write = terminal.write.bind(terminal);
  const decoder = new TextDecoder();
  window.pastimesWrites = [];
  window.pastimesParsed = [];
  terminal.write = (data, ...rest) => {
    window.pastimesWrites.push([performance.now(), typeof data === 'string' ? data : decoder.decode(data)]);
    return write(data, ...rest);
  };
  terminal.onWriteParsed(() => window.pastimesParsed.push(performance.now()));
}

function percentile(values, fraction) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(fraction * sorted.length) - 1)];
}

// Every file under the folder, its name relative to it.
function filesOf(folder, prefix = '') {
  return fs.readdirSync(folder, { withFileTypes: true }).sort((x, y) => x.name.localeCompare(y.name))
    .flatMap((entry) => (entry.isDirectory() ? filesOf(path.join(folder, entry.name), `${prefix}${entry.name}/`)
      : [`${prefix}${entry.name}`]));
}

function sizeLine(name, bytes) {
  const packed = zlib.gzipSync(bytes, { level: 9 }).length;
  console.log(`  ${name.padEnd(22)} ${String(bytes.length).padStart(8)} B, gzipped ${String(packed).padStart(7)} B`);
  return packed;
}

function sizeTotal(what, raw, gzipped) {
  console.log(`  ${what.padEnd(22)} ${String(raw).padStart(8)} B, gzipped ${String(gzipped).padStart(7)} B ` +
    `(${(gzipped / 1024).toFixed(1)} KiB)`);
}

// The site's files, those a visit loads (and its service worker keeps) apart
// from the game in one file, which only a download takes.
function siteSize() {
  const folder = siteFolder();
  const OneFile = 'pastimes.html';
  let raw = 0;
  let gzipped = 0;
  console.log(`The site, ${folder}:`);
  for (const name of filesOf(folder).filter((file) => file !== OneFile)) {
    const bytes = fs.readFileSync(path.join(folder, name));
    raw += bytes.length;
    gzipped += sizeLine(name, bytes);
  }
  sizeTotal('in all (aim: < 200 KiB)', raw, gzipped);
  const single = path.join(folder, OneFile);
  if (fs.existsSync(single)) {
    const bytes = fs.readFileSync(single);
    console.log('The game in one file, a download from the site:');
    const packed = sizeLine(OneFile, bytes);
    sizeTotal('the site with it', raw + bytes.length, gzipped + packed);
  } else {
    console.log(`The build makes no ${OneFile}.`);
  }
}

// Looks seldom where the CPU is measured, as every look costs the page some.
async function waitFor(tab, check, everyMs = 5) {
  for (;;) {
    const screen = await screenOf(tab);
    if (screen !== null && check(textOf(screen), screen)) return screen;
    await new Promise((wake) => setTimeout(wake, everyMs));
  }
}

function loadLine(what, shown) {
  const times = shown.map(({ at }) => at);
  const late = shown.filter(({ late }) => late).length;
  console.log(`  ${what}: median ${percentile(times, 0.5).toFixed(1)} ms, best ${Math.min(...times).toFixed(1)} ms, ` +
    `worst ${Math.max(...times).toFixed(1)} ms over ${times.length}` +
    (late > 0 ? ` (${late} already shown when the driver reached the page: upper bounds)` : ''));
}

// The first load of a fresh profile, in browsers started afresh.
async function freshLoads(engine, count) {
  const shown = [];
  for (let load = 0; load < count; ++load) {
    await withSite(async (tab) => {
      shown.push(await menuShown(tab));
    }, { engine, watch: false, initScript: initScriptFor(engine) });
  }
  loadLine('the first load of a fresh profile', shown);
}

// From the navigation's start to the menu's prompt on the terminal's screen,
// reloaded again and again in the same browser: once the site's service
// worker has it, from there.
async function reloadTimes(tab) {
  const shown = [];
  for (let load = 0; load < 20; ++load) {
    await tab.reload();
    shown.push(await menuShown(tab));
  }
  loadLine('reloaded', shown);
}

// The CPU time of every process of the browser, and in Chromium of the page's
// main thread, while waiting for the given promise.
async function cpuWhile(tab, during) {
  const cdp = Engines[tab.engine].can.has('cdp') ? await tab.cdp() : null;
  if (cdp) await cdp.send('Performance.enable');
  const taskSeconds = async () => (cdp ? (await cdp.send('Performance.getMetrics')).metrics
    .find((metric) => metric.name === 'TaskDuration').value : 0);
  const before = { task: await taskSeconds(), processes: browserTicks(), at: Date.now() };
  await during();
  const after = { task: await taskSeconds(), processes: browserTicks(), at: Date.now() };
  if (cdp) await cdp.detach();
  const wallMs = after.at - before.at;
  const taskMs = 1000 * (after.task - before.task);
  const processMs = 10 * (after.processes - before.processes); // 100 ticks a second
  return (cdp ? `page's main thread ${taskMs.toFixed(1)} ms (${(100 * taskMs / wallMs).toFixed(3)} %), ` : '') +
    `all the browser's processes ${processMs.toFixed(0)} ms (${(100 * processMs / wallMs).toFixed(2)} %) ` +
    `over ${(wallMs / 1000).toFixed(1)} s`;
}

// The CPU ticks of every process this benchmark started, and theirs, but the
// static server: the browser, its driver, and for WebKit its X server.
function browserTicks() {
  const processes = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const cmdline = fs.readFileSync(`/proc/${name}/cmdline`, 'utf8');
      processes.set(Number(name), {
        parent: Number(fields[1]),
        ticks: Number(fields[11]) + Number(fields[12]),
        server: cmdline.includes('http.server'),
      });
    } catch {
      // gone meanwhile
    }
  }
  const counted = (pid) => {
    for (let at = pid; processes.has(at); at = processes.get(at).parent) {
      if (processes.get(at).server) return false;
      if (processes.get(at).parent === process.pid) return true;
    }
    return false;
  };
  let ticks = 0;
  for (const [pid, child] of processes) if (counted(pid)) ticks += child.ticks;
  return ticks;
}

async function typeLine(tab, text) {
  await tab.type(text);
  await tab.press('Enter');
}

async function tutorialPacing(tab, origin) {
  await tab.goto(`${origin}/`);
  await waitFor(tab, (text) => text.endsWith('Your choice:'));
  await typeLine(tab, '2');
  await waitFor(tab, (text) => text.endsWith('Choice:'));
  await tab.evaluate(recordWrites);
  const typedOut = async () => {
    await typeLine(tab, '2');
    await waitFor(tab, (text) => text.endsWith(`2 - To return to selection page\n${'='.repeat(38)}`), 1000);
  };
  const cpu = await cpuWhile(tab, typedOut);
  const { writes, parsedAt } = await tab.evaluate(() => ({
    writes: window.pastimesWrites,
    parsedAt: window.pastimesParsed,
  }));

  // Each character with the moment it was written.
  let text = '';
  const at = [];
  for (const [moment, piece] of writes) {
    text += piece;
    for (let i = 0; i < piece.length; ++i) at.push(moment);
  }
  const pageStart = text.indexOf(PageStart);
  const menuStart = text.indexOf(MenuStart, pageStart);
  const written = at.slice(pageStart, menuStart);
  const paragraphStarts = [0];
  for (let i = 1; i < written.length; ++i) if (written[i] - written[i - 1] > 250) paragraphStarts.push(i);
  if (paragraphStarts.length !== Tutorial.length) {
    throw new Error(`expected ${Tutorial.length} paragraphs, found ${paragraphStarts.length}`);
  }
  paragraphStarts.push(written.length);
  const offsets = [];
  let typed = 0;
  let nominal = 0;
  Tutorial.forEach((paragraph, p) => {
    for (let i = paragraphStarts[p]; i < paragraphStarts[p + 1]; ++i) {
      offsets.push(written[i] - written[0] - nominal);
      if (!paragraph.whole) {
        nominal += CharacterMs;
        ++typed;
      }
    }
    nominal += paragraph.pauseMs;
  });
  const totalMs = at[menuStart] - written[0];
  const scheduleStart = Math.min(...offsets);
  console.log(`The Mastermind tutorial in ${tab.engine}: ${typed} characters typed, ${written.length} written`);
  console.log(`  total ${totalMs.toFixed(3)} ms against nominal ${NominalTotalMs} ms (schedule ${nominal} ms): ` +
    `${(100 * (totalMs - NominalTotalMs) / NominalTotalMs).toFixed(4)} % (target 0.05 %)`);
  for (const [from, start] of [['the first character', 0], ["the schedule's start", scheduleStart]]) {
    const deviations = offsets.map((offset) => Math.abs(offset - start));
    console.log(`  deviation from the nominal moment, counted from ${from}: median ` +
      `${percentile(deviations, 0.5).toFixed(3)} ms, p99 ${percentile(deviations, 0.99).toFixed(3)} ms, ` +
      `worst ${Math.max(...deviations).toFixed(3)} ms`);
  }
  const delays = [];
  for (const [moment] of writes) {
    const parsed = parsedAt.find((when) => when >= moment);
    if (parsed !== undefined) delays.push(parsed - moment);
  }
  console.log(`  the terminal's delay from a write to its parsing: median ${percentile(delays, 0.5).toFixed(3)} ms, ` +
    `p99 ${percentile(delays, 0.99).toFixed(3)} ms`);
  console.log(`  CPU while it is typed: ${cpu}`);
}

function initScriptFor(engine) {
  return Engines[engine].can.has('initScript') ? watchForMenu : undefined;
}

async function benchmark(engine) {
  console.log(`${engine}: page load to the main menu on 127.0.0.1:`);
  await freshLoads(engine, 20);
  await withSite(async (tab, { origin }) => {
    await menuShown(tab);
    await reloadTimes(tab);

    await tab.goto(`${origin}/`);
    await waitFor(tab, (text) => text.endsWith('Your choice:'));
    const seconds = (count) => () => new Promise((wake) => setTimeout(wake, 1000 * count));
    await seconds(5)();
    console.log(`${engine}: CPU idle at the menu's prompt: ${await cpuWhile(tab, seconds(20))}`);
    const typing = await cpuWhile(tab, async () => {
      for (let key = 0; key < 200; ++key) {
        await tab.type('a');
        await new Promise((wake) => setTimeout(wake, 100));
      }
    });
    console.log(`${engine}: CPU while a key is typed at the prompt ten times a second: ${typing}`);

    await tutorialPacing(tab, origin);
  }, { engine, watch: false, initScript: initScriptFor(engine) });
}

async function main() {
  const engines = process.argv.length > 2 ? process.argv.slice(2) : Object.keys(Engines);
  for (const engine of engines) if (!Object.hasOwn(Engines, engine)) throw new Error(`no engine ${engine}`);
  siteSize();
  for (const engine of engines) await benchmark(engine);
}

main().catch((error) => {
  console.error(error.stack || error);
  process.exitCode = 1;
});
