// The command line. The game takes no arguments; besides it there are only the
// usual --help and --version, and anything else is a mistake answered with the
// usage. All of it is settled before the console is touched.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pastimes {

// The status of a command line the program does not understand, as for most commands.
inline constexpr int MisuseStatus = 2;

enum class Stream { Output, Error };

// What the program says instead of playing, where, and how it then ends.
struct Reply {
  Stream stream = Stream::Output;
  int exitStatus = 0;
  std::string text;
  bool operator==(const Reply&) const = default;
};

// The reply to the arguments after the program's name; none means play the game.
std::optional<Reply> replyToArguments(std::span<const std::string_view> arguments);

// The same for the command line as main() has it.
std::optional<Reply> replyToArguments(int argc, const char* const argv[]);

// Prints the reply and gives the program's exit status; throws OutputLost where
// standard output cannot be written.
int deliver(const Reply& reply);

}  // namespace pastimes
