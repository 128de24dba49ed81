#include "shell/typewriter.h"

#include <cstdint>

#include "platform/terminal.h"
#include "platform/time.h"
#include "shell/console.h"

namespace pastimes {
namespace {

constexpr std::int64_t CharacterMs = 40;

// The moments the page's characters are due, counted from its start, so the
// time spent writing comes out of the sleeps instead of adding up. A wake-up
// more than a character late (the program was stopped, the machine slept or was
// swamped) moves the rest of the page back by that lateness: a page never types
// faster than its pace to catch up.
class Schedule {
 public:
  Schedule() : due_(platform::steadyMs()) {}

  void waitFor(std::int64_t milliseconds) {
    due_ += milliseconds;
    platform::sleepUntil(due_);
    const std::int64_t now = platform::steadyMs();
    if (now - due_ > CharacterMs) due_ = now;
  }

 private:
  std::int64_t due_;
};

}  // namespace

std::string wholeText(std::span<const TypedParagraph> paragraphs) {
  std::string text;
  for (const TypedParagraph& paragraph : paragraphs) text += paragraph.text;
  return text;
}

TypeOutResult typeOut(std::span<const TypedParagraph> paragraphs) {
  const platform::KeyWatch watch;
  Schedule schedule;
  for (const TypedParagraph& paragraph : paragraphs) {
    if (paragraph.whole) {
      if (platform::keyPending()) return TypeOutResult::Interrupted;
      write(paragraph.text);
    } else {
      for (const char c : paragraph.text) {
        if (platform::keyPending()) return TypeOutResult::Interrupted;
        write(std::string_view(&c, 1));
        schedule.waitFor(CharacterMs);
      }
    }
    schedule.waitFor(paragraph.pauseAfter);
  }
  return TypeOutResult::Completed;
}

}  // namespace pastimes
