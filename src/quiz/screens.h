#pragma once

#include "shell/screen_id.h"

namespace pastimes {

ScreenId runQuiz();

}  // namespace pastimes
