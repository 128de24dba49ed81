// The page's side of the web platform layer: the calls of page_calls.h, linked into
// the program's script (--js-library). They reach the page that runs the
// program through Module.pastimesPage, which every page provides (web/page.js,
// and the tests' stand-in under node):
//   write(bytes)     shows a Uint8Array of bytes on the terminal;
//   keyPending()     whether a typed key waits to be taken;
//   nextKey(deliver) calls deliver(byte) with the first waiting key, taking it,
//                    at once or when one is typed;
//   ended()          the program has ended by itself;
//   stopped          true once the page has ended the program (Ctrl-C): from
//                    then on no blocking call returns, so the program never runs again.
// The save file's values are in the page's localStorage, each byte of a file
// one character of its value.
mergeInto(LibraryManager.library, {
  // A file's bytes as a value: each byte the character of that code (0 to 255).
  $pastimesValueOf: function (bytes, count) {
    var value = '';
    for (var at = 0; at < count; at += 8192) {
      var end = Math.min(count, at + 8192);
      value += String.fromCharCode.apply(null, HEAPU8.subarray(bytes + at, bytes + end));
    }
    return value;
  },

  // A value's first bytes, at most capacity, copied to buffer; how many. A
  // character above 255 (only typed in by hand) is taken as its UTF-8 bytes.
  $pastimesCopyBytes: function (value, buffer, capacity) {
    var copied = 0;
    for (var at = 0; at < value.length && copied < capacity; ++at) {
      var code = value.charCodeAt(at);
      if (code <= 0xff) {
        HEAPU8[buffer + copied++] = code;
        continue;
      }
      var character = String.fromCodePoint(value.codePointAt(at));
      at += character.length - 1;
      var encoded = new TextEncoder().encode(character);
      for (var i = 0; i < encoded.length && copied < capacity; ++i) {
        HEAPU8[buffer + copied++] = encoded[i];
      }
    }
    return copied;
  },

  // Why the storage refused, as the browser words it.
  $pastimesTellProblem: function (error, problem, capacity) {
    stringToUTF8(String((error && error.message) || error), problem, capacity);
    return -2;  // Refused
  },

  // The page's storage; reading it throws where the page may not keep data.
  $pastimesStorage: function () {
    var storage = globalThis.localStorage;
    if (!storage) throw new Error('this page may not keep data');
    return storage;
  },

  pastimes_write: function (bytes, count) {
    // A copy: the terminal may show the bytes after the program has moved on.
    Module['pastimesPage']['write'](HEAPU8.slice(bytes, bytes + count));
  },

  pastimes_key_pending: function () {
    return Module['pastimesPage']['keyPending']() ? 1 : 0;
  },

  // Always through handleSleep, even when a key waits already: the page then
  // answers at once and nothing is unwound; and when the program is wound back
  // after a wait, handleSleep is what it must meet here to take the key.
  pastimes_take_key: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      Module['pastimesPage']['nextKey'](wakeUp);
    });
  },

  pastimes_now: function () {
    return performance.now();
  },

  // The clock decides, not the timer: a timer may fire a fraction of a
  // millisecond early by the clock, or late by any amount (a tab in the
  // background), and a late wake-up is the schedule's to absorb. The delay is
  // rounded up to whole milliseconds, which is what a timer counts in, so that
  // one timer is nearly always enough: a second, for a fraction left over,
  // would be held back 4 ms, as a browser holds back timers set in timers.
  pastimes_sleep_until: function (deadline) {
    var page = Module['pastimesPage'];
    return Asyncify.handleSleep(function (wakeUp) {
      (function wakeAtDeadline() {
        if (page['stopped']) return;
        var left = deadline - performance.now();
        if (left <= 0) {
          wakeUp();
        } else {
          setTimeout(wakeAtDeadline, Math.ceil(left));
        }
      })();
    });
  },

  pastimes_load_value__deps: ['$pastimesStorage', '$pastimesCopyBytes', '$pastimesTellProblem'],
  pastimes_load_value: function (key, keyLength, buffer, capacity, problem, problemCapacity) {
    try {
      var value = pastimesStorage().getItem(UTF8ToString(key, keyLength));
      if (value === null) return -1;  // NoValue
      return pastimesCopyBytes(value, buffer, capacity);
    } catch (error) {
      return pastimesTellProblem(error, problem, problemCapacity);
    }
  },

  pastimes_store_value__deps: ['$pastimesStorage', '$pastimesValueOf', '$pastimesTellProblem'],
  pastimes_store_value: function (key, keyLength, bytes, count, problem, problemCapacity) {
    try {
      pastimesStorage().setItem(UTF8ToString(key, keyLength), pastimesValueOf(bytes, count));
      return 0;
    } catch (error) {
      return pastimesTellProblem(error, problem, problemCapacity);
    }
  },

  pastimes_remove_value__deps: ['$pastimesStorage'],
  pastimes_remove_value: function (key, keyLength) {
    try {
      pastimesStorage().removeItem(UTF8ToString(key, keyLength));
    } catch (error) {
      // Left alone, as a file that cannot be removed is.
    }
  },

  pastimes_ended: function () {
    Module['pastimesPage']['ended']();
  },
});
