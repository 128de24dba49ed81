#pragma once

#include "shell/screen_id.h"

namespace pastimes {

ScreenId runMastermindMenu();
ScreenId runMastermindGame();
ScreenId runMastermindAfterGame();
ScreenId runMastermindTutorialTyped();
ScreenId runMastermindTutorialFull();

}  // namespace pastimes
