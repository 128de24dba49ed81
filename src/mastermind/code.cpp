#include "mastermind/code.h"

#include <cstddef>
#include <stdexcept>

#include "shell/console.h"
#include "shell/random.h"

namespace pastimes {
namespace {

// Only A to Z change, whatever the locale.
char toLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr std::array<ColourLetter, 4> ColoursByNumber = {
    ColourLetter::White,
    ColourLetter::Yellow,
    ColourLetter::Blue,
    ColourLetter::Red,
};

}  // namespace

ColourLetter colourForNumber(int number) {
  if (number < 1 || number > 4) throw std::out_of_range("colour number out of 1 to 4");
  return ColoursByNumber[static_cast<std::size_t>(number - 1)];
}

SecretCode drawSecretCode() {
  SecretCode code{};
  for (ColourLetter& colour : code)
    colour = colourForNumber(static_cast<int>(nextRandom() % 4) + 1);
  return code;
}

Guess readGuess() {
  discardPendingInput();
  Guess guess{};
  guess[0] = readChar();
  for (std::size_t i = 1; i < guess.size(); ++i) guess[i] = readNonBlankChar();
  for (char& c : guess) c = toLower(c);
  return guess;
}

// Each guess position in turn takes its own place if it matches there, else the
// first free secret position of its colour that no guess matches in place, so a
// place matched later in the guess is never handed to an earlier letter.
GuessScore scoreGuess(const SecretCode& secret, const Guess& guess) {
  auto inPlace = [&](std::size_t i) { return guess[i] == static_cast<char>(secret[i]); };
  std::array<bool, 4> taken{};
  GuessScore score;
  for (std::size_t i = 0; i < guess.size(); ++i) {
    if (inPlace(i)) {
      taken[i] = true;
      ++score.rightPlace;
      continue;
    }
    for (std::size_t j = 0; j < secret.size(); ++j) {
      if (j != i && guess[i] == static_cast<char>(secret[j]) && !inPlace(j) && !taken[j]) {
        taken[j] = true;
        ++score.wrongPlace;
        break;
      }
    }
  }
  return score;
}

}  // namespace pastimes
