// A test case named by what is typed in it, as a short and valid test name.
#pragma once

#include <string>
#include <string_view>

namespace pastimes {

// Letters and digits as they are, a final line end dropped, every other character
// spelled out briefly ("Sp", "Tab", "Nl", "Minus", "Plus", "Nul", else "x" and two
// hex digits); "Empty" for nothing typed.
inline std::string caseName(std::string_view typed) {
  if (typed.ends_with('\n')) typed.remove_suffix(1);
  if (typed.empty()) return "Empty";
  constexpr std::string_view HexDigits = "0123456789ABCDEF";
  std::string name;
  for (const char c : typed) {
    const bool letterOrDigit =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (letterOrDigit) {
      name += c;
      continue;
    }
    switch (c) {
      case ' ': name += "Sp"; break;
      case '\t': name += "Tab"; break;
      case '\n': name += "Nl"; break;
      case '-': name += "Minus"; break;
      case '+': name += "Plus"; break;
      case '\0': name += "Nul"; break;
      default: {
        const auto byte = static_cast<unsigned char>(c);
        name += 'x';
        name += HexDigits[byte >> 4U];
        name += HexDigits[byte & 0xFU];
      }
    }
  }
  return name;
}

}  // namespace pastimes
