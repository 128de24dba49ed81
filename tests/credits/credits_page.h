// The credits page as the tests expect it, set down here on its own.
#pragma once

#include <string>
#include <vector>

#include "credits/particulars.h"
#include "shell/typewriter.h"

namespace pastimes {

// The first and last paragraphs are the build's own particulars.
inline const std::vector<TypedParagraph> Credits = {
    {.text = particulars::Authorship, .pauseAfter = 500},
    {.text = "He came to the idea of doing this because he was too damn bored at home, and\n"
             "has nothing to do.\n"
             "Therefore, he tried writing some program for fun, and after finished writing\n"
             "a few programmes, he had decided to compile everything into a single version.\n"
             "Hence, this program with multiple selections is created.\n\n",
     .pauseAfter = 1500},
    {.text = particulars::Rights, .pauseAfter = 500},
};

inline const std::string CreditsMenu =
    "======================================\n"
    "1 - Return to main selection page.\n"
    "2 - Biodata of the creator\n"
    "3 - Exit program.\n"
    "======================================\n";

}  // namespace pastimes
