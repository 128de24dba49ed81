// The Mastermind tutorial as the tests expect it, set down here on its own.
#pragma once

#include <string>
#include <vector>

#include "shell/typewriter.h"

namespace pastimes {

// The tutorial test joins these paragraphs, in this order, into the page it compares with the
// whole transcript, so every space and line break in the text counts. Adjacent literals are joined
// with nothing between them, which is why a piece that runs on ends in its own space. The worked
// example must agree with the scoring: for the code Y W B B, the guess Y W B Y matches in the
// first three places, and its last Y finds no second Y in the code, giving 3 and 0.
inline const std::vector<TypedParagraph> Tutorial = {
    {.text = "This game is called \"Mastermind\".\n\n", .pauseAfter = 500},
    {.text = "The computer will randomly generate a sequence consists of 4 colours, \n"
             "i.e: W for white, R for Red, B for Blue, and Y for Yellow.\n\n",
     .pauseAfter = 1000},
    {.text = "You have to guess the combination of the colours chosen by the computer.\n",
     .pauseAfter = 650},
    {.text = "For example, the computer has generated ", .pauseAfter = 500},
    {.text = "Y ", .whole = true, .pauseAfter = 500},
    {.text = "W ", .whole = true, .pauseAfter = 500},
    {.text = "B ", .whole = true, .pauseAfter = 500},
    {.text = "B, ", .whole = true, .pauseAfter = 500},
    {.text = "which is Yellow, White, Blue, Blue.\n", .pauseAfter = 500},
    {.text = "You will need to guess out the combination that the computer has, and you are "
             "given 7 times to test for different kind of combinations.\n",
     .pauseAfter = 1000},
    {.text = "For each tries you have, you will be informed about how many colours in the "
             "correct position you have, and how many colours in the wrong position you "
             "have.\n\n",
     .pauseAfter = 1500},
    {.text = "Let say, you''ve guessed Y W B Y, you will then be informed that you have 3 "
             "correct colours on the right position, but 0 correct colour in the wrong "
             "position.\n"
             "Because the last colour is not yellow, therefore is not taken into account of "
             "the \"correct\" colour.\n\n",
     .pauseAfter = 2000},
    {.text = "You will have to keep guessing until you get the correct sequence of colours.\n\n",
     .pauseAfter = 500},
};

// Expected straight after the rules for both twins. It ends with the ruled line and no prompt, so
// what a choice prints follows at once: a form feed for 1, nothing for 2.
inline const std::string TutorialMenu =
    "======================================\n"
    "1 - To start the game now\n"
    "2 - To return to selection page\n"
    "======================================\n";

}  // namespace pastimes
