#include "arguments.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/terminal.h"
#include "shell/console.h"

namespace pastimes {
namespace {

constexpr std::string_view Usage =
    "Usage: pastimes\n"
    "       pastimes --help | --version\n";

constexpr std::string_view About =
    "\n"
    "Small pastimes behind one numbered main menu: a clock, Mastermind, arithmetic\n"
    "word problems and a dice gambling game. Type the number of a choice and press\n"
    "Enter; Ctrl-D ends the program.\n"
    "\n"
    "  --help     show this help and end\n"
    "  --version  show the version and end\n"
    "\n"
    "More in pastimes(6).\n";

constexpr std::string_view Version = "pastimes " PASTIMES_VERSION "\n";

// An argument as the user can read it back: control characters, which would
// act on the terminal, are shown as octal escapes.
std::string shown(std::string_view argument) {
  constexpr std::string_view Octal = "01234567";
  std::string out;
  for (const char c : argument) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x20 || code == 0x7f || c == '\\') {
      out += '\\';
      out += Octal[code >> 6U];
      out += Octal[(code >> 3U) & 7U];
      out += Octal[code & 7U];
    } else {
      out += c;
    }
  }
  return out;
}

Reply misuse(std::string_view unexpected) {
  std::string text = "pastimes: unexpected argument '" + shown(unexpected) + "'\n";
  text += Usage;
  return Reply{.stream = Stream::Error, .exitStatus = MisuseStatus, .text = std::move(text)};
}

}  // namespace

std::optional<Reply> replyToArguments(std::span<const std::string_view> arguments) {
  if (arguments.empty()) return std::nullopt;
  const std::string_view first = arguments[0];
  if (first != "--help" && first != "--version") return misuse(first);
  // --help and --version stand alone: whatever follows them is a mistake too.
  if (arguments.size() > 1) return misuse(arguments[1]);
  std::string text =
      first == "--help" ? std::string(Usage) + std::string(About) : std::string(Version);
  return Reply{.stream = Stream::Output, .exitStatus = 0, .text = std::move(text)};
}

std::optional<Reply> replyToArguments(int argc, const char* const argv[]) {
  // The program's own name comes first, where there is one.
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return replyToArguments(arguments);
}

int deliver(const Reply& reply) {
  if (reply.stream == Stream::Output) {
    write(reply.text);
  } else {
    // Nothing more can be said if this fails; the status is what is left.
    static_cast<void>(platform::writeErrors(reply.text));
  }
  return reply.exitStatus;
}

}  // namespace pastimes
