// The page that plays pastimes: a terminal (xterm.js) as the program's
// console, the keys typed at it (or tapped on the page's own keys) queued until
// the program takes them, and a fresh run of the program whenever Enter is
// pressed after one has ended. The program (pastimes.js, pastimes.wasm)
// reaches the page through the calls of src/platform/web/page_calls.js, each
// run through a page object of its own. The terminal is 80 columns, as the
// program's pages are laid out, in a font as large as the window's width
// allows, and as many rows as its visible height holds. What it shows is kept
// in words for screen readers too. A module: it runs once the page is parsed,
// after pastimes.js.
import { Terminal } from './xterm.js';

{
  const EndedNotice = '\nThe program has ended. Press Enter to start it again.\n';
  const Columns = 80;
  const MostRows = 30;
  const FewestRows = 2;
  const LargestFont = 16; // px: the terminal's size on a desktop's window
  const FontFamily = '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace';
  // Output is told to a screen reader once it has paused this long, or the
  // program waits for a key: a typed page is told a paragraph at a time.
  const QuietForNewsMs = 400;

  // The program, fetched and compiled once, first of all, so that it is on
  // its way while the terminal is set up; compiled as it downloads where the
  // server says it is WebAssembly (which compileStreaming insists on), else
  // once it is all here. Each run is a fresh instance of it. The page in one
  // file (pastimes.html) holds it as a data: address.
  const programAddress = globalThis.pastimesProgramAddress || 'pastimes.wasm';
  const program = fetch(programAddress).then((response) => {
    if (!response.ok) throw new Error(`pastimes.wasm: ${response.status} ${response.statusText}`);
    const type = (response.headers.get('Content-Type') || '').split(';')[0].trim().toLowerCase();
    if (type === 'application/wasm' && WebAssembly.compileStreaming) return WebAssembly.compileStreaming(response);
    return response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
  });

  const terminal = new Terminal({
    cols: Columns,
    rows: MostRows,
    convertEol: true, // a line end starts the next line at its left, as at a terminal (ONLCR)
    fontFamily: FontFamily,
    fontSize: LargestFont,
    scrollback: 1000,
  });
  const frame = document.getElementById('terminal');
  terminal.open(frame);
  terminal.focus();
  // For anyone debugging the page, and for its tests: the screen is terminal.buffer.
  window.pastimes = { terminal };

  const encoder = new TextEncoder();
  let keys = []; // the bytes typed and not yet taken by the program
  let run = null; // the page of the run going on; null once it has ended

  // What the screen shows, in words: its lines as elements a screen reader
  // reads as it stands (the terminal's own rows are hidden from it), and what
  // the program wrote since it was last told, told as news.
  const reader = (() => {
    const screen = document.getElementById('screen');
    const news = document.getElementById('news');
    const decoder = new TextDecoder();
    let unread = '';
    let quiet = null;
    let redraw = null;

    function tell() {
      clearTimeout(quiet);
      quiet = null;
      // The menus' rules of equals signs would be read out sign by sign.
      const text = unread.replace(/^=+$/gm, '').replace(/\n{3,}/g, '\n\n').trim();
      unread = '';
      if (text !== '') news.textContent = text;
    }

    function showScreen() {
      redraw = null;
      const buffer = terminal.buffer.active;
      const lines = [];
      for (let y = 0; y < buffer.length; ++y) lines.push(buffer.getLine(y).translateToString(true));
      while (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
      const rows = screen.children;
      for (let i = 0; i < lines.length; ++i) {
        if (i === rows.length) screen.appendChild(document.createElement('div'));
        // An empty line still takes its place, as a pause between paragraphs.
        const text = lines[i] === '' ? '\u00a0' : lines[i];
        if (rows[i].textContent !== text) rows[i].textContent = text;
      }
      while (rows.length > lines.length) screen.lastChild.remove();
    }

    terminal.onWriteParsed(() => {
      if (redraw === null) redraw = setTimeout(showScreen, 50);
    });

    let echoOf = null; // how the program shows the key it took last, if that is what it writes next

    return {
      // The program took a key, and shows it next: the player knows it already.
      took(byte) {
        echoOf = byte === 0x0d ? '\n' : byte === 0x7f ? '\b \b' : String.fromCharCode(byte);
      },
      // The program's bytes as it wrote them: a cleared screen starts a new page.
      wrote(bytes) {
        let text = decoder.decode(bytes, { stream: true });
        const echo = echoOf;
        echoOf = null;
        if (text === echo) return;
        const cleared = text.lastIndexOf('\x1b[2J');
        if (cleared >= 0) {
          unread = '';
          text = text.slice(cleared);
        }
        unread += text.replace(/\x1b\[[0-9;?]*[A-Za-z]/g, '').replace(/[\r\f\x07\x08]/g, '');
        clearTimeout(quiet);
        quiet = setTimeout(tell, QuietForNewsMs);
      },
      // The program waits for a key: whatever it wrote is what the player must answer.
      waiting: tell,
      said(text) {
        unread += text;
        tell();
      },
    };
  })();

  // What one run of the program sees of the page (src/platform/web/page_calls.js).
  function pageForRun() {
    let waiting = null; // the program's read, waiting for a key
    const page = {
      stopped: false,
      write(bytes) {
        terminal.write(bytes);
        reader.wrote(bytes);
      },
      keyPending() {
        return keys.length > 0;
      },
      nextKey(deliver) {
        const take = (byte) => {
          reader.took(byte);
          deliver(byte);
        };
        if (keys.length > 0) {
          take(keys.shift());
        } else {
          waiting = take;
          reader.waiting();
        }
      },
      ended() {
        end(page, EndedNotice);
      },
      // Keys have been queued: a waiting read takes the first, once the
      // terminal's event is over, so the program never runs inside it.
      keysTyped() {
        if (waiting === null) return;
        const deliver = waiting;
        waiting = null;
        queueMicrotask(() => {
          if (!page.stopped && keys.length > 0) deliver(keys.shift());
        });
      },
      stop() {
        page.stopped = true;
        waiting = null;
      },
    };
    return page;
  }

  // The run is over: it never runs again, and what was typed ahead goes with it.
  function end(page, notice) {
    if (run !== page) return;
    page.stop();
    run = null;
    keys = [];
    terminal.write(notice);
    reader.said(notice);
  }

  function start() {
    const page = pageForRun();
    run = page;
    keys = [];
    const failed = (error) => end(page, `\nThe program could not run: ${error}\n${EndedNotice}`);
    createPastimes({
      pastimesPage: page,
      instantiateWasm(imports, receive) {
        program
          .then((module) => WebAssembly.instantiate(module, imports))
          .then((instance) => receive(instance), failed);
        return {};
      },
      onAbort: failed,
    }).then((instance) => {
      if (run === page) instance.callMain([]);
    }, failed);
  }

  // Keys typed at the terminal or tapped on the page's keys, as the terminal sends them.
  function typed(data) {
    if (run === null) {
      if (data.includes('\r')) start();
      return;
    }
    for (const byte of encoder.encode(data)) {
      // Ctrl-C ends the program at once, as at a terminal, which shows it as ^C.
      if (byte === 0x03) {
        terminal.write('^C\n');
        end(run, EndedNotice);
        return;
      }
      keys.push(byte);
    }
    run.keysTyped();
  }
  terminal.onData(typed);

  // The keys on the page, for a touch screen: each sends what its key on a
  // keyboard would, and none takes the focus (which would open, or close, the
  // screen's own keyboard). A screen reader's click sends it too.
  const namedKeys = { backspace: '\x7f', enter: '\r' };
  const keyboard = document.getElementById('keys');
  // What the key under the event sends, if a key is there.
  const sentBy = (event) => {
    const key = event.target.closest('button');
    return key === null ? null : namedKeys[key.dataset.key] || key.dataset.key;
  };
  let tapped = false;
  keyboard.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    const bytes = sentBy(event);
    if (bytes === null) return;
    tapped = true;
    typed(bytes);
  });
  keyboard.addEventListener('click', (event) => {
    const bytes = sentBy(event);
    if (bytes !== null && !tapped) typed(bytes);
    tapped = false;
  });

  // A press anywhere else on the page gives the terminal the keyboard, so that
  // no key typed after it is lost; links are followed as usual.
  document.addEventListener('pointerdown', (event) => {
    if (event.target.closest('a, #terminal, #keys')) return;
    event.preventDefault();
    terminal.focus();
  });

  // The terminal's font as large as lets 80 columns fit the width there is, up
  // to a desktop's size, and as many rows as the visible height then holds
  // (less once a screen's keyboard is open), the line being typed in view.
  function fit() {
    const visible = window.visualViewport ? window.visualViewport.height : window.innerHeight;
    document.documentElement.style.setProperty('--visible-height', `${visible}px`);
    const area = document.querySelector('main');
    const areaStyle = getComputedStyle(area);
    const frameStyle = getComputedStyle(frame);
    const across = (style) => parseFloat(style.paddingLeft) + parseFloat(style.paddingRight) +
      parseFloat(style.borderLeftWidth) + parseFloat(style.borderRightWidth);
    const down = (style) => parseFloat(style.paddingTop) + parseFloat(style.paddingBottom) +
      parseFloat(style.borderTopWidth) + parseFloat(style.borderBottomWidth);
    const width = area.clientWidth - across(areaStyle) - across(frameStyle);
    const screenOfTerminal = frame.querySelector('.xterm-screen');
    const shownWidth = () => screenOfTerminal.getBoundingClientRect().width;

    let size = LargestFont;
    terminal.options.fontSize = size;
    // The cells are as wide as the font's letters, rounded to the screen's pixels.
    size = Math.min(LargestFont, Math.floor((4 * size * width) / shownWidth()) / 4);
    terminal.options.fontSize = size;
    while (shownWidth() > width && size > 1) {
      size -= 0.25;
      terminal.options.fontSize = size;
    }

    const keysHeight = keyboard.offsetHeight > 0
      ? keyboard.offsetHeight + parseFloat(getComputedStyle(keyboard).marginTop) : 0;
    const height = area.clientHeight - down(areaStyle) - down(frameStyle) - keysHeight;
    const rowHeight = screenOfTerminal.getBoundingClientRect().height / terminal.rows;
    const rows = Math.max(FewestRows, Math.min(MostRows, Math.floor(height / rowHeight)));
    if (rows !== terminal.rows) terminal.resize(Columns, rows);
    terminal.scrollToBottom();
  }
  let fitting = null;
  const fitSoon = () => {
    if (fitting === null) {
      fitting = requestAnimationFrame(() => {
        fitting = null;
        fit();
      });
    }
  };
  window.addEventListener('resize', fitSoon);
  if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', fitSoon);
    // Where a screen's keyboard pans the visible part down the page (iOS), the page follows it.
    window.visualViewport.addEventListener('scroll', () => {
      const view = window.visualViewport;
      document.body.style.transform = view.scale === 1 && view.offsetTop > 0
        ? `translateY(${view.offsetTop}px)` : '';
    });
  }
  if (document.fonts) document.fonts.ready.then(fitSoon);
  fit();

  // Served, the site keeps its every file for playing offline (service-worker.js).
  if ('serviceWorker' in navigator && location.protocol.startsWith('http') &&
      !globalThis.pastimesProgramAddress) {
    navigator.serviceWorker.register('service-worker.js').catch(() => {
      // Played online all the same.
    });
  }

  start();
}
