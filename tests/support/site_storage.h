// The site's storage as the tests see it on the web build (the stand-in for
// localStorage that page-node.js keeps under node): its values read and
// written by hand, as someone could in the browser's developer tools, each
// character of a value one byte.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pastimes::site_storage {

// What the key of a file's value starts with: the file "Info.txt" is the value
// "pastimes/Info.txt".
inline constexpr std::string_view FilePrefix = "pastimes/";

// Empties the storage, takes away any quota and lets the page use it again.
void reset();

// The value under the key, each of its characters a byte; empty if there is none.
std::optional<std::string> value(std::string_view key);

// Stores the bytes under the key, each a character of the value.
void setValue(std::string_view key, std::string_view bytes);

// Stores text given in UTF-8 as the characters it spells, as typed by hand.
void setText(std::string_view key, std::string_view utf8);

// Every key, in the order they were first stored.
std::vector<std::string> keys();

// From now on the storage holds at most this many characters of keys and values.
void setQuota(std::size_t characters);

// From now on the page may not use its storage at all, as where a browser keeps no site data.
void refuse();

// How many times a value has been stored since the reset, refused ones included.
int stores();

}  // namespace pastimes::site_storage
