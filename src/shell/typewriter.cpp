#include "shell/typewriter.h"

#include <cstdint>

#include "platform/terminal.h"
#include "platform/time.h"
#include "shell/console.h"

namespace pastimes {
namespace {

constexpr std::int64_t CharacterMs = 40;

}  // namespace

bool keyPending() { return platform::keyPending(); }

std::string wholeText(std::span<const TypedParagraph> paragraphs) {
  std::string text;
  for (const TypedParagraph& paragraph : paragraphs) text += paragraph.text;
  return text;
}

TypeOutResult typeOut(std::span<const TypedParagraph> paragraphs) {
  const platform::KeyWatch watch;
  // Deadlines, not sleeps after each write: the time spent writing never adds up.
  std::int64_t due = platform::steadyMs();
  for (const TypedParagraph& paragraph : paragraphs) {
    if (paragraph.whole) {
      if (keyPending()) return TypeOutResult::Interrupted;
      write(paragraph.text);
    } else {
      for (const char c : paragraph.text) {
        if (keyPending()) return TypeOutResult::Interrupted;
        write(std::string_view(&c, 1));
        due += CharacterMs;
        platform::sleepUntil(due);
      }
    }
    due += paragraph.pauseAfter;
    platform::sleepUntil(due);
  }
  return TypeOutResult::Completed;
}

}  // namespace pastimes
