// The site as a player meets it, in Chromium, Firefox and WebKit
// (tests/browser/site.js, tests/browser/engines.js): the main menu on load, a
// choice, a typed page cut short by a key that starts the next line, that line
// edited, the cash kept over a reload, and the three ways the program ends,
// each followed by a fresh start on Enter. Every case also fails on any request
// outside the site and any error on the page. Each case runs in every engine
// whose driver can do what it needs (a case's needs, against an engine's can).
//   node tests/browser/site_test.js --list [engine...]  the cases, one a line,
//                                                       as <engine>.<case>
//   node tests/browser/site_test.js <engine>.<case>     runs one (ctest runs each)
// The screenshot of the typed page cut short is kept in PASTIMES_BROWSER_OUTPUT
// (default: build/web/browser-tests), one for each engine.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const Rule38 = '='.repeat(38);
const Rule33 = '='.repeat(33);

const MainMenu = [
  Rule38,
  '1 - To check day, date and time now',
  '2 - To play Mastermind game',
  '3 - To do some stupid lame questions XD',
  '4 - To play a for-fun gambling game',
  '5 - Credits.',
  '6 - Exit Program',
  Rule38,
  'Your choice:',
].join('\n');

const MastermindStart = 'The following characters are used in the game:';
const TutorialStart = 'This game is called "Mastermind".';
const TutorialMenu = [Rule38, '1 - To start the game now', '2 - To return to selection page', Rule38]
  .join('\n');
const EndedNotice = 'The program has ended. Press Enter to start it again.';

// Where the save file's digits sit among its 21 values, ten-thousands first.
const DigitSlots = [11, 4, 15, 18, 7];

// The engines and what their drivers can do; engines.js loads a driver only
// when a browser is opened.
const { Engines } = require('./engines.js');

// Loaded once a case runs.
function site() {
  return require('./site.js');
}

// Plays the site in the engine, in a time zone of its own (the clock's case tells it).
function player(engine) {
  return (use, options = {}) => site().withSite(use, { engine, timezone: 'Asia/Kathmandu', ...options });
}

async function typeLine(tab, text) {
  await tab.type(text);
  await tab.press('Enter');
}

async function mainMenuShown(tab) {
  const { waitForScreen } = site();
  return waitForScreen(tab, (text) => text === MainMenu, 'the main menu');
}

function lastLine(text) {
  return text.slice(text.lastIndexOf('\n') + 1);
}

// A hand-written save file holding the cash, with decoys of 0.
function saveFileFor(cash) {
  const values = Array(21).fill('0');
  DigitSlots.forEach((slot, i) => {
    values[slot] = String(i === 0 ? Math.trunc(cash / 10000) : Math.trunc(cash / 10 ** (4 - i)) % 10);
  });
  return `${values.join(' ')} `;
}

// Plays a dice round from the main menu: the cash it started from, as the
// round's result line and its new cash tell it, and the new cash.
async function playRound(tab) {
  const { waitForScreen } = site();
  await typeLine(tab, '4');
  await waitForScreen(tab, (text) => text.startsWith(`${Rule33}\n1 - To play now.`), 'the gambling menu');
  await typeLine(tab, '1');
  const screen = await waitForScreen(tab, (text) => text.endsWith(`${Rule33}\n1 - To play again.\n` +
      `2 - To check your current cash.\n3 - Back to main selection page.\n4 - Exit Program.\n${Rule33}`),
  'the menu after a round');
  const text = screen.lines.join('\n');
  const cash = Number(/Your current cash is (\d+)/.exec(text)[1]);
  const won = /You've won! You took away (\d+) cash from computer\./.exec(text);
  const lost = /You've lost! Computer took away (\d+) cash from you\./.exec(text);
  assert.ok(won || lost || text.includes('You got draw!'), text);
  const change = won ? Number(won[1]) : lost ? -Number(lost[1]) : 0;
  return { before: cash - change, cash };
}

