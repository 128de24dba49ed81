// The site as a player meets it, in Chromium, Firefox and WebKit
// (tests/browser/site.js, tests/browser/engines.js): the main menu on load, a
// choice, a typed page cut short by a key that starts the next line, that line
// edited, the cash kept over a reload, and the three ways the program ends,
// each followed by a fresh start on Enter; the program compiled as it
// downloads, or once it is there where the server calls it something else; a
// phone's window and its keys to tap, a click beside the terminal, what a
// screen reader hears and axe-core finds; the game in one file and the site
// opened from the disk; the site offline, installable, and replaced whole by
// a new build. Every case also fails on any request outside the site and any
// error on the page. Each case runs in every engine whose driver can do what
// it needs (a case's needs, against an engine's can: engines.js).
//   node tests/browser/site_test.js --list [engine...]  the cases, one a line,
//                                                       as <engine>.<case>
//   node tests/browser/site_test.js <engine>.<case>     runs one (ctest runs each)
// The screenshots of the typed page cut short and of a phone's window are kept
// in PASTIMES_BROWSER_OUTPUT (default: build/web/browser-tests), one for each engine.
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

// A phone's window (iPhone 14's CSS pixels), upright and on its side, with a
// touch screen where the engine can emulate one, and its device scale.
const Phone = { width: 390, height: 844, scale: 3, touch: true };
const PhoneOnItsSide = { ...Phone, width: 844, height: 390 };

function outputFolder() {
  const folder = process.env.PASTIMES_BROWSER_OUTPUT ||
    path.join(site().projectFolder, 'build', 'web', 'browser-tests');
  fs.mkdirSync(folder, { recursive: true });
  return folder;
}

// Where the terminal's 80 columns and the cursor's row are, against the
// window and its visible part.
async function layoutOf(tab) {
  return tab.evaluate(() => {
    const terminal = window.pastimes.terminal;
    const screen = document.querySelector('.xterm-screen').getBoundingClientRect();
    const cursorRow = terminal.buffer.active.cursorY;
    const rowHeight = screen.height / terminal.rows;
    return {
      cols: terminal.cols,
      rows: terminal.rows,
      left: screen.left,
      right: screen.right,
      cursorBottom: screen.top + (cursorRow + 1) * rowHeight,
      width: document.documentElement.clientWidth,
      visibleHeight: window.visualViewport ? window.visualViewport.height : window.innerHeight,
      scrolledX: window.scrollX,
      keysShown: document.getElementById('keys').offsetHeight > 0,
    };
  });
}

function assertAllColumnsShown(layout) {
  assert.equal(layout.cols, 80);
  assert.ok(layout.left >= 0 && layout.right <= layout.width + 0.5 && layout.scrolledX === 0,
    `the terminal spans ${layout.left} to ${layout.right} of a window ${layout.width} wide`);
  assert.ok(layout.cursorBottom <= layout.visibleHeight + 0.5,
    `the cursor's row ends at ${layout.cursorBottom}, below the visible ${layout.visibleHeight}`);
}

// Taps each of the page's keys named, in turn, as a finger would.
async function tap(tab, ...keys) {
  for (const key of keys) await tab.tapOn(`#keys button[data-key="${key}"]`);
}

// The page's keys that tap out a line, one per character, and Enter.
async function tapLine(tab, text) {
  await tap(tab, ...[...text.toLowerCase()], 'enter');
}

