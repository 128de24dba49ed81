// The console's readers and the guess reader against themselves: input that
// comes as a pipe's does may be cut anywhere between reads, and the readers
// must give the same results however it is cut (a byte at a time, by lines, at
// random places) as when it is read whole.
//
// The input's first line names the readers to call in turn, a letter each:
// n readMenuNumber, l readAnswerLetter, c readChar, b readNonBlankChar,
// d discardPendingInput, g readGuess (other letters are skipped). The rest is
// what is typed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "harness.h"
#include "mastermind/code.h"
#include "shell/console.h"
#include "support/fake_platform.h"

namespace {

using namespace pastimes;

std::string charResult(char c) { return std::string(1, c); }

// What one reader gave, as text.
std::string call(char reader) {
  switch (reader) {
    case 'n': {
      const auto number = readMenuNumber();
      return number ? "n" + std::to_string(*number) : "n-";
    }
    case 'l': return "l" + charResult(readAnswerLetter());
    case 'c': return "c" + charResult(readChar());
    case 'b': return "b" + charResult(readNonBlankChar());
    case 'd': discardPendingInput(); return "d";
    case 'g': {
      const Guess guess = readGuess();
      return "g" + std::string(guess.begin(), guess.end());
    }
    default: return "";
  }
}

// The readers' results over the typed bytes, with reads ending at the cuts.
std::string results(std::string_view readers, std::string_view typed,
                    std::vector<std::size_t> cuts) {
  fake::reset();
  fake::setReadCuts(std::move(cuts));
  fake::type(typed);
  std::string all;
  for (const char reader : readers) {
    try {
      all += call(reader) + " ";
    } catch (const InputEnded&) {
      all += "ended ";
    }
  }
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t lineEnd = input.find('\n');
  if (lineEnd == std::string_view::npos) return 0;
  const std::string_view readers = input.substr(0, std::min<std::size_t>(lineEnd, 64));
  const std::string_view typed = input.substr(lineEnd + 1);

  const std::string whole = results(readers, typed, {});
  std::vector<std::size_t> everyByte;
  std::vector<std::size_t> byLines;
  for (std::size_t at = 1; at <= typed.size(); ++at) {
    everyByte.push_back(at);
    if (typed[at - 1] == '\n') byLines.push_back(at);
  }
  std::mt19937 random(static_cast<std::uint32_t>(std::hash<std::string_view>{}(input)));
  std::vector<std::size_t> randomCuts;
  for (std::size_t cut = 0; cut < 8 && !typed.empty(); ++cut) {
    randomCuts.push_back(random() % typed.size() + 1);
  }
  for (const auto& [name, cuts] :
       {std::pair{"a byte at a time", everyByte}, std::pair{"by lines", byLines},
        std::pair{"at random places", randomCuts}}) {
    const std::string cut = results(readers, typed, cuts);
    if (cut != whole) {
      pastimes::fuzz::differ(std::string("the readers ") + std::string(readers) + " over " +
                                 pastimes::fuzz::shown(std::string(typed)) + " read " + name,
                             pastimes::fuzz::shown(whole), pastimes::fuzz::shown(cut));
    }
  }
  return 0;
}
