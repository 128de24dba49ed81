/*
 * Plays the guessing game and shows the menus before and after it. Each screen function draws its
 * page, runs a menu and returns the id of the screen to show next, so the screens never call one
 * another. The selection page seeds the random sequence and a game draws its code from it, so that
 * page has to come before the first game. Nothing about a game outlives its function: the result
 * menu can be redrawn without knowing who won.
 */
#include "mastermind/screens.h"

#include <string>
#include <string_view>

#include "mastermind/code.h"
#include "shell/console.h"
#include "shell/menu.h"
#include "shell/random.h"
#include "shell/text.h"

namespace pastimes {
namespace {

// Shown before the first guess and counted down to 0 inclusive, so 6 gives seven guesses.
constexpr int FirstChancesLeft = 6;

constexpr std::string_view GameStarted =
    "Four colours had been chosen by the computer, enter your guess now.\n";
constexpr std::string_view ChancesLeft = "You have %d chances left.\n";
constexpr std::string_view LastChance =
    "You had used up ALL your chances.. Another time wrong will result in losing.\n\n";
constexpr std::string_view ScoreLines =
    "\nYou have successfully guessed:\n"
    "%d correct colour on the correct position.\n"
    "%d correct colour on the wrong position.\n\n";
constexpr std::string_view WinText = "Congratulation. Your answer %c %c %c %c is correct!\n\n";
constexpr std::string_view LossText =
    "Sorry, you've run out of tries. The answer is:\n\n%c %c %c %c\n\n";

// Only a to z change, whatever the locale.
char toUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A scoped enum does not convert to char by itself, so the code's letters need this overload: Red,
// held as 'r', prints as R.
char toUpper(ColourLetter colour) { return toUpper(static_cast<char>(colour)); }

constexpr std::string_view SelectionIntroduction =
    "The following characters are used in the game:\n\n"
    "W=White\tY=Yellow\nB=Blue\tR=Red\n\n"
    "Please input your choice according to the selection below:\n";

constexpr MenuEntry SelectionEntries[] = {
    {1, "To start the game now", ScreenId::MastermindGame},
    {2, "To read the tutorial", ScreenId::MastermindTutorialTyped},
    {3, "Return to main selection page", ScreenId::MainMenu},
};

// An invalid choice names this same screen, so the introduction is written again and the sequence
// reseeded.
constexpr Menu SelectionMenu{
    .rule = Rule38,
    .entries = SelectionEntries,
    .prompt = "Choice: ",
    .invalid = {.pauseMs = 500, .next = ScreenId::MastermindMenu},
};

// The menu under a won or lost game, and the same menu redrawn alone.
constexpr MenuEntry ResultEntries[] = {
    {1, "Play again", ScreenId::MastermindGame},
    {2, "To read the tutorial", ScreenId::MastermindTutorialTyped},
    {3, "Back to Mastermind selection Page", ScreenId::MastermindMenu},
    {4, "Return to main selection page", ScreenId::MainMenu},
    {5, "Exit Program", ScreenId::ExitCountdown},
};

// An invalid choice must not lead to MastermindGame, which would draw a new code and start another
// game.
constexpr Menu ResultMenu{
    .rule = Rule38,
    .entries = ResultEntries,
    .prompt = "Your choice: ",
    .invalid = {.pauseMs = 500, .next = ScreenId::MastermindAfterGame},
};

}  // namespace

// Entering the selection page is the one moment the game's sequence is reseeded.
ScreenId runMastermindMenu() {
  clearScreen();
  seedRandomFromClock();
  write(SelectionIntroduction);
  return runMenu(SelectionMenu);
}

// One game: seven guesses scrolling down one page, then the win or loss page.
ScreenId runMastermindGame() {
  // Drawn once, before the loop, so that every guess is scored against the same code.
  const SecretCode secret = drawSecretCode();
  clearScreen();
  write(GameStarted);
  for (int chancesLeft = FirstChancesLeft; chancesLeft >= 0; --chancesLeft) {
    // At 0 the warning replaces the count, and one more guess is still read.
    write(chancesLeft != 0 ? fillIn(ChancesLeft, chancesLeft) : std::string(LastChance));
    const Guess guess = readGuess();
    const GuessScore score = scoreGuess(secret, guess);
    // Both values are plain ints, so swapping them would compile: the right place comes first, as
    // in ScoreLines.
    write(fillIn(ScoreLines, score.rightPlace, score.wrongPlace));
    if (score.rightPlace == 4) {
      clearScreen();
      // With all four in place the guess spells the code itself.
      write(fillIn(WinText, toUpper(guess[0]), toUpper(guess[1]), toUpper(guess[2]),
                   toUpper(guess[3])));
      return runMenu(ResultMenu);
    }
  }
  clearScreen();
  write(fillIn(LossText, toUpper(secret[0]), toUpper(secret[1]), toUpper(secret[2]),
               toUpper(secret[3])));
  return runMenu(ResultMenu);
}

// After an invalid choice the result menu comes back without the result text.
ScreenId runMastermindAfterGame() {
  clearScreen();
  return runMenu(ResultMenu);
}

}  // namespace pastimes
