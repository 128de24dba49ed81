// The site as a player meets it, in headless Chromium (tests/browser/site.js):
// the main menu on load, a choice, a typed page cut short by a key that starts
// the next line, that line edited, the cash kept over a reload, and the three
// ways the program ends, each followed by a fresh start on Enter. Every case
// also fails on any request outside the site and any error on the page.
//   node tests/browser/site_test.js --list    the cases, one a line
//   node tests/browser/site_test.js <case>    runs one (ctest runs each)
// The screenshot of the typed page cut short is kept in PASTIMES_BROWSER_OUTPUT
// (default: build/web/browser-tests).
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

// Loaded once a case runs, so that the cases can be listed without playwright-core.
function site() {
  return require('./site.js');
}

// Plays the site, in a time zone of its own (the clock's case tells it).
function play(use, options = {}) {
  return site().withSite(use, { timezoneId: 'Asia/Kathmandu', ...options });
}

async function typeLine(page, text) {
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
}

async function mainMenuShown(page) {
  const { waitForScreen } = site();
  return waitForScreen(page, (text) => text === MainMenu, 'the main menu');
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
async function playRound(page) {
  const { waitForScreen } = site();
  await typeLine(page, '4');
  await waitForScreen(page, (text) => text.startsWith(`${Rule33}\n1 - To play now.`), 'the gambling menu');
  await typeLine(page, '1');
  const screen = await waitForScreen(page, (text) => text.endsWith(`${Rule33}\n1 - To play again.\n` +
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

// The windows of a phone (iPhone 14's CSS pixels), upright and on its side,
// with a touch screen.
const Phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const PhoneOnItsSide = { ...Phone, viewport: { width: 844, height: 390 } };

function outputFolder() {
  return process.env.PASTIMES_BROWSER_OUTPUT || path.join(site().projectFolder, 'build', 'web', 'browser-tests');
}

// Where the terminal's 80 columns and the cursor's row are, against the
// window and its visible part.
async function layoutOf(page) {
  return page.evaluate(() => {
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
async function tap(page, ...keys) {
  for (const key of keys) await page.tap(`#keys button[data-key="${key}"]`);
}

// The page's keys that tap out a line, one per character, and Enter.
async function tapLine(page, text) {
  await tap(page, ...[...text.toLowerCase()], 'enter');
}

// Runs axe-core (as web/package-lock.json pins it) on the page as it stands.
async function accessibilityViolations(page) {
  const axe = require.resolve('axe-core/axe.min.js', { paths: [path.join(site().projectFolder, 'web')] });
  await page.evaluate(fs.readFileSync(axe, 'utf8'));
  const result = await page.evaluate(() => window.axe.run());
  return result.violations.map((violation) =>
    `${violation.id} (${violation.impact}): ${violation.nodes.map((node) => node.target).join(', ')}`);
}

const cases = {
  // The menu, at the top of an empty screen, in a terminal of 80 columns or
  // more in a monospace font, which has the keyboard's focus.
  MainMenuOnLoad: () => play(async (page) => {
    const screen = await mainMenuShown(page);
    assert.ok(screen.cols >= 80, `${screen.cols} columns`);
    assert.equal(screen.scrollback, 0);
    assert.deepEqual(screen.cursor, { x: 'Your choice: '.length, y: 8 });
    const focus = await page.evaluate(() => ({
      focused: document.activeElement.classList.contains('xterm-helper-textarea'),
      font: getComputedStyle(document.querySelector('.xterm-rows')).fontFamily,
    }));
    assert.ok(focus.focused, 'the terminal has no focus');
    assert.match(focus.font, /monospace/);
  }),

  // Choice 1: the clock, in the browser's own time zone, on a page cleared of
  // all that was before, the lines scrolled out of sight included.
  ClockChoice: () => play(async (page) => {
    const { waitForScreen } = site();
    await mainMenuShown(page);
    for (let line = 0; line < 40; ++line) await page.keyboard.press('Enter');
    await waitForScreen(page, (text, screen) => screen.scrollback > 0, 'empty lines scrolled up');
    await typeLine(page, '1');
    const screen = await waitForScreen(page, (text) => text.startsWith('The time now is:\n') &&
        text.endsWith('Your choice:'), 'the clock');
    assert.equal(screen.scrollback, 0);
    const shown = screen.lines[1];
    const expected = await page.evaluate(() => {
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

  // The tutorial is typed at 40 ms a character until a key is pressed; the full
  // page follows at once, the key waiting as the visible start of the next
  // line, where Backspace and Ctrl-W edit it before Enter hands it over.
  TypedPageCutShort: () => play(async (page) => {
    const { waitForScreen, screenOf, textOf } = site();
    await mainMenuShown(page);
    await typeLine(page, '2');
    await waitForScreen(page, (text) => text.startsWith(MastermindStart), 'the Mastermind page');
    await typeLine(page, '2');
    // Never ahead of its pace: at most one character for each 40 ms since the
    // first was seen, and a few for the moments before it was.
    await waitForScreen(page, (text) => !text.includes(MastermindStart), 'the page cleared');
    const counts = [];
    let first;
    do {
      const screen = await screenOf(page);
      const count = screen.lines.join('').length;
      if (count > 0 && first === undefined) first = screen.at;
      if (first !== undefined) counts.push({ after: screen.at - first, count });
      await new Promise((wake) => setTimeout(wake, 25));
    } while (counts.length === 0 || counts[counts.length - 1].count < 25);
    for (const { after, count } of counts) {
      assert.ok(count <= (after + 200) / 40 + 1, `${count} characters ${after.toFixed(0)} ms after the first`);
    }
    const typed = textOf(await screenOf(page));
    assert.ok(TutorialStart.startsWith(typed.replace(/\n+/g, '').slice(0, 20)), typed);

    await page.keyboard.type('3');
    const full = await waitForScreen(page, (text) => text.endsWith(`${TutorialMenu}\n3`),
      'the whole tutorial, with the key under its menu');
    const text = textOf(full);
    assert.ok(text.startsWith(`${TutorialStart}\n\nThe computer will randomly generate`), text);
    assert.ok(text.includes('For example, the computer has generated Y W B B, which is Yellow'), text);
    const folder = process.env.PASTIMES_BROWSER_OUTPUT ||
      path.join(site().projectFolder, 'build', 'web', 'browser-tests');
    fs.mkdirSync(folder, { recursive: true });
    await page.screenshot({ path: path.join(folder, 'typed-page-cut-short.png') });

    await page.keyboard.press('Backspace');
    await waitForScreen(page, (shown, screen) => shown.endsWith(TutorialMenu) && screen.cursor.x === 0,
      'the key erased');
    await page.keyboard.type('x 2');
    await waitForScreen(page, (shown) => lastLine(shown) === 'x 2', 'a word typed');
    await page.keyboard.press('Control+w');
    await waitForScreen(page, (shown, screen) => lastLine(shown) === 'x' && screen.cursor.x === 2,
      'the word erased');
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Backspace');
    await waitForScreen(page, (shown, screen) => shown.endsWith(TutorialMenu) && screen.cursor.x === 0,
      'the line erased');
    await typeLine(page, '2');
    const back = await waitForScreen(page, (shown) => shown.startsWith(MastermindStart) &&
        shown.endsWith('Choice:'), 'the Mastermind page again');
    assert.equal(back.scrollback, 0);
  }),

  // The cash is in the site's storage: a round starts from what is there, a
  // hand-written file included, saves its new cash, and after a reload the
  // next round starts from that.
  CashKeptOverReload: () => play(async (page) => {
    await mainMenuShown(page);
    await page.evaluate((file) => localStorage.setItem('pastimes/Info.txt', file), saveFileFor(12345));
    const first = await playRound(page);
    assert.equal(first.before, 12345);
    const saved = await page.evaluate(() => localStorage.getItem('pastimes/Info.txt'));
    assert.match(saved, /^(\d ){21}$/);
    const values = saved.trim().split(' ').map(Number);
    assert.equal(DigitSlots.reduce((cash, slot) => 10 * cash + values[slot], 0), first.cash);

    await page.reload();
    await mainMenuShown(page);
    const second = await playRound(page);
    assert.equal(second.before, first.cash);
  }),

  // The exit entry's countdown ends the program; the page says so, waits for
  // Enter (any other key does nothing), and starts it afresh.
  CountdownThenAfresh: () => play(async (page) => {
    const { waitForScreen, screenOf, textOf } = site();
    await mainMenuShown(page);
    await typeLine(page, '6');
    await waitForScreen(page, (text) => text.endsWith(
      `Your choice: 6\nProgram closing in...\n3...\n2...\n1...\n\n${EndedNotice}`), 'the countdown and the end');
    const ended = textOf(await screenOf(page));
    await page.keyboard.type('1');
    await new Promise((wake) => setTimeout(wake, 300));
    assert.equal(textOf(await screenOf(page)), ended);
    await page.keyboard.press('Enter');
    await mainMenuShown(page);
  }),

  // Ctrl-C ends the program at once, even in the middle of a typed page, which
  // then types no more.
  CtrlCEndsAtOnce: () => play(async (page) => {
    const { waitForScreen, screenOf, textOf } = site();
    await mainMenuShown(page);
    await typeLine(page, '2');
    await waitForScreen(page, (text) => text.startsWith(MastermindStart), 'the Mastermind page');
    await typeLine(page, '2');
    await waitForScreen(page, (text) => text.length >= 5, 'the tutorial typed');
    await page.keyboard.press('Control+c');
    await waitForScreen(page, (text) => text.endsWith(`^C\n\n${EndedNotice}`), 'the end at Ctrl-C');
    const ended = textOf(await screenOf(page));
    await new Promise((wake) => setTimeout(wake, 600));
    assert.equal(textOf(await screenOf(page)), ended);
    await page.keyboard.press('Enter');
    await mainMenuShown(page);
  }),

  // Ctrl-D on an empty line ends the input, and so the program.
  CtrlDEnds: () => play(async (page) => {
    const { waitForScreen } = site();
    await mainMenuShown(page);
    await page.keyboard.press('Control+d');
    await waitForScreen(page, (text) => text === `${MainMenu}\n\n${EndedNotice}`, 'the end at Ctrl-D');
    await page.keyboard.press('Enter');
    await mainMenuShown(page);
  }),

  // On a phone, upright and on its side, all 80 columns are inside the
  // window, the font as large as they allow, the cursor's row within the
  // visible height, and the keys to tap under the terminal; a screen's
  // keyboard that takes half the height leaves fewer rows, the line being
  // typed still in view.
  PhoneShowsAllColumns: async () => {
    for (const device of [Phone, PhoneOnItsSide]) {
      await play(async (page) => {
        await mainMenuShown(page);
        const layout = await layoutOf(page);
        assertAllColumnsShown(layout);
        assert.ok(layout.keysShown, 'no keys to tap on a touch screen');
        assert.ok(layout.right - layout.left > 0.9 * device.viewport.width - 24,
          `the terminal is ${layout.right - layout.left} wide in a window ${device.viewport.width} wide`);
        const upright = device.viewport.height > device.viewport.width;
        if (upright) {
          fs.mkdirSync(outputFolder(), { recursive: true });
          await page.screenshot({ path: path.join(outputFolder(), 'phone.png') });
        }
        await page.setViewportSize({ width: device.viewport.width, height: Math.round(device.viewport.height / 2) });
        await page.waitForFunction((rows) => window.pastimes.terminal.rows < rows, layout.rows);
        await page.keyboard.type('12');
        const { waitForScreen } = site();
        await waitForScreen(page, (text) => text.endsWith('Your choice: 12'), 'the line typed');
        assertAllColumnsShown(await layoutOf(page));
      }, { device });
    }
  },

  // With a mouse, there are no keys to tap, and the terminal still fits.
  DesktopHasNoKeysToTap: () => play(async (page) => {
    await mainMenuShown(page);
    const layout = await layoutOf(page);
    assertAllColumnsShown(layout);
    assert.ok(!layout.keysShown, 'keys to tap are shown with a mouse');
  }),

  // A game of Mastermind by taps alone: its page, the tutorial cut short by
  // a tap (whose key then starts the line), seven guesses, and the result's
  // menu. No tap moves the focus.
  TapsPlayMastermind: () => play(async (page) => {
    const { waitForScreen, screenOf, textOf } = site();
    await mainMenuShown(page);
    const focusBefore = await page.evaluate(() => document.activeElement.className);
    await tapLine(page, '2');
    await waitForScreen(page, (text) => text.startsWith(MastermindStart) && text.endsWith('Choice:'),
      'the Mastermind page');
    await tapLine(page, '2');
    await waitForScreen(page, (text) => text.length >= 5 && !text.includes(MastermindStart), 'the tutorial typed');
    await tap(page, '1');
    await waitForScreen(page, (text) => text.endsWith(`${TutorialMenu}\n1`), 'the whole tutorial, the key under it');
    await tap(page, 'enter');
    const resultMenu = (text) => text.endsWith(`5 - Exit Program\n${Rule38}\nYour choice:`);
    let answered = 0;
    for (;;) {
      const asked = await waitForScreen(page, (text) => resultMenu(text) ||
        /chances left\.$|result in losing\.$/.test(text), 'a guess asked for, or the game over');
      if (resultMenu(textOf(asked))) break;
      await tapLine(page, 'wybr');
      ++answered;
      await waitForScreen(page, (text) => resultMenu(text) ||
        text.split('You have successfully guessed:').length - 1 === answered, 'the guess answered');
    }
    assert.ok(answered >= 1 && answered <= 7, `${answered} guesses`);
    const result = textOf(await screenOf(page));
    assert.match(result, /Congratulation\. Your answer W Y B R is correct!|run out of tries/);
    assert.equal(await page.evaluate(() => document.activeElement.className), focusBefore);
  }, { device: Phone }),

  // A dice round by taps alone, its cash saved.
  TapsPlayGamblingRound: () => play(async (page) => {
    const { waitForScreen } = site();
    await mainMenuShown(page);
    await tapLine(page, '4');
    await waitForScreen(page, (text) => text.startsWith(`${Rule33}\n1 - To play now.`), 'the gambling menu');
    await tapLine(page, '1');
    const screen = await waitForScreen(page, (text) => text.endsWith(`4 - Exit Program.\n${Rule33}`),
      'the menu after a round');
    const cash = Number(/Your current cash is (\d+)/.exec(screen.lines.join('\n'))[1]);
    const saved = await page.evaluate(() => localStorage.getItem('pastimes/Info.txt'));
    const values = saved.trim().split(' ').map(Number);
    assert.equal(DigitSlots.reduce((total, slot) => 10 * total + values[slot], 0), cash);
    await tapLine(page, '3');
    await mainMenuShown(page);
  }, { device: Phone }),

  // A click on the page beside the terminal keeps the keyboard's keys going to it.
  ClickBesideTerminalThenType: () => play(async (page) => {
    const { waitForScreen } = site();
    await mainMenuShown(page);
    await page.mouse.click(5, 795); // the page's background, under the terminal
    await page.mouse.click(990, 300); // beside it
    await page.click('h1');
    await typeLine(page, '1');
    await waitForScreen(page, (text) => text.startsWith('The time now is:'), 'the clock');
  }),

  // The screen's text is in the accessibility tree as it stands, the menu's
  // lines one by one; what the program writes is told as news a paragraph
  // at a time, never spelled out as a page is typed.
  ScreenReaderHearsTheScreen: () => play(async (page) => {
    const { waitForScreen } = site();
    await mainMenuShown(page);
    const screenRead = page.getByRole('region', { name: 'The screen' });
    let tree;
    for (const end = Date.now() + 5000; Date.now() < end; await new Promise((wake) => setTimeout(wake, 50))) {
      tree = await screenRead.ariaSnapshot();
      if (tree.includes('Your choice:')) break;
    }
    for (const line of MainMenu.split('\n')) assert.ok(tree.includes(line), `${line} is not in\n${tree}`);
    await page.waitForFunction(() => document.getElementById('news').textContent.includes('6 - Exit Program'));
    await typeLine(page, '2');
    await waitForScreen(page, (text) => text.startsWith(MastermindStart), 'the Mastermind page');
    await page.waitForFunction((start) => document.getElementById('screen').textContent.startsWith(start),
      MastermindStart);
    await typeLine(page, '2');
    const told = new Set();
    const until = Date.now() + 3500;
    while (Date.now() < until) {
      told.add(await page.evaluate(() => document.getElementById('news').textContent));
      await new Promise((wake) => setTimeout(wake, 30));
    }
    const typedNews = [...told].filter((news) => !news.includes('Choice:'));
    assert.deepEqual(typedNews, [TutorialStart], `told while typed: ${JSON.stringify([...told])}`);
  }),

  // axe-core finds nothing on the menu, in Mastermind and on a typed page, with a mouse or a finger.
  AccessibilityChecked: async () => {
    for (const device of [{}, Phone]) {
      await play(async (page) => {
        const { waitForScreen } = site();
        await mainMenuShown(page);
        assert.deepEqual(await accessibilityViolations(page), [], 'on the menu');
        await typeLine(page, '2');
        await waitForScreen(page, (text) => text.endsWith('Choice:'), 'the Mastermind page');
        assert.deepEqual(await accessibilityViolations(page), [], 'in Mastermind');
        await typeLine(page, '2');
        await waitForScreen(page, (text) => text.length > 40 && !text.includes('Choice:'), 'the tutorial typed');
        assert.deepEqual(await accessibilityViolations(page), [], 'on a typed page');
      }, { device });
    }
  },

  // The game in one file plays from the disk, its cash kept over a reload.
  OneFilePlaysFromDisk: () => play(async (page) => {
    await mainMenuShown(page);
    const first = await playRound(page);
    assert.equal(first.before, 10000);
    await page.reload();
    await mainMenuShown(page);
    const second = await playRound(page);
    assert.equal(second.before, first.cash);
  }, { fromFile: 'pastimes.html' }),

  // The site's page opened from the disk, where the browser refuses its
  // program, says so in words, and where the game in one file is.
  SiteFromDiskSaysSo: () => play(async (page) => {
    const notice = page.locator('#not-served');
    await notice.waitFor({ state: 'visible' });
    const text = await notice.textContent();
    assert.match(text, /only when a web server serves it/);
    assert.match(text, /pastimes\.html/);
    assert.equal(await page.locator('#terminal').isVisible(), false);
  }, { fromFile: 'index.html', expectedErrors: [/CORS policy|ERR_FAILED|page\.js|manifest\.webmanifest/] }),

  // After one visit, the site plays a round with its server gone; and
  // Chromium finds nothing that keeps it from being installed.
  OfflineAfterOneVisit: () => play(async (page, { context, stopServer }) => {
    await mainMenuShown(page);
    assert.ok(await page.evaluate(() => Promise.race([navigator.serviceWorker.ready.then(() => true),
      new Promise((wake) => setTimeout(() => wake(false), 10000))])), 'no service worker took the site');
    const devtools = await context.newCDPSession(page);
    const { installabilityErrors } = await devtools.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    await stopServer();
    await page.reload();
    await mainMenuShown(page);
    const round = await playRound(page);
    assert.equal(round.before, 10000);
  }),

  // A new build of the site, once the pages of the old one are closed,
  // replaces it whole: its files in a cache of its own, named by its hash,
  // the old one's gone, and every file the page loads from the new build,
  // however long the browser would have kept the old one's. The site is
  // served in a folder of the host, whose other page, outside the site,
  // watches the site's worker without being one of its pages.
  async NewBuildReplacesTheOld() {
    const host = fs.mkdtempSync(path.join(os.tmpdir(), 'pastimes-builds-'));
    const served = path.join(host, 'site');
    const yearAgo = new Date(Date.now() - 365 * 24 * 3600 * 1000);
    try {
      fs.cpSync(site().siteFolder(), served, { recursive: true });
      for (const name of fs.readdirSync(served)) fs.utimesSync(path.join(served, name), yearAgo, yearAgo);
      fs.writeFileSync(path.join(host, 'watch.html'), '<!DOCTYPE html><title>watch</title>');
      await play(async (page, { context, origin }) => {
        const watch = await context.newPage();
        await watch.goto(`${origin}/watch.html`);
        // The site's caches, and whether a worker of the site waits to take over.
        const state = () => watch.evaluate(() => navigator.serviceWorker.getRegistration('site/')
          .then(async (registration) => ({
            caches: await caches.keys(),
            waiting: Boolean(registration && (registration.waiting || registration.installing)),
          })));
        await mainMenuShown(page);
        await page.evaluate(() => navigator.serviceWorker.ready);
        const [old] = (await state()).caches;
        assert.match(old, /^pastimes-[0-9a-f]{16}$/);

        const style = path.join(served, 'page.css');
        fs.appendFileSync(style, '\n/* the next build */\n');
        fs.utimesSync(style, yearAgo, yearAgo);
        require('node:child_process').execFileSync(process.execPath, [
          path.join(site().projectFolder, 'cmake', 'finish_site.js'), served,
          path.join(site().projectFolder, 'web', 'service-worker.js')]);
        await page.reload();
        await page.evaluate(() => navigator.serviceWorker.getRegistration().then((registration) =>
          registration.update()));
        await page.close();
        for (const end = Date.now() + 10000; ;) {
          const now = await state();
          if (!now.waiting && now.caches.length === 1 && now.caches[0] !== old) break;
          if (Date.now() > end) throw new Error(`the new build never took over: ${JSON.stringify(now)}`);
          await new Promise((wake) => setTimeout(wake, 50));
        }
        const next = await context.newPage();
        await next.goto(`${origin}/site/`);
        await mainMenuShown(next);
        const loaded = await next.evaluate(() => fetch('page.css').then((response) => response.text()));
        assert.ok(loaded.includes('the next build'), 'the page came from the old build');
      }, { folder: host, at: '/site/' });
    } finally {
      fs.rmSync(host, { recursive: true, force: true });
    }
  },

  // The site in a folder of some other site, opened at its path there: its
  // addresses are its own, relative to it.
  async PlaysFromAnyPath() {
    const host = fs.mkdtempSync(path.join(os.tmpdir(), 'pastimes-host-'));
    try {
      fs.cpSync(site().siteFolder(), path.join(host, 'games', 'pastimes'), { recursive: true });
      await play(mainMenuShown, { folder: host, at: '/games/pastimes/' });
    } finally {
      fs.rmSync(host, { recursive: true, force: true });
    }
  },
};

async function main() {
  const name = process.argv[2];
  if (name === '--list') {
    console.log(Object.keys(cases).join('\n'));
    return;
  }
  if (!Object.hasOwn(cases, name)) throw new Error(`no case ${name}; --list names them`);
  await cases[name]();
  console.log(`${name}: passed`);
}

main().catch((error) => {
  console.error(error.stack || error);
  process.exitCode = 1;
});
