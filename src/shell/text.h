// Small helpers for the program's fixed texts.
#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace pastimes {

// The rule lines that frame the menus.
inline constexpr std::string_view Rule38 = "======================================\n";
inline constexpr std::string_view Rule33 = "=================================\n";
inline constexpr std::string_view Rule41 = "=========================================\n";
inline constexpr std::string_view Rule42 = "==========================================\n";
inline constexpr std::string_view Rule8 = "========\n";

inline constexpr std::string_view InvalidSelection = "Invalid Selection!\n";

namespace detail {

// The placeholder that stands for a value of type T: "%c" a character, "%d" a
// whole number, "%s" a text.
template <typename T>
consteval char placeholderFor() {
  if constexpr (std::same_as<T, char>) {
    return 'c';
  } else if constexpr (std::integral<T> && !std::same_as<T, bool>) {
    return 'd';
  } else {
    static_assert(std::convertible_to<const T&, std::string_view>, "no placeholder takes this");
    return 's';
  }
}

// Whether the text holds one placeholder for each value, in order, and no
// other per-cent sign.
template <typename... Values>
consteval bool placeholdersFit(std::string_view text) {
  constexpr char wanted[] = {placeholderFor<Values>()..., '\0'};
  std::size_t next = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '%') continue;
    if (at + 1 == text.size() || next == sizeof...(Values) || text[at + 1] != wanted[next]) {
      return false;
    }
    ++next;
    ++at;
  }
  return next == sizeof...(Values);
}

inline void appendValue(std::string& out, char value) { out += value; }
inline void appendValue(std::string& out, std::string_view value) { out += value; }
template <std::integral T>
requires(!std::same_as<T, char> && !std::same_as<T, bool>) void appendValue(std::string& out,
                                                                            T value) {
  out += std::to_string(value);
}

}  // namespace detail

// A fixed text with a "%d", "%c" or "%s" for each of the values, in order. It
// is checked against the values' types when the program compiles: a pattern
// that does not fit them is an error there, never a wrong text at run time.
template <typename... Values>
class Pattern {
 public:
  template <typename Text>
  requires std::convertible_to<const Text&, std::string_view>
  consteval Pattern(const Text& text)  // NOLINT(google-explicit-constructor): stands for its text
      : text_(text) {
    if (!detail::placeholdersFit<Values...>(text_)) {
      throw "the pattern's placeholders do not fit its values";
    }
  }

  constexpr std::string_view text() const { return text_; }

 private:
  std::string_view text_;
};

// Fills each placeholder of a fixed text with the next value, in order, so the
// texts can stand in the code exactly as the program prints them.
template <typename... Values>
std::string fillIn(std::type_identity_t<Pattern<Values...>> pattern, const Values&... values) {
  std::string_view text = pattern.text();
  std::string out;
  out.reserve(text.size() + 16 * sizeof...(values));
  auto fillNext = [&](const auto& value) {
    const auto mark = text.find('%');
    out += text.substr(0, mark);
    detail::appendValue(out, value);
    text.remove_prefix(mark + 2);
  };
  (fillNext(values), ...);
  out += text;
  return out;
}

}  // namespace pastimes
