// The quiz's one screen: a generated question with its two attempts.
#pragma once

#include <array>

#include "shell/screen_id.h"

namespace pastimes {

ScreenId runQuiz();

inline constexpr std::array<ScreenRow, 1> QuizScreens = {{
    {ScreenId::Quiz, runQuiz},
}};

}  // namespace pastimes
