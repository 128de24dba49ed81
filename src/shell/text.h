// Small helpers for the program's fixed texts.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace pastimes {

// The rule lines that frame the menus.
inline constexpr std::string_view Rule38 = "======================================\n";
inline constexpr std::string_view Rule33 = "=================================\n";
inline constexpr std::string_view Rule41 = "=========================================\n";
inline constexpr std::string_view Rule42 = "==========================================\n";
inline constexpr std::string_view Rule8 = "========\n";

inline constexpr std::string_view InvalidSelection = "Invalid Selection!\n";

namespace detail {
inline void appendValue(std::string& out, char value) { out += value; }
inline void appendValue(std::string& out, std::string_view value) { out += value; }
template <std::integral T>
requires(!std::same_as<T, char> && !std::same_as<T, bool>) void appendValue(std::string& out,
                                                                            T value) {
  out += std::to_string(value);
}
}  // namespace detail

// Fills each "%d", "%c" or "%s" of a fixed text with the next value, in order,
// so the texts can stand in the code exactly as the program prints them.
template <typename... Values>
std::string fillIn(std::string_view pattern, const Values&... values) {
  std::string out;
  out.reserve(pattern.size() + 16 * sizeof...(values));
  auto fillNext = [&](const auto& value) {
    const auto mark = pattern.find('%');
    out += pattern.substr(0, mark);
    if (mark == std::string_view::npos) {
      pattern = {};
      return;
    }
    detail::appendValue(out, value);
    pattern.remove_prefix(mark + 2);
  };
  (fillNext(values), ...);
  out += pattern;
  return out;
}

}  // namespace pastimes
