// The hidden code of a Mastermind game, the guesses against it and their scores.
#pragma once

#include <array>

namespace pastimes {

// A colour of the code, held as the lower-case letter the player types for it.
enum class ColourLetter : char { White = 'w', Yellow = 'y', Blue = 'b', Red = 'r' };

// Four colours, positions 1 to 4 at indexes 0 to 3.
using SecretCode = std::array<ColourLetter, 4>;

// Four characters as typed and lower-cased; anything that is not a colour letter
// simply never matches.
using Guess = std::array<char, 4>;

struct GuessScore {
  int rightPlace = 0;  // the right colour on the correct position
  int wrongPlace = 0;  // the right colour on the wrong position
  bool operator==(const GuessScore&) const = default;
};

// Maps a drawn number to its colour: 1 White, 2 Yellow, 3 Blue, 4 Red.
ColourLetter colourForNumber(int number);

// A new code from the next four values of the process-wide sequence; never reseeds.
SecretCode drawSecretCode();

// Reads a guess as "%c %c %c %c" does: the first character whatever it is, then
// three characters that are not white space, across lines if need be.
Guess readGuess();

// Counts the guess against the code as the game reports it.
GuessScore scoreGuess(const SecretCode& secret, const Guess& guess);

}  // namespace pastimes
