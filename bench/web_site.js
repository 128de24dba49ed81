// The web build's figures, run by hand once the site is built (about two
// minutes; it needs what the browser tests need, tests/browser/site.js):
//   cmake --workflow --preset web && node bench/web_site.js
// 1. The site's size, each file and in all, raw and gzipped (gzip -9, as a
//    static host that compresses would send it).
// 2. Page load to the main menu on 127.0.0.1 (Python's static server, headless
//    Chromium): from the start of the navigation to the menu's prompt on the
//    terminal's screen, looked for at every frame; over 20 loads with the
//    browser's cache off (every file fetched) and 20 with it on.
// 3. The Mastermind tutorial's pacing: each character's moment as the program
//    hands it to the terminal, against its nominal moment: the total from the
//    first character to the menu against the nominal 48.03 s (947 characters
//    at 40 ms and 10.15 s of pauses; target within 0.05 %), and the median and
//    99th percentile of the distance of each character from its moment,
//    counted from the first character and from the schedule's start (which
//    begins on a whole millisecond, up to 1 ms before it). The terminal's own
//    delay from a write to its having parsed it comes on top.
// 4. CPU: the page's main thread (Chromium's TaskDuration) and all of the
//    browser's processes (/proc), idle at the menu's prompt for 20 s (after
//    5 s to settle), while a key is typed at the prompt ten times a second
//    for 20 s, and while the tutorial is typed.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { withSite, screenOf, textOf, siteFolder } = require('../tests/browser/site.js');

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

// Before the page's scripts: the moment, from the navigation's start, at which
// the terminal first has the menu's prompt on its screen, looked for at every
// frame.
function watchForMenu() {
  const look = () => {
    const terminal = window.pastimes && window.pastimes.terminal;
    const line = terminal && terminal.buffer.active.getLine(8);
    if (line && line.translateToString().startsWith('Your choice:')) {
      window.pastimesMenuShown = performance.now();
    } else {
      requestAnimationFrame(look);
    }
  };
  requestAnimationFrame(look);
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

function siteSize() {
  const folder = siteFolder();
  let raw = 0;
  let gzipped = 0;
  console.log(`The site, ${folder}:`);
  for (const name of fs.readdirSync(folder).sort()) {
    const bytes = fs.readFileSync(path.join(folder, name));
    const packed = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gzipped += packed;
    console.log(`  ${name.padEnd(14)} ${String(bytes.length).padStart(8)} B, gzipped ${String(packed).padStart(7)} B`);
  }
  console.log(`  in all         ${String(raw).padStart(8)} B, gzipped ${String(gzipped).padStart(7)} B`);
}

// Looks seldom where the CPU is measured, as every look costs the page some.
async function waitFor(page, check, everyMs = 5) {
  for (;;) {
    const screen = await screenOf(page);
    if (check(textOf(screen), screen)) return screen;
    await new Promise((wake) => setTimeout(wake, everyMs));
  }
}

// From the navigation's start to the menu's prompt on the terminal's screen.
async function loadTimes(page, origin, cacheOff) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: cacheOff });
  const shown = [];
  for (let load = 0; load < 20; ++load) {
    await page.goto(`${origin}/`);
    await page.waitForFunction(() => window.pastimesMenuShown !== undefined);
    shown.push(await page.evaluate(() => window.pastimesMenuShown));
  }
  await cdp.detach();
  console.log(`  with the cache ${cacheOff ? 'off' : 'on'}: median ${percentile(shown, 0.5).toFixed(1)} ms, ` +
    `worst ${Math.max(...shown).toFixed(1)} ms`);
}

// The CPU time of the page's main thread and of every process of the browser,
// while waiting for the given promise.
async function cpuWhile(page, profile, during) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const taskSeconds = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find((metric) => metric.name === 'TaskDuration').value;
  const before = { task: await taskSeconds(), processes: browserTicks(profile), at: Date.now() };
  await during();
  const after = { task: await taskSeconds(), processes: browserTicks(profile), at: Date.now() };
  await cdp.detach();
  const wallMs = after.at - before.at;
  const taskMs = 1000 * (after.task - before.task);
  const processMs = 10 * (after.processes - before.processes); // 100 ticks a second
  return `page's main thread ${taskMs.toFixed(1)} ms (${(100 * taskMs / wallMs).toFixed(3)} %), ` +
    `all the browser's processes ${processMs.toFixed(0)} ms (${(100 * processMs / wallMs).toFixed(2)} %) ` +
    `over ${(wallMs / 1000).toFixed(1)} s`;
}

// The CPU ticks of the browser started with this profile and all its descendants.
function browserTicks(profile) {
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
        ours: cmdline.includes(profile),
      });
    } catch {
      // gone meanwhile
    }
  }
  const counted = (pid) => {
    for (let at = pid; processes.has(at); at = processes.get(at).parent) {
      if (processes.get(at).ours) return true;
    }
    return false;
  };
  let ticks = 0;
  for (const [pid, process] of processes) if (counted(pid)) ticks += process.ticks;
  return ticks;
}

async function typeLine(page, text) {
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
}

async function tutorialPacing(page, profile) {
  await page.goto(page.url());
  await waitFor(page, (text) => text.endsWith('Your choice:'));
  await typeLine(page, '2');
  await waitFor(page, (text) => text.endsWith('Choice:'));
  await page.evaluate(recordWrites);
  const typedOut = async () => {
    await typeLine(page, '2');
    await waitFor(page, (text) => text.endsWith(`2 - To return to selection page\n${'='.repeat(38)}`), 1000);
  };
  const cpu = await cpuWhile(page, profile, typedOut);
  const { writes, parsedAt } = await page.evaluate(() => ({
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
  console.log(`The Mastermind tutorial in Chromium: ${typed} characters typed, ${written.length} written`);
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

async function main() {
  siteSize();
  await withSite(async (page, { origin, profile }) => {
    const seconds = (count) => () => new Promise((wake) => setTimeout(wake, 1000 * count));
    console.log('Page load to the main menu on 127.0.0.1:');
    await loadTimes(page, origin, true);
    await loadTimes(page, origin, false);

    await seconds(5)();
    console.log(`CPU idle at the menu's prompt: ${await cpuWhile(page, profile, seconds(20))}`);
    const typing = await cpuWhile(page, profile, async () => {
      for (let key = 0; key < 200; ++key) {
        await page.keyboard.type('a');
        await new Promise((wake) => setTimeout(wake, 100));
      }
    });
    console.log(`CPU while a key is typed at the prompt ten times a second: ${typing}`);

    await tutorialPacing(page, profile);
  }, { initScript: watchForMenu });
}

main().catch((error) => {
  console.error(error.stack || error);
  process.exitCode = 1;
});
