// The keys go one by one through the line editor, and its echo to the terminal.
#include "platform/posix/line_editor.h"

#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/line_editor.h"
#include "platform/posix/signals.h"
#include "platform/posix/wait.h"
#include "platform/posix/write.h"

namespace pastimes::platform::posix {
namespace {

std::optional<char> special(const termios& modes, int index) {
  const cc_t key = modes.c_cc[index];
  if (key == _POSIX_VDISABLE) return std::nullopt;
  return static_cast<char>(key);
}

// Whether the terminal's own line mode erases a whole UTF-8 character; where
// the system has no IUTF8 (OpenBSD, NetBSD) it erases one byte.
bool erasesWholeCharacters(const termios& own) {
#ifdef PASTIMES_HAVE_IUTF8
  return (own.c_iflag & IUTF8) != 0;
#else
  static_cast<void>(own);
  return false;
#endif
}

// The editing the terminal's own line mode would do with these modes; the word
// erase and the second line end belong to its extensions.
LineEditing editingOf(const termios& own) {
  const bool extended = (own.c_lflag & IEXTEN) != 0;
  return {
      .erase = special(own, VERASE),
      .kill = special(own, VKILL),
      .wordErase = extended ? special(own, VWERASE) : std::nullopt,
      .endOfFile = special(own, VEOF),
      .endOfLine = special(own, VEOL),
      .endOfLine2 = extended ? special(own, VEOL2) : std::nullopt,
      .utf8 = erasesWholeCharacters(own),
      .echo = (own.c_lflag & ECHO) != 0,
      .echoControl = (own.c_lflag & ECHOCTL) != 0,
      .echoLineEnd = (own.c_lflag & ECHONL) != 0,
  };
}

}  // namespace

InputRead readEditedLine(int terminal, int watched, const termios& ownModes, char* buffer,
                         std::size_t capacity) {
  LineEditor editor(editingOf(ownModes), capacity - 1);
  const auto show = [terminal](std::string_view echo) {
    if (!echo.empty()) static_cast<void>(writeAll(terminal, echo, beforeConsoleWrite));
  };
  for (;;) {
    // After a stop, whoever had the terminal meanwhile may have written over the line.
    if (actOnSignals()) show(editor.shownLine());
    if (!waitForInput(watched)) continue;
    // One byte at a time: what the line does not take stays with the terminal,
    // for the next read and for keyPending.
    char byte = 0;
    const ssize_t count = ::read(terminal, &byte, 1);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return {};  // the terminal has gone
    const LineEditor::Step step = editor.take(byte);
    show(editor.takeEcho());
    if (step == LineEditor::Step::Editing) continue;
    return {.count = editor.handOver(step, buffer), .endsLine = true};
  }
}

}  // namespace pastimes::platform::posix