// Before the page's scripts: which of WebAssembly's compiling calls the page
// makes, in order, in window.pastimesCompiled.
function recordCompiles() {
  window.pastimesCompiled = [];
  for (const name of ['compile', 'compileStreaming', 'instantiateStreaming']) {
    const call = WebAssembly[name];
    WebAssembly[name] = function recorded(...args) {
      window.pastimesCompiled.push(name);
      return call.apply(this, args);
    };
  }
}

function sleep(ms) {
  return new Promise((wake) => setTimeout(wake, ms));
}

// Each case: what it needs of an engine's driver beyond the common interface
// (none: it runs in every engine), and the case itself, given the engine's
// player.
const cases = {
  // The menu, at the top of an empty screen, in a terminal of 80 columns or
  // more in a monospace font, which has the keyboard's focus. (Whether the
  // cursor looks focused is not asked: headless Firefox reports that its
  // document has no focus.)
  MainMenuOnLoad: {
    run: (play) => play(async (tab) => {
      const screen = await mainMenuShown(tab);
      assert.ok(screen.cols >= 80, `${screen.cols} columns`);
      assert.equal(screen.scrollback, 0);
      assert.deepEqual(screen.cursor, { x: 'Your choice: '.length, y: 8 });
      const focus = await tab.evaluate(() => ({
        focused: document.activeElement.classList.contains('xterm-helper-textarea'),
        font: getComputedStyle(document.querySelector('.xterm-rows')).fontFamily,
      }));
      assert.ok(focus.focused, 'the terminal has no focus');
      assert.match(focus.font, /monospace/);
    }),
  },

  // Choice 1: the clock, in the browser's own time zone, on a page cleared of
  // all that was before, the lines scrolled out of sight included.
  ClockChoice: {
    run: (play) => play(async (tab) => {
      const { waitForScreen } = site();
      await mainMenuShown(tab);
      for (let line = 0; line < 40; ++line) await tab.press('Enter');
      await waitForScreen(tab, (text, screen) => screen.scrollback > 0, 'empty lines scrolled up');
      await typeLine(tab, '1');
      const screen = await waitForScreen(tab, (text) => text.startsWith('The time now is:\n') &&
          text.endsWith('Your choice:'), 'the clock');
      assert.equal(screen.scrollback, 0);
      const shown = screen.lines[1];
      const expected = await tab.evaluate(() => {
        const two = (n) => String(n).padStart(2, '0');
        const clock = (d) => `${'SunMonTueWedThuFriSat'.substr(3 * d.getDay(), 3)} ` +
          `${'JanFebMarAprMayJunJulAugSepOctNovDec'.substr(3 * d.getMonth(), 3)} ${two(d.getDate())} ` +
          `${two(d.getHours())}:${two(d.getMinutes())}:${two(d.getSeconds())} ${d.getFullYear()}`;
        const now = Date.now();
        return {
          offset: new Date(now).getTimezoneOffset(),
          clocks: [0, 1, 2, 3].map((back) => clock(new Date(now - back * 1000))),
        };
      });
      assert.equal(expected.offset, -345); // Kathmandu's, 5 h 45 min ahead of UTC
      assert.ok(expected.clocks.includes(shown), `${shown} is none of ${expected.clocks.join(', ')}`);
    }),
  },

  // The tutorial is typed at 40 ms a character until a key is pressed; the full
  // page follows at once, the key waiting as the visible start of the next
  // line, where Backspace and Ctrl-W edit it before Enter hands it over.
  TypedPageCutShort: {
    run: (play) => play(async (tab) => {
      const { waitForScreen, screenOf, textOf } = site();
      await mainMenuShown(tab);
      await typeLine(tab, '2');
      await waitForScreen(tab, (text) => text.startsWith(MastermindStart), 'the Mastermind page');
      await typeLine(tab, '2');
      // Never ahead of its pace: at most one character for each 40 ms since the
      // first was seen, and a few for the moments before it was.
      await waitForScreen(tab, (text) => !text.includes(MastermindStart), 'the page cleared');
      const counts = [];
      let first;
      do {
        const screen = await screenOf(tab);
        const count = screen.lines.join('').length;
        if (count > 0 && first === undefined) first = screen.at;
        if (first !== undefined) counts.push({ after: screen.at - first, count });
        await sleep(25);
      } while (counts.length === 0 || counts[counts.length - 1].count < 25);
      for (const { after, count } of counts) {
        assert.ok(count <= (after + 200) / 40 + 1, `${count} characters ${after.toFixed(0)} ms after the first`);
      }
      const typed = textOf(await screenOf(tab));
      assert.ok(TutorialStart.startsWith(typed.replace(/\n+/g, '').slice(0, 20)), typed);

      await tab.type('3');
      const full = await waitForScreen(tab, (text) => text.endsWith(`${TutorialMenu}\n3`),
        'the whole tutorial, with the key under its menu');
      const text = textOf(full);
      assert.ok(text.startsWith(`${TutorialStart}\n\nThe computer will randomly generate`), text);
      assert.ok(text.includes('For example, the computer has generated Y W B B, which is Yellow'), text);
      const folder = process.env.PASTIMES_BROWSER_OUTPUT ||
        path.join(site().projectFolder, 'build', 'web', 'browser-tests');
      fs.mkdirSync(folder, { recursive: true });
      await tab.screenshot(path.join(folder, `typed-page-cut-short-${tab.engine.toLowerCase()}.png`));

      await tab.press('Backspace');
      await waitForScreen(tab, (shown, screen) => shown.endsWith(TutorialMenu) && screen.cursor.x === 0,
        'the key erased');
      await tab.type('x 2');
      await waitForScreen(tab, (shown) => lastLine(shown) === 'x 2', 'a word typed');
      await tab.press('Control+w');
      await waitForScreen(tab, (shown, screen) => lastLine(shown) === 'x' && screen.cursor.x === 2,
        'the word erased');
      await tab.press('Backspace');
      await tab.press('Backspace');
      await waitForScreen(tab, (shown, screen) => shown.endsWith(TutorialMenu) && screen.cursor.x === 0,
        'the line erased');
      await typeLine(tab, '2');
      const back = await waitForScreen(tab, (shown) => shown.startsWith(MastermindStart) &&
          shown.endsWith('Choice:'), 'the Mastermind page again');
      assert.equal(back.scrollback, 0);
    }),
  },

  // The cash is in the site's storage: a round starts from what is there, a
  // hand-written file included, saves its new cash, and after a reload the
  // next round starts from that.
  CashKeptOverReload: {
    run: (play) => play(async (tab) => {
      await mainMenuShown(tab);
      await tab.evaluate((file) => localStorage.setItem('pastimes/Info.txt', file), saveFileFor(12345));
      const first = await playRound(tab);
      assert.equal(first.before, 12345);
      const saved = await tab.evaluate(() => localStorage.getItem('pastimes/Info.txt'));
      assert.match(saved, /^(\d ){21}$/);
      const values = saved.trim().split(' ').map(Number);
      assert.equal(DigitSlots.reduce((cash, slot) => 10 * cash + values[slot], 0), first.cash);

      await tab.reload();
      await mainMenuShown(tab);
      const second = await playRound(tab);
      assert.equal(second.before, first.cash);
    }),
  },

  // The exit entry's countdown ends the program; the page says so, waits for
  // Enter (any other key does nothing), and starts it afresh.
  CountdownThenAfresh: {
    run: (play) => play(async (tab) => {
      const { waitForScreen, screenOf, textOf } = site();
      await mainMenuShown(tab);
      await typeLine(tab, '6');
      await waitForScreen(tab, (text) => text.endsWith(
        `Your choice: 6\nProgram closing in...\n3...\n2...\n1...\n\n${EndedNotice}`), 'the countdown and the end');
      const ended = textOf(await screenOf(tab));
      await tab.type('1');
      await sleep(300);
      assert.equal(textOf(await screenOf(tab)), ended);
      await tab.press('Enter');
      await mainMenuShown(tab);
    }),
  },

  // Ctrl-C ends the program at once, even in the middle of a typed page, which
  // then types no more.
  CtrlCEndsAtOnce: {
    run: (play) => play(async (tab) => {
      const { waitForScreen, screenOf, textOf } = site();
      await mainMenuShown(tab);
      await typeLine(tab, '2');
      await waitForScreen(tab, (text) => text.startsWith(MastermindStart), 'the Mastermind page');
      await typeLine(tab, '2');
      await waitForScreen(tab, (text) => text.length >= 5, 'the tutorial typed');
      await tab.press('Control+c');
      await waitForScreen(tab, (text) => text.endsWith(`^C\n\n${EndedNotice}`), 'the end at Ctrl-C');
      const ended = textOf(await screenOf(tab));
      await sleep(600);
      assert.equal(textOf(await screenOf(tab)), ended);
      await tab.press('Enter');
      await mainMenuShown(tab);
    }),
  },

  // Ctrl-D on an empty line ends the input, and so the program.
  CtrlDEnds: {
    run: (play) => play(async (tab) => {
      const { waitForScreen } = site();
      await mainMenuShown(tab);
      await tab.press('Control+d');
      await waitForScreen(tab, (text) => text === `${MainMenu}\n\n${EndedNotice}`, 'the end at Ctrl-D');
      await tab.press('Enter');
      await mainMenuShown(tab);
    }),
  },

  // The program is compiled as it downloads: by compileStreaming, from the
  // server's answer, never from a copy of it whole.
  CompiledWhileDownloading: {
    needs: ['initScript'],
    run: (play) => play(async (tab) => {
      await mainMenuShown(tab);
      assert.deepEqual(await tab.evaluate(() => window.pastimesCompiled), ['compileStreaming']);
    }, { initScript: recordCompiles }),
  },

  // A server that sends the program as some other type than WebAssembly's
  // (which compileStreaming refuses): the page compiles it once it is all
  // there, and plays.
  PlaysWithProgramOfAnotherType: {
    run: (play) => play(async (tab) => {
      const { waitForScreen } = site();
      await mainMenuShown(tab);
      await typeLine(tab, '4');
      await waitForScreen(tab, (text) => text.startsWith(`${Rule33}\n1 - To play now.`), 'the gambling menu');
    }, { types: { '.wasm': 'application/octet-stream' } }),
  },

  // The site in a folder of some other site, opened at its path there: its
  // addresses are its own, relative to it.
  PlaysFromAnyPath: {
    async run(play) {
      const host = fs.mkdtempSync(path.join(os.tmpdir(), 'pastimes-host-'));
      try {
        fs.cpSync(site().siteFolder(), path.join(host, 'games', 'pastimes'), { recursive: true });
        await play(mainMenuShown, { folder: host, at: '/games/pastimes/' });
      } finally {
        fs.rmSync(host, { recursive: true, force: true });
      }
    },
  },
};

// The engine.case names of every case each engine's driver can run.
function listed(engines) {
  const names = [];
  for (const engine of engines) {
    for (const [name, { needs = [] }] of Object.entries(cases)) {
      if (needs.every((need) => Engines[engine].can.has(need))) names.push(`${engine}.${name}`);
    }
  }
  return names;
}

async function main() {
  const [what, ...rest] = process.argv.slice(2);
  if (what === '--list') {
    const engines = rest.length > 0 ? rest : Object.keys(Engines);
    for (const engine of engines) if (!Object.hasOwn(Engines, engine)) throw new Error(`no engine ${engine}`);
    console.log(listed(engines).join('\n'));
    return;
  }
  if (!listed(Object.keys(Engines)).includes(what)) throw new Error(`no case ${what}; --list names them`);
  const [engine, name] = what.split('.');
  await cases[name].run(player(engine));
  console.log(`${what}: passed`);
}

main().catch((error) => {
  console.error(error.stack || error);
  process.exitCode = 1;
});
