/*
 * Drives the page object kept in Module["pastimesPage"] from C++. Keys go out as bytes copied from
 * the program's memory into JavaScript, and what was shown comes back as bytes copied into a C++
 * string.
 */
#include "page.h"

#include <emscripten.h>

namespace pastimes::test_page {
namespace {

// clang-format off
EM_JS(void, resetPage, (), { Module["pastimesPage"].reset(); });

EM_JS(void, typeBytes, (const char* keys, std::size_t count), {
  Module["pastimesPage"].type(HEAPU8.slice(keys, keys + count));
});

EM_JS(void, typeBytesLater, (const char* keys, std::size_t count, int everyMs), {
  Module["pastimesPage"].typeLater(HEAPU8.slice(keys, keys + count), everyMs);
});

// The bytes are copied before the timer is set, because the caller's string may be gone by the
// time it fires.
EM_JS(void, pasteBytesLater, (const char* keys, std::size_t count, int afterMs), {
  const bytes = HEAPU8.slice(keys, keys + count);
  setTimeout(() => Module["pastimesPage"].type(bytes), afterMs);
});

EM_JS(int, shownCount, (), { return Module["pastimesPage"].shown.length; });

// Writes without a bound or a closing zero, so the buffer must already hold shownCount() bytes.
EM_JS(void, copyShown, (char* buffer), { HEAPU8.set(Module["pastimesPage"].shown, buffer); });

EM_JS(int, endingCount, (), { return Module["pastimesPage"].endings; });
// clang-format on

}  // namespace

void reset() { resetPage(); }

void type(std::string_view keys) { typeBytes(keys.data(), keys.size()); }

void typeLater(std::string_view keys, int everyMs) {
  typeBytesLater(keys.data(), keys.size(), everyMs);
}

void pasteLater(std::string_view keys, int afterMs) {
  pasteBytesLater(keys.data(), keys.size(), afterMs);
}

std::string shown() {
  std::string bytes(static_cast<std::size_t>(shownCount()), '\0');
  copyShown(bytes.data());
  return bytes;
}

int endings() { return endingCount(); }

}  // namespace pastimes::test_page
