/*
 * Builds the names of temporary files and parses them back, so that leftovers can be told from
 * other files; the maker and the parser must agree on the format.
 */
#include "platform/temporary_names.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>

#include "platform/files.h"

namespace pastimes::platform {
namespace {

bool isDecimal(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDecimal(c) || (c >= 'a' && c <= 'f'); }

}  // namespace

TemporaryName::~TemporaryName() {
  if (!kept_) removeFile(name_);
}

std::string temporaryNameFor(const std::string& name, std::uint32_t processId) {
  std::random_device entropy;
  std::array<char, 17> digits{};
  static_cast<void>(std::snprintf(digits.data(), digits.size(), "%08x%08x", entropy(), entropy()));
  return name + "." + std::to_string(processId) + "." + digits.data() + ".tmp";
}

std::uint32_t leftoverOwner(std::string_view entry, std::string_view file) {
  constexpr std::string_view Suffix = ".tmp";
  // The 2 counts the dot after the file name and one id digit: for "save" the shortest match is
  // "save.7.tmp", 4 + 2 + 4 = 10 characters. Checked first, the size keeps the index below in
  // range.
  if (entry.size() < file.size() + 2 + Suffix.size() || !entry.starts_with(file) ||
      entry[file.size()] != '.' || !entry.ends_with(Suffix)) {
    return 0;
  }
  const std::string_view middle =
      entry.substr(file.size() + 1, entry.size() - file.size() - 1 - Suffix.size());
  const auto dot = middle.find('.');
  const std::string_view id = middle.substr(0, dot);
  // Nine digits reach at most 999999999, which fits 32 bits, so stoul cannot overflow.
  if (id.empty() || id.size() > 9 || !std::all_of(id.begin(), id.end(), isDecimal)) return 0;
  if (dot != std::string_view::npos) {
    const std::string_view digits = middle.substr(dot + 1);
    if (digits.size() != 16 || !std::all_of(digits.begin(), digits.end(), isHex)) return 0;
  }
  return static_cast<std::uint32_t>(std::stoul(std::string(id)));
}

}  // namespace pastimes::platform
