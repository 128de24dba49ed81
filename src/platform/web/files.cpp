// The save file's calls on a web page: each file is a value in the site's
// storage under "pastimes/" and its name, holding exactly the file's bytes.
// Storing a value replaces it whole in one step, so there is nothing like a
// temporary file to write first or to leave behind.
#include "platform/files.h"

#include <array>
#include <string>

#include "platform/web/page_calls.h"

namespace pastimes::platform {
namespace {

constexpr std::string_view KeyPrefix = "pastimes/";

std::string keyOf(const std::string& name) { return std::string(KeyPrefix) + name; }

// Room for the browser's words for a refusal.
using Problem = std::array<char, 512>;

}  // namespace

FileRead readFile(const std::string& name, std::size_t maxBytes) {
  const std::string key = keyOf(name);
  std::string content(maxBytes, '\0');
  Problem problem{};
  const int count = web::pastimes_load_value(key.data(), key.size(), content.data(), content.size(),
                                             problem.data(), problem.size());
  FileRead read;
  if (count == web::NoValue) return read;
  if (count < 0) {
    read.found = FileRead::Found::Unreadable;
    read.problem = problem.data();
    return read;
  }
  content.resize(static_cast<std::size_t>(count));
  read.found = FileRead::Found::Content;
  read.content = std::move(content);
  return read;
}

Replacement replaceFile(const std::string& name, std::string_view content) {
  const std::string key = keyOf(name);
  Problem problem{};
  if (web::pastimes_store_value(key.data(), key.size(), content.data(), content.size(),
                                problem.data(), problem.size()) != 0) {
    return {.done = false, .problem = problem.data()};
  }
  return {.done = true, .problem = {}};
}

// The browser keeps a removal as it keeps a stored value, writing its storage
// to its own disk; the page has nothing to flush.
void removeFile(const std::string& name) {
  const std::string key = keyOf(name);
  web::pastimes_remove_value(key.data(), key.size());
}

}  // namespace pastimes::platform
