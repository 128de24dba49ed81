// Under node, the tests' stand-ins for what a browser gives the web build
// (linked before the program's own script, --pre-js): the site's storage, kept
// in memory, and a page whose keys the tests type and whose terminal they read.
// (emscripten's optimizer reads this too; it takes no destructuring.)

// localStorage as a browser keeps it: strings under strings, a quota counted
// in characters of names and values, and a refusal, as where the page may not
// keep data, on reading the property itself.
class PastimesMemoryStorage {
  constructor() {
    this.values = new Map();
    this.quota = Infinity;
    this.stores = 0; // every setItem asked for
    this.refused = false;
  }
  get length() {
    return this.values.size;
  }
  key(index) {
    return index < this.values.size ? Array.from(this.values.keys())[index] : null;
  }
  getItem(key) {
    const value = this.values.get(String(key));
    return value === undefined ? null : value;
  }
  setItem(key, value) {
    key = String(key);
    value = String(value);
    ++this.stores;
    const others = this.used() - (this.values.has(key) ? key.length + this.values.get(key).length : 0);
    if (others + key.length + value.length > this.quota) {
      throw new DOMException(
        `Failed to execute 'setItem' on 'Storage': Setting the value of '${key}' exceeded the quota.`,
        'QuotaExceededError');
    }
    this.values.set(key, value);
  }
  removeItem(key) {
    this.values.delete(String(key));
  }
  clear() {
    this.values.clear();
  }
  used() {
    let characters = 0;
    this.values.forEach((value, key) => {
      characters += key.length + value.length;
    });
    return characters;
  }
  // Afresh for the next test case.
  reset() {
    this.values.clear();
    this.quota = Infinity;
    this.stores = 0;
    this.refused = false;
  }
}

Module['pastimesStorage'] = new PastimesMemoryStorage();
Object.defineProperty(globalThis, 'localStorage', {
  configurable: true,
  get() {
    const storage = Module['pastimesStorage'];
    if (storage.refused) {
      throw new DOMException(
        "Failed to read the 'localStorage' property from 'Window': Access is denied for this document.",
        'SecurityError');
    }
    return storage;
  },
});

// The page: what the program writes is kept as bytes; keys are typed now or
// later, one by one, waking a read that waits.
Module['pastimesPage'] = {
  shown: [],
  keys: [],
  waiting: null,
  stopped: false,
  endings: 0,
  write(bytes) {
    for (const byte of bytes) this.shown.push(byte);
  },
  keyPending() {
    return this.keys.length > 0;
  },
  nextKey(deliver) {
    if (this.keys.length > 0) {
      deliver(this.keys.shift());
    } else {
      this.waiting = deliver;
    }
  },
  ended() {
    ++this.endings;
  },
  type(bytes) {
    for (const byte of bytes) this.keys.push(byte);
    if (this.waiting !== null && this.keys.length > 0) {
      const deliver = this.waiting;
      this.waiting = null;
      deliver(this.keys.shift());
    }
  },
  // Each byte a timer's turn later than the one before, as typing comes.
  typeLater(bytes, everyMs) {
    let at = 0;
    for (const byte of bytes) setTimeout(() => this.type([byte]), (at += everyMs));
  },
  reset() {
    this.shown = [];
    this.keys = [];
    this.waiting = null;
    this.stopped = false;
    this.endings = 0;
  },
};

// A program still waiting on the page when node runs out of things to do would
// otherwise end as if it had succeeded.
process.on('exit', () => {
  if (typeof Asyncify !== 'undefined' && Asyncify.currData) {
    console.error('The test program ended while it waited on the page.');
    process.exitCode = 1;
  }
});
