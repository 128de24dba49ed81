/*
 * Passes test requests to the JavaScript object in Module["pastimesStorage"], which holds all the
 * state. Strings cross over as a pointer and a length. Reading takes two calls, one for the length
 * and one to fill a buffer of that size, so the storage must not change between them.
 */
#include "support/site_storage.h"

#include <emscripten.h>

namespace pastimes::site_storage {
namespace {

// clang-format off
EM_JS(void, resetStorage, (), { Module["pastimesStorage"].reset(); });

// -1 marks a missing key, as 0 is the length of an empty value that is there.
EM_JS(int, valueLength, (const char* key, std::size_t keyLength), {
  const value = Module["pastimesStorage"].getItem(UTF8ToString(key, keyLength));
  return value === null ? -1 : value.length;
});

// The key must exist, since a null value has no length to loop over. HEAPU8 keeps the low eight
// bits of each character code: U+20AC arrives as 0xAC.
EM_JS(void, copyValue, (const char* key, std::size_t keyLength, char* buffer), {
  const value = Module["pastimesStorage"].getItem(UTF8ToString(key, keyLength));
  for (let at = 0; at < value.length; ++at) HEAPU8[buffer + at] = value.charCodeAt(at);
});

// Goes to the values directly, not through setItem. Byte for byte: 0xC3 0xA9 becomes two
// characters.
EM_JS(void, storeBytes, (const char* key, std::size_t keyLength, const char* bytes,
                         std::size_t count), {
  let value = "";
  for (let at = 0; at < count; ++at) value += String.fromCharCode(HEAPU8[bytes + at]);
  Module["pastimesStorage"].values.set(UTF8ToString(key, keyLength), value);
});

// Decodes first, so 0xC3 0xA9 becomes the one character U+00E9, which value() then gives back as
// the single byte 0xE9.
EM_JS(void, storeText, (const char* key, std::size_t keyLength, const char* text,
                        std::size_t count), {
  Module["pastimesStorage"].values.set(UTF8ToString(key, keyLength),
                                       new TextDecoder().decode(HEAPU8.subarray(text, text + count)));
});

EM_JS(int, keyCount, (), { return Module["pastimesStorage"].length; });

EM_JS(int, keyLength, (int index), { return Module["pastimesStorage"].key(index).length; });

// Writes no terminating zero; the caller's buffer needs keyLength(index) bytes.
EM_JS(void, copyKey, (int index, char* buffer), {
  const key = Module["pastimesStorage"].key(index);
  for (let at = 0; at < key.length; ++at) HEAPU8[buffer + at] = key.charCodeAt(at);
});

EM_JS(void, setStorageQuota, (double characters), {
  Module["pastimesStorage"].quota = characters;
});

EM_JS(void, refuseStorage, (), { Module["pastimesStorage"].refused = true; });

EM_JS(int, storeCount, (), { return Module["pastimesStorage"].stores; });
// clang-format on

}  // namespace

void reset() { resetStorage(); }

std::optional<std::string> value(std::string_view key) {
  const int length = valueLength(key.data(), key.size());
  if (length < 0) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(length), '\0');
  copyValue(key.data(), key.size(), bytes.data());
  return bytes;
}

void setValue(std::string_view key, std::string_view bytes) {
  storeBytes(key.data(), key.size(), bytes.data(), bytes.size());
}

void setText(std::string_view key, std::string_view utf8) {
  storeText(key.data(), key.size(), utf8.data(), utf8.size());
}

std::vector<std::string> keys() {
  std::vector<std::string> all;
  for (int index = 0; index < keyCount(); ++index) {
    std::string key(static_cast<std::size_t>(keyLength(index)), '\0');
    copyKey(index, key.data());
    all.push_back(std::move(key));
  }
  return all;
}

void setQuota(std::size_t characters) { setStorageQuota(static_cast<double>(characters)); }

void refuse() { refuseStorage(); }

int stores() { return storeCount(); }

}  // namespace pastimes::site_storage
