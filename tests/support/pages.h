// Pages that many tests pass by, as the program draws them on a pipe ("\n" line ends).
#pragma once

#include <string>

namespace pastimes {

inline const std::string MainMenuPage =
    "======================================\n"
    "1 - To check day, date and time now\n"
    "2 - To play Mastermind game\n"
    "3 - To do some stupid lame questions XD\n"
    "4 - To play a for-fun gambling game\n"
    "5 - Credits.\n"
    "6 - Exit Program\n"
    "======================================\n"
    "Your choice: ";

}  // namespace pastimes