// Runs axe-core (as web/package-lock.json pins it) on the page as it stands.
async function accessibilityViolations(tab) {
  const axe = require.resolve('axe-core/axe.min.js', { paths: [path.join(site().projectFolder, 'web')] });
  await tab.evaluate((source) => {
    (0, eval)(source); // eslint-disable-line no-eval
  }, fs.readFileSync(axe, 'utf8'));
  return tab.evaluate(() => window.axe.run().then((result) => result.violations.map((violation) =>
    `${violation.id} (${violation.impact}): ${violation.nodes.map((node) => node.target).join(', ')}`)));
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
      await tab.screenshot(path.join(outputFolder(), `typed-page-cut-short-${tab.engine.toLowerCase()}.png`));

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
    // A script before the page's own, which WebKit's classic WebDriver cannot run.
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

  // On a phone, upright and on its side, all 80 columns are inside the
  // window, the font as large as they allow, and the cursor's row within the
  // visible height; the keys to tap are under the terminal just where the
  // engine makes the screen a touch screen (WebKit's MiniBrowser has no touch
  // to emulate, and there the phone's window has a mouse). A screen's
  // keyboard that takes half the height leaves fewer rows, the line being
  // typed still in view.
  PhoneShowsAllColumns: {
    async run(play, engine) {
      for (const device of [Phone, PhoneOnItsSide]) {
        await play(async (tab) => {
          const { waitForScreen, waitUntil } = site();
          await mainMenuShown(tab);
          const layout = await layoutOf(tab);
          assertAllColumnsShown(layout);
          assert.equal(layout.keysShown, Engines[engine].can.has('touch'),
            `keys to tap ${layout.keysShown ? 'shown' : 'not shown'} in ${engine}`);
          // Its cells are whole pixels of the device wide, which may leave up
          // to a pixel a column unused (a whole CSS pixel where the engine
          // emulates no device scale).
          const scale = await tab.evaluate(() => window.devicePixelRatio);
          assert.ok(layout.right - layout.left > 0.9 * device.width - 24 - 80 / scale,
            `the terminal is ${layout.right - layout.left} wide in a window ${device.width} wide`);
          if (device.height > device.width) {
            await tab.screenshot(path.join(outputFolder(), `phone-${engine.toLowerCase()}.png`));
          }
          // The terminal fitted again to the visible height, and the keys
          // under it (fewer rows, where the old ones no longer fit).
          await tab.resize({ ...device, height: Math.round(device.height / 2) });
          await waitUntil(tab, 'the page fitted to the visible height', () => {
            const visible = window.visualViewport ? window.visualViewport.height : window.innerHeight;
            const keys = document.getElementById('keys');
            const last = keys.offsetHeight > 0 ? keys : document.querySelector('.xterm-screen');
            return last.getBoundingClientRect().bottom <= visible + 0.5;
          });
          await tab.type('12');
          await waitForScreen(tab, (text) => text.endsWith('Your choice: 12'), 'the line typed');
          assertAllColumnsShown(await layoutOf(tab));
        }, { window: device });
      }
    },
  },

  // With a mouse, there are no keys to tap, and the terminal still fits.
  DesktopHasNoKeysToTap: {
    run: (play) => play(async (tab) => {
      await mainMenuShown(tab);
      const layout = await layoutOf(tab);
      assertAllColumnsShown(layout);
      assert.ok(!layout.keysShown, 'keys to tap are shown with a mouse');
    }),
  },

  // A game of Mastermind by taps alone: its page, the tutorial cut short by
  // a tap (whose key then starts the line), seven guesses, and the result's
  // menu. No tap moves the focus. (The keys are shown on a touch screen only.)
  TapsPlayMastermind: {
    // A touch screen, which WebKit's MiniBrowser has none of to emulate.
    needs: ['touch'],
    run: (play) => play(async (tab) => {
      const { waitForScreen, screenOf, textOf } = site();
      await mainMenuShown(tab);
      const focusBefore = await tab.evaluate(() => document.activeElement.className);
      await tapLine(tab, '2');
      await waitForScreen(tab, (text) => text.startsWith(MastermindStart) && text.endsWith('Choice:'),
        'the Mastermind page');
      await tapLine(tab, '2');
      await waitForScreen(tab, (text) => text.length >= 5 && !text.includes(MastermindStart), 'the tutorial typed');
      await tap(tab, '1');
      await waitForScreen(tab, (text) => text.endsWith(`${TutorialMenu}\n1`), 'the whole tutorial, the key under it');
      await tap(tab, 'enter');
      const resultMenu = (text) => text.endsWith(`5 - Exit Program\n${Rule38}\nYour choice:`);
      let answered = 0;
      for (;;) {
        const asked = await waitForScreen(tab, (text) => resultMenu(text) ||
          /chances left\.$|result in losing\.$/.test(text), 'a guess asked for, or the game over');
        if (resultMenu(textOf(asked))) break;
        await tapLine(tab, 'wybr');
        ++answered;
        await waitForScreen(tab, (text) => resultMenu(text) ||
          text.split('You have successfully guessed:').length - 1 === answered, 'the guess answered');
      }
      assert.ok(answered >= 1 && answered <= 7, `${answered} guesses`);
      const result = textOf(await screenOf(tab));
      assert.match(result, /Congratulation\. Your answer W Y B R is correct!|run out of tries/);
      assert.equal(await tab.evaluate(() => document.activeElement.className), focusBefore);
    }, { window: Phone }),
  },

  // A dice round by taps alone, its cash saved.
  TapsPlayGamblingRound: {
    // A touch screen, which WebKit's MiniBrowser has none of to emulate.
    needs: ['touch'],
    run: (play) => play(async (tab) => {
      const { waitForScreen } = site();
      await mainMenuShown(tab);
      await tapLine(tab, '4');
      await waitForScreen(tab, (text) => text.startsWith(`${Rule33}\n1 - To play now.`), 'the gambling menu');
      await tapLine(tab, '1');
      const screen = await waitForScreen(tab, (text) => text.endsWith(`4 - Exit Program.\n${Rule33}`),
        'the menu after a round');
      const cash = Number(/Your current cash is (\d+)/.exec(screen.lines.join('\n'))[1]);
      const saved = await tab.evaluate(() => localStorage.getItem('pastimes/Info.txt'));
      const values = saved.trim().split(' ').map(Number);
      assert.equal(DigitSlots.reduce((total, slot) => 10 * total + values[slot], 0), cash);
      await tapLine(tab, '3');
      await mainMenuShown(tab);
    }, { window: Phone }),
  },

  // A click on the page beside the terminal keeps the keyboard's keys going to it.
  ClickBesideTerminalThenType: {
    run: (play) => play(async (tab) => {
      const { waitForScreen } = site();
      await mainMenuShown(tab);
      await tab.click(5, 795); // the page's background, under the terminal
      await tab.click(990, 300); // beside it
      await tab.clickOn('h1');
      await typeLine(tab, '1');
      await waitForScreen(tab, (text) => text.startsWith('The time now is:'), 'the clock');
    }),
  },

  // The screen's text is in the accessibility tree as it stands, the menu's
  // lines one by one (the tree as Chromium's driver reads it: the others'
  // read none).
  ScreenReaderHearsTheScreen: {
    // Only Chromium's driver reads the accessibility tree.
    needs: ['accessibilityTree'],
    run: (play) => play(async (tab) => {
      await mainMenuShown(tab);
      let tree;
      for (const end = Date.now() + 5000; Date.now() < end; await sleep(50)) {
        tree = await tab.accessibilityTree('region', 'The screen');
        if (tree.includes('Your choice:')) break;
      }
      for (const line of MainMenu.split('\n')) assert.ok(tree.includes(line), `${line} is not in\n${tree}`);
    }),
  },

  // What the program writes is told to a screen reader as news, a paragraph
  // at a time, never spelled out as a page is typed; the screen's words
  // follow the screen.
  ScreenReaderHearsTheNews: {
    run: (play) => play(async (tab) => {
      const { waitForScreen, waitUntil } = site();
      await mainMenuShown(tab);
      await waitUntil(tab, 'the menu told', () => document.getElementById('news').textContent
        .includes('6 - Exit Program'));
      await typeLine(tab, '2');
      await waitForScreen(tab, (text) => text.startsWith(MastermindStart), 'the Mastermind page');
      await waitUntil(tab, 'the screen in words', (start) => document.getElementById('screen').textContent
        .startsWith(start), MastermindStart);
      await typeLine(tab, '2');
      const told = new Set();
      const until = Date.now() + 3500;
      while (Date.now() < until) {
        told.add(await tab.evaluate(() => document.getElementById('news').textContent));
        await sleep(30);
      }
      const typedNews = [...told].filter((news) => !news.includes('Choice:'));
      assert.deepEqual(typedNews, [TutorialStart], `told while typed: ${JSON.stringify([...told])}`);
    }),
  },

  // axe-core finds nothing on the menu, in Mastermind and on a typed page,
  // in a desktop's window and a phone's.
  AccessibilityChecked: {
    async run(play) {
      for (const window of [undefined, Phone]) {
        await play(async (tab) => {
          const { waitForScreen } = site();
          await mainMenuShown(tab);
          assert.deepEqual(await accessibilityViolations(tab), [], 'on the menu');
          await typeLine(tab, '2');
          await waitForScreen(tab, (text) => text.endsWith('Choice:'), 'the Mastermind page');
          assert.deepEqual(await accessibilityViolations(tab), [], 'in Mastermind');
          await typeLine(tab, '2');
          await waitForScreen(tab, (text) => text.length > 40 && !text.includes('Choice:'), 'the tutorial typed');
          assert.deepEqual(await accessibilityViolations(tab), [], 'on a typed page');
        }, { window });
      }
    },
  },

  // The game in one file plays from the disk, its cash kept over a reload.
  OneFilePlaysFromDisk: {
    run: (play) => play(async (tab) => {
      await mainMenuShown(tab);
      const first = await playRound(tab);
      assert.equal(first.before, 10000);
      await tab.reload();
      await mainMenuShown(tab);
      const second = await playRound(tab);
      assert.equal(second.before, first.cash);
    }, { fromFile: 'pastimes.html' }),
  },

  // The site's page opened from the disk, where the browser refuses its
  // program, says so in words, and where the game in one file is.
  SiteFromDiskSaysSo: {
    run: (play) => play(async (tab) => {
      const { waitUntil } = site();
      const notice = await waitUntil(tab, 'the notice', () => {
        const shown = document.getElementById('not-served');
        return shown.offsetHeight > 0 && {
          text: shown.textContent,
          terminalShown: document.getElementById('terminal').offsetHeight > 0,
        };
      });
      assert.match(notice.text, /only when a web server serves it/);
      assert.match(notice.text, /pastimes\.html/);
      assert.equal(notice.terminalShown, false);
    }, {
      fromFile: 'index.html',
      // Chromium's words, then Firefox's (as a page error) for the files it refuses.
      expectedErrors: [/CORS policy|ERR_FAILED|page\.js|manifest\.webmanifest/, /CORS request not http/],
    }),
  },

  // After one visit, the site plays a round with its server gone.
  OfflineAfterOneVisit: {
    run: (play) => play(async (tab, { stopServer }) => {
      await mainMenuShown(tab);
      assert.ok(await tab.evaluate(() => Promise.race([navigator.serviceWorker.ready.then(() => true),
        new Promise((wake) => setTimeout(() => wake(false), 10000))])), 'no service worker took the site');
      await stopServer();
      await tab.reload();
      await mainMenuShown(tab);
      const round = await playRound(tab);
      assert.equal(round.before, 10000);
    }),
  },

  // Chromium finds nothing that keeps the site from being installed, once its
  // service worker has it (the question is Chrome's DevTools protocol's).
  Installable: {
    // Chrome's DevTools protocol asks it.
    needs: ['cdp'],
    run: (play) => play(async (tab) => {
      await mainMenuShown(tab);
      await tab.evaluate(() => navigator.serviceWorker.ready.then(() => true));
      const devtools = await tab.cdp();
      const { installabilityErrors } = await devtools.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, []);
    }),
  },

  // A new build of the site, once the pages of the old one are closed,
  // replaces it whole: its files in a cache of its own, named by its hash,
  // the old one's gone, and every file the page loads from the new build,
  // however long the browser would have kept the old one's. The site is
  // served in a folder of the host, whose other page, outside the site,
  // watches the site's worker without being one of its pages.
  NewBuildReplacesTheOld: {
    async run(play) {
      const host = fs.mkdtempSync(path.join(os.tmpdir(), 'pastimes-builds-'));
      const served = path.join(host, 'site');
      const yearAgo = new Date(Date.now() - 365 * 24 * 3600 * 1000);
      try {
        fs.cpSync(site().siteFolder(), served, { recursive: true });
        for (const name of fs.readdirSync(served)) fs.utimesSync(path.join(served, name), yearAgo, yearAgo);
        fs.writeFileSync(path.join(host, 'watch.html'),
          '<!DOCTYPE html><title>watch</title><link rel="icon" href="data:,">');
        await play(async (tab, { origin }) => {
          const watch = await tab.another();
          await watch.goto(`${origin}/watch.html`);
          // The site's caches, and whether a worker of the site waits to take over.
          const state = () => watch.evaluate(() => navigator.serviceWorker.getRegistration('site/')
            .then(async (registration) => ({
              caches: await caches.keys(),
              waiting: Boolean(registration && (registration.waiting || registration.installing)),
            })));
          await mainMenuShown(tab);
          await tab.evaluate(() => navigator.serviceWorker.ready.then(() => true));
          const [old] = (await state()).caches;
          assert.match(old, /^pastimes-[0-9a-f]{16}$/);

          const style = path.join(served, 'page.css');
          fs.appendFileSync(style, '\n/* the next build */\n');
          fs.utimesSync(style, yearAgo, yearAgo);
          require('node:child_process').execFileSync(process.execPath, [
            path.join(site().projectFolder, 'cmake', 'finish_site.js'), served,
            path.join(site().projectFolder, 'web', 'service-worker.js')]);
          await tab.reload();
          await tab.evaluate(() => navigator.serviceWorker.getRegistration().then((registration) =>
            registration.update()).then(() => true));
          await tab.closeTab();
          for (const end = Date.now() + 10000; ;) {
            const now = await state();
            if (!now.waiting && now.caches.length === 1 && now.caches[0] !== old) break;
            if (Date.now() > end) throw new Error(`the new build never took over: ${JSON.stringify(now)}`);
            await sleep(50);
          }
          const next = await watch.another();
          await next.goto(`${origin}/site/`);
          await mainMenuShown(next);
          const loaded = await next.evaluate(() => fetch('page.css').then((response) => response.text()));
          assert.ok(loaded.includes('the next build'), 'the page came from the old build');
        }, { folder: host, at: '/site/' });
      } finally {
        fs.rmSync(host, { recursive: true, force: true });
      }
    },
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
  await cases[name].run(player(engine), engine);
  console.log(`${what}: passed`);
}

main().catch((error) => {
  console.error(error.stack || error);
  process.exitCode = 1;
});
