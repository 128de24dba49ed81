// Pages whose paragraphs are typed onto the screen, cut short by any key press.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace pastimes {

// One paragraph of a typed page: typed a character at a time unless whole.
struct TypedParagraph {
  std::string_view text;
  bool whole = false;
  int pauseAfter = 0;  // milliseconds once the paragraph is on screen
};

enum class TypeOutResult { Completed, Interrupted };

// Types the paragraphs, one character every 40 ms on a schedule counted from the
// start of the page; stops before the next character once a key is waiting.
TypeOutResult typeOut(std::span<const TypedParagraph> paragraphs);

// The paragraphs as one text, as a typed page's full twin prints them at once.
std::string wholeText(std::span<const TypedParagraph> paragraphs);

}  // namespace pastimes
