// The page that plays pastimes: a terminal (xterm.js) as the program's
// console, the keys typed at it queued until the program takes them, and a
// fresh run of the program whenever Enter is pressed after one has ended. The
// program (pastimes.js, pastimes.wasm) reaches the page through the calls of
// src/platform/web/page_calls.js, each run through a page object of its own. A
// module: it runs once the page is parsed, after pastimes.js.
import { Terminal } from './xterm.js';

{
  const EndedNotice = '\nThe program has ended. Press Enter to start it again.\n';

  // The program, fetched and compiled once, first of all, so that it is on
  // its way while the terminal is set up; compiled as it downloads where the
  // server says it is WebAssembly (which compileStreaming insists on), else
  // once it is all here. Each run is a fresh instance of it.
  const program = fetch('pastimes.wasm').then((response) => {
    if (!response.ok) throw new Error(`pastimes.wasm: ${response.status} ${response.statusText}`);
    const type = (response.headers.get('Content-Type') || '').split(';')[0].trim().toLowerCase();
    if (type === 'application/wasm' && WebAssembly.compileStreaming) return WebAssembly.compileStreaming(response);
    return response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
  });

  const terminal = new Terminal({
    cols: 80,
    rows: 30,
    convertEol: true, // a line end starts the next line at its left, as at a terminal (ONLCR)
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace',
    fontSize: 16,
    scrollback: 1000,
  });
  terminal.open(document.getElementById('terminal'));
  terminal.focus();
  // For anyone debugging the page, and for its tests: the screen is terminal.buffer.
  window.pastimes = { terminal };

  const encoder = new TextEncoder();
  let keys = []; // the bytes typed and not yet taken by the program
  let run = null; // the page of the run going on; null once it has ended

  // What one run of the program sees of the page (src/platform/web/page_calls.js).
  function pageForRun() {
    let waiting = null; // the program's read, waiting for a key
    const page = {
      stopped: false,
      write(bytes) {
        terminal.write(bytes);
      },
      keyPending() {
        return keys.length > 0;
      },
      nextKey(deliver) {
        if (keys.length > 0) {
          deliver(keys.shift());
        } else {
          waiting = deliver;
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

  terminal.onData((data) => {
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
  });

  start();
}
